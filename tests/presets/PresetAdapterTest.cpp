/*
 * Exercises the user-preset adapter: which parameters it covers, how capturePreset, the store's
 * save and load, and applyPreset move values between processors and files, and which presets or
 * callers it refuses. The fixture gives each test a new CompressorAudioProcessor and its own
 * temporary folder, which adapterFor puts in place of the default preset folders so files never
 * reach the user's. Values are compared as float bit patterns through bitsOf. The second half
 * builds a small processor whose parameters shift a value by a few float steps on the way back, to
 * test which parameters are passed over and how applying finds a value that reads back exactly.
 */
#include "plugin/PluginProcessor.h"
#include "presets/PresetAdapter.h"
#include "presets/PresetFolders.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <thread>

using namespace halvex::presets;
using presettest::bitsOf;
namespace fs = std::filesystem;

namespace
{
// The covered IDs in parameter order; tests compare whole vectors, so the order matters.
const std::vector<std::string> coveredIds = { "mode",          "input",  "threshold", "fetRatio",    "ratio",
                                              "peakReduction", "attack", "release",   "autoRelease", "knee",
                                              "mix",           "output", "autoGain",  "scHpf",       "extSc",
                                              "scListen",      "link" };

class PresetAdapterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process ID and a per-process counter give each test a distinct folder; the
        // remove_all first clears one left over from an earlier run with the same process ID.
        static int counter = 0;
        folder = fs::temp_directory_path() /
                 ("morvane-adapter-" + std::to_string (::getpid()) + "-" + std::to_string (++counter));
        fs::remove_all (folder);
    }

    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing during teardown.
        std::error_code ignored;
        fs::remove_all (folder, ignored);
    }

    Adapter adapterFor (CompressorAudioProcessor& p) const
    {
        // Starts from the processor's own adapter and swaps only the folders, so everything else
        // stays as the product uses it.
        auto adapter = p.makeUserPresetAdapter();
        adapter.folders = { folder.string() };
        return adapter;
    }

    static juce::RangedAudioParameter& param (CompressorAudioProcessor& p, const std::string& id)
    {
        auto* parameter = p.apvts.getParameter (id);
        // A missing ID records a failure that names it.
        EXPECT_NE (parameter, nullptr) << id;
        return *parameter;
    }

    static std::map<std::string, std::uint32_t> valueBits (CompressorAudioProcessor& p)
    {
        std::map<std::string, std::uint32_t> bits;

        // Only parameters with an ID enter the map; keys are IDs and values exact bit patterns, so
        // 0.0f against -0.0f, or a one-step difference, counts as a change.
        for (auto* parameter : p.getParameters())
            if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                bits[withId->getParameterID().toStdString()] = bitsOf (parameter->getValue());

        return bits;
    }

    static Preset presetWith (std::vector<std::pair<std::string, float>> values)
    {
        // The right product code, a fixed name and no extras; the given pairs are kept in order,
        // duplicates included.
        return { "Qb2x", "Hand Made", std::move (values), {} };
    }

    CompressorAudioProcessor processor;
    fs::path folder;
};
} // namespace

//==============================================================================
TEST_F (PresetAdapterTest, TheProcessorsAdapterCoversEveryParameterButBypass)
{
    const auto adapter = processor.makeUserPresetAdapter();
    EXPECT_EQ (&adapter.processor, &processor);
    EXPECT_EQ (adapter.productCode, "Qb2x");
    EXPECT_EQ (adapter.folderName, "Morvane Compressor");
    EXPECT_EQ (adapter.excludedIds, std::vector<std::string>{ "bypass" });
    EXPECT_EQ (adapter.shownPreset, &processor.shownPreset);
    // The processor's adapter sets no folders and no hooks; with empty folders the store falls
    // back to the default directories for the folder name.
    EXPECT_TRUE (adapter.folders.empty());
    EXPECT_FALSE (adapter.beforeApply || adapter.afterApply || adapter.skipParameter ||
                  adapter.captureExtras || adapter.applyExtras);

    const auto store = adapter.makeStore();
    EXPECT_EQ (store.getProductCode(), "Qb2x");
    EXPECT_EQ (store.getFolders(), defaultUserPresetDirectories ("Morvane Compressor"));
    ASSERT_FALSE (store.getFolders().empty());
    // On this platform the first default folder lies under the user's home share directory.
    EXPECT_TRUE (juce::String (store.getFolders()[0])
                     .endsWith ("/.local/share/Halvex Audio/Presets/Morvane Compressor"));

    std::vector<std::string> ids;
    for (auto* parameter : coveredParameters (adapter))
        ids.push_back (parameter->getParameterID().toStdString());

    EXPECT_EQ (ids, coveredIds);

    // The host's bypass parameter stays out even when no ID is excluded.
    auto unexcluded = processor.makeUserPresetAdapter();
    // Bypass stays out because it is the processor's host bypass parameter, not because of
    // excludedIds.
    unexcluded.excludedIds.clear();
    EXPECT_EQ (coveredParameters (unexcluded).size(), coveredIds.size());

    unexcluded.excludedIds = { "mix", "knee" };
    // Each excluded ID removes exactly one parameter.
    EXPECT_EQ (coveredParameters (unexcluded).size(), coveredIds.size() - 2);
}

TEST_F (PresetAdapterTest, SaveThenLoadReproducesEveryCoveredParameterBitForBit)
{
    // A fixed seed keeps all 300 rounds repeatable.
    juce::Random random (20240611);
    const auto adapter = adapterFor (processor);

    for (int round = 0; round < 300; ++round)
    {
        for (auto* parameter : coveredParameters (adapter))
            parameter->setValueNotifyingHost (random.nextFloat());

        const auto before = valueBits (processor);
        // Every round saves under the same name, and the load below must see this round's values,
        // so the previous file is replaced.
        ASSERT_TRUE (adapter.makeStore().save (capturePreset (adapter, "Round Trip"), true).wasOk());

        // A second processor with its own adapter loads the file, so no value can carry over
        // through the first instance.
        CompressorAudioProcessor other;
        const auto otherAdapter = adapterFor (other);
        Preset loaded;
        ASSERT_TRUE (
            otherAdapter.makeStore().load ((folder / "Round Trip.hxpreset").string(), loaded).wasOk());
        ASSERT_TRUE (applyPreset (otherAdapter, loaded).wasOk());

        const auto after = valueBits (other);

        for (const auto& id : coveredIds)
            ASSERT_EQ (after.at (id), before.at (id)) << id << " in round " << round;

        // Capturing and saving must leave the source processor's values untouched.
        EXPECT_EQ (valueBits (processor), before) << "capturing changes nothing";
    }
}

TEST_F (PresetAdapterTest, BypassIsNeverSavedNorChangedByLoading)
{
    auto& bypass = param (processor, "bypass");
    const auto adapter = adapterFor (processor);

    bypass.setValueNotifyingHost (1.0f);
    // Bypass is on while capturing, yet the captured list never contains it.
    const auto captured = capturePreset (adapter, "With Bypass");

    for (const auto& [id, value] : captured.parameters)
        EXPECT_NE (id, "bypass");

    bypass.setValueNotifyingHost (0.0f);
    ASSERT_TRUE (applyPreset (adapter, captured).wasOk());
    // Applying the captured preset leaves bypass where the processor had it.
    EXPECT_EQ (bypass.getValue(), 0.0f);

    // Even a hand-made file that names it.
    ASSERT_TRUE (applyPreset (adapter, presetWith ({ { "bypass", 1.0f } })).wasOk());
    // A preset that names bypass explicitly is ignored too, in both directions, as the next lines
    // show.
    EXPECT_EQ (bypass.getValue(), 0.0f);

    bypass.setValueNotifyingHost (1.0f);
    ASSERT_TRUE (applyPreset (adapter, presetWith ({ { "bypass", 0.0f } })).wasOk());
    EXPECT_EQ (bypass.getValue(), 1.0f);
}

TEST_F (PresetAdapterTest, MissingParametersGoToTheirDefaultsAndUnknownIdsAreIgnored)
{
    const auto adapter = adapterFor (processor);

    for (auto* parameter : coveredParameters (adapter))
        parameter->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.0f : 1.0f);

    const auto threshold = param (processor, "threshold").convertTo0to1 (-30.0f);
    // An unknown ID and a second threshold entry are included; the first threshold value must win
    // and the unknown one must not cause a failure.
    ASSERT_TRUE (applyPreset (adapter, presetWith ({ { "noSuchThing", 0.3f },
                                                     { "threshold", threshold },
                                                     { "threshold", 0.9f } }))
                     .wasOk());

    for (auto* parameter : coveredParameters (adapter))
    {
        const auto id = parameter->getParameterID().toStdString();

        if (id == "threshold")
            EXPECT_EQ (bitsOf (parameter->getValue()), bitsOf (threshold))
                << "the first value under an ID counts";
        else
            EXPECT_EQ (bitsOf (parameter->getValue()), bitsOf (parameter->getDefaultValue())) << id;
    }

    // Plain values after the apply: threshold as stored, mode and ratio at their defaults of 3 and
    // 4.
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("threshold")->load(), -30.0f);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("mode")->load(), 3.0f);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("ratio")->load(), 4.0f);
}

TEST_F (PresetAdapterTest, SteppedParametersReadBackExactlyTheStoredValue)
{
    const auto adapter = adapterFor (processor);

    struct Case
    {
        std::string id;
        int steps; // number of intervals between 0 and 1
    };

    for (const auto& c : { Case{ "mode", 3 }, Case{ "fetRatio", 4 }, Case{ "autoRelease", 1 },
                           Case{ "autoGain", 1 }, Case{ "extSc", 1 }, Case{ "scListen", 1 } })
    {
        for (int k = 0; k <= c.steps; ++k)
        {
            SCOPED_TRACE (c.id + " step " + std::to_string (k));
            auto& parameter = param (processor, c.id);
            // The normalised value another instance would store for step k; it must read back with
            // the same bits and give the plain value k exactly.
            const auto stored = parameter.convertTo0to1 (static_cast<float> (k));

            ASSERT_TRUE (applyPreset (adapter, presetWith ({ { c.id, stored } })).wasOk());
            EXPECT_EQ (bitsOf (parameter.getValue()), bitsOf (stored));
            EXPECT_EQ (processor.apvts.getRawParameterValue (c.id)->load(), static_cast<float> (k));
        }
    }

    // Every grid position of the float parameters, as another instance would store it.
    for (const auto* id : { "input", "threshold", "ratio", "peakReduction", "attack", "release", "knee",
                            "mix", "output", "scHpf", "link" })
    {
        auto& parameter = param (processor, id);
        const auto& range = parameter.getNormalisableRange();
        // Number of intervals across the range; a range from 0 to 10 with interval 0.5 gives 20,
        // and the loop then tries all 21 positions.
        const auto positions = static_cast<int> (std::round ((range.end - range.start) / range.interval));

        for (int k = 0; k <= positions; ++k)
        {
            // The plain grid value start + k * interval, normalised the way another instance would
            // normalise it.
            const auto stored =
                parameter.convertTo0to1 (range.start + static_cast<float> (k) * range.interval);
            ASSERT_TRUE (applyPreset (adapter, presetWith ({ { id, stored } })).wasOk());
            ASSERT_EQ (bitsOf (parameter.getValue()), bitsOf (stored)) << id << " position " << k;
        }
    }
}

TEST_F (PresetAdapterTest, OutOfRangeValuesAreClamped)
{
    const auto adapter = adapterFor (processor);

    ASSERT_TRUE (
        applyPreset (
            adapter,
            presetWith ({ { "input", 1.5f }, { "output", -0.25f }, { "mode", 7.0f }, { "extSc", -3.0f } }))
            .wasOk());

    // 1.5 and -0.25 clamp to 1 and 0, the ends of the -24 to 24 input and output ranges; mode 7
    // lands on its top value 3 and extSc -3 on 0.
    EXPECT_EQ (param (processor, "input").getValue(), 1.0f);
    EXPECT_EQ (param (processor, "output").getValue(), 0.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("input")->load(), 24.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("output")->load(), -24.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("mode")->load(), 3.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("extSc")->load(), 0.0f);
}

TEST_F (PresetAdapterTest, OtherProductsAndOtherThreadsChangeNothing)
{
    auto adapter = adapterFor (processor);
    int hookCalls = 0;
    // Both hooks count calls, so a refused preset must not run either of them.
    adapter.beforeApply = [&] { ++hookCalls; };
    adapter.afterApply = [&] { ++hookCalls; };

    const auto before = valueBits (processor);
    auto foreign = presetWith ({ { "input", 1.0f } });
    foreign.product = "Zz9";

    // A preset from another product is refused with this code and message.
    auto result = applyPreset (adapter, foreign);
    EXPECT_EQ (result.code, ResultCode::wrongProduct);
    EXPECT_EQ (result.message, "This preset belongs to a different plugin.");

    // Applying from a thread other than the one the plugin window uses is refused; result is
    // shared by reference and read only after join.
    std::thread worker ([&] { result = applyPreset (adapter, presetWith ({ { "input", 1.0f } })); });
    worker.join();
    EXPECT_EQ (result.code, ResultCode::wrongThread);
    EXPECT_EQ (result.message, "Presets must be loaded from the plugin window.");

    // Neither refusal changes a value or calls a hook.
    EXPECT_EQ (valueBits (processor), before);
    EXPECT_EQ (hookCalls, 0);
}

TEST_F (PresetAdapterTest, HooksRunAroundTheParametersAndExtrasTravelThroughTheFile)
{
    auto adapter = adapterFor (processor);
    auto& input = param (processor, "input");
    auto& knee = param (processor, "knee");
    std::vector<std::string> events;

    // The captured extra holds a value ending in a newline, which must come back unchanged through
    // the file.
    adapter.captureExtras = [] (Preset& p) { p.extras.emplace_back ("ui.zoom", "1.25\n"); };
    adapter.beforeApply = [&] { events.push_back ("before input=" + std::to_string (input.getValue())); };
    // knee is skipped on apply, so the value set just before applying must survive.
    adapter.skipParameter = [] (const std::string& id) { return id == "knee"; };
    adapter.applyExtras = [&] (const Preset& p) { events.push_back ("extras " + p.extras.at (0).second); };
    adapter.afterApply = [&] { events.push_back ("after input=" + std::to_string (input.getValue())); };

    input.setValueNotifyingHost (1.0f);
    // Saved with input at 1; input is then set to 0, so beforeApply can show it ran before the
    // file's values arrived.
    ASSERT_TRUE (adapter.makeStore().save (capturePreset (adapter, "Hooked"), false).wasOk());

    Preset loaded;
    ASSERT_TRUE (adapter.makeStore().load ((folder / "Hooked.hxpreset").string(), loaded).wasOk());

    input.setValueNotifyingHost (0.0f);
    knee.setValueNotifyingHost (0.75f);
    const auto kneeBefore = bitsOf (knee.getValue());

    ASSERT_TRUE (applyPreset (adapter, loaded).wasOk());
    // beforeApply runs before any parameter changes (input still 0), applyExtras runs before
    // afterApply, and afterApply sees input 1 from the file.
    EXPECT_EQ (events, (std::vector<std::string>{ "before input=0.000000", "extras 1.25\n",
                                                  "after input=1.000000" }));
    EXPECT_EQ (bitsOf (knee.getValue()), kneeBefore);
}

TEST_F (PresetAdapterTest, TheShownNameLivesInTheProcessorsRecord)
{
    const auto adapter = processor.makeUserPresetAdapter();
    // Factory index 2 is set first so the test can show that setting the user name leaves it
    // alone.
    processor.shownPreset.write (2, {});

    // The name is stored in the processor's shown-preset record and read back from it.
    setShownUserPresetName (adapter, "Caf\xc3\xa9 Vox");
    EXPECT_EQ (shownUserPresetName (adapter), "Caf\xc3\xa9 Vox");

    const auto shown = processor.shownPreset.read();
    EXPECT_EQ (shown.userPresetName, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 Vox")));
    EXPECT_EQ (shown.factoryIndex, 2) << "the factory index is not ours to change";

    auto withoutRecord = adapter;
    // Without a record there is nothing to read, and the name comes back empty.
    withoutRecord.shownPreset = nullptr;
    EXPECT_EQ (shownUserPresetName (withoutRecord), "");
}

//==============================================================================
namespace
{
// A parameter whose normalise/denormalise round trip moves a value by a fixed number
// of float steps, as rounding inside a real range can, and a processor holding a few
// such parameters plus the awkward kinds the adapter must pass over.
float shiftedBy (float value, int steps)
{
    // Each step moves one representable float up, toward 2; the second loop moves down, toward -1;
    // with steps 0 the value comes back unchanged.
    for (; steps > 0; --steps)
        value = std::nextafter (value, 2.0f);

    for (; steps < 0; ++steps)
        value = std::nextafter (value, -1.0f);

    return value;
}

std::unique_ptr<juce::AudioParameterFloat> driftingParameter (const juce::String& id, int drift)
{
    // Denormalising is the identity, normalising shifts by drift float steps and snapping leaves
    // values alone, so a value set and then read back as normalised comes back drift steps away.
    juce::NormalisableRange<float> range (
        0.0f, 1.0f, [] (float, float, float normalised) { return normalised; },
        [drift] (float, float, float value) { return shiftedBy (value, drift); },
        [] (float, float, float value) { return value; });

    // Default normalised value 0.25, parameter version 1.
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{ id, 1 }, id, range, 0.25f);
}

// A plain AudioProcessorParameter with no parameter ID, so a preset has no key to store it under.
class NoIdParameter : public juce::AudioProcessorParameter
{
public:
    float getValue() const override { return value; }
    void setValue (float v) override { value = v; }
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName (int) const override { return "No ID"; }
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String&) const override { return 0.0f; }

    float value = 0.5f;
};

class DriftingProcessor : public juce::AudioProcessor
{
public:
    DriftingProcessor()
    {
        // Order: three drifting parameters, then the ID-less one, one whose ID holds a space, and
        // the bypass last; addParameter takes ownership of each pointer.
        addParameter (driftingParameter ("down1", -1).release());
        addParameter (driftingParameter ("up3", 3).release());
        addParameter (driftingParameter ("down5", -5).release());
        addParameter (noId = new NoIdParameter());
        addParameter (driftingParameter ("has space", 0).release());
        addParameter (power = driftingParameter ("power", 0).release());
    }

    // Reports power as the host bypass, which the adapter must pass over without any excluded ID.
    juce::AudioProcessorParameter* getBypassParameter() const override { return power; }

    const juce::String getName() const override { return "Drifting"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    NoIdParameter* noId = nullptr;
    juce::AudioParameterFloat* power = nullptr;
};
} // namespace

TEST (PresetAdapterRules, PassesOverParametersAPresetCannotHoldAndTheHostsBypass)
{
    DriftingProcessor processor;
    // An adapter built directly from processor, product code and folder name, with no excluded
    // IDs.
    const Adapter adapter (processor, "Qb2x", "Drifting");

    std::vector<std::string> ids;
    for (auto* parameter : coveredParameters (adapter))
        ids.push_back (parameter->getParameterID().toStdString());

    // The ID-less parameter, the ID containing a space and the bypass are all left out.
    EXPECT_EQ (ids, (std::vector<std::string>{ "down1", "up3", "down5" }));

    // Applying leaves them alone too.
    processor.power->setValueNotifyingHost (0.75f);
    processor.noId->setValue (0.5f);
    ASSERT_TRUE (
        applyPreset (adapter, { "Qb2x", "P", { { "power", 0.0f }, { "has space", 0.0f } }, {} }).wasOk());
    // The 0.75 set before applying is read back unchanged, through the base-class pointer.
    EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (processor.power)->getValue(), 0.75f);
    EXPECT_EQ (processor.noId->getValue(), 0.5f);
}

TEST (PresetAdapterRules, SendsANearbyValueWhenTheParametersRoundTripWouldMoveTheStoredOne)
{
    DriftingProcessor processor;
    const Adapter adapter (processor, "Qb2x", "Drifting");
    const auto stored = 0.3f;

    ASSERT_TRUE (
        applyPreset (adapter,
                     { "Qb2x", "P", { { "down1", stored }, { "up3", stored }, { "down5", stored } }, {} })
            .wasOk());

    auto& parameters = processor.getParameters();
    // down1 reads back one step lower than it was set, so the adapter sends 0.3 shifted one step
    // up and the read-back is exactly 0.3; up3 likewise gets 0.3 moved three steps down.
    EXPECT_EQ (bitsOf (parameters[0]->getValue()), bitsOf (stored)) << "one step up lands on it";
    EXPECT_EQ (bitsOf (parameters[1]->getValue()), bitsOf (stored)) << "three steps down land on it";

    // Five steps is further than the adapter looks: it sends the value itself.
    EXPECT_EQ (bitsOf (parameters[2]->getValue()), bitsOf (shiftedBy (stored, -5)));
}
