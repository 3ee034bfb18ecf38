/*
 * Tests the processor as a host drives it: which bus layouts it accepts, its fixed properties, how
 * it copes with a zero sample rate and empty blocks, when the sidechain keys the detector, how
 * parameters become engine settings, and how factory programs reset and apply values and record
 * the shown program. Each test builds a fresh processor; parameters are set through host-notifying
 * calls and read back as raw plain-unit values, the way the audio thread sees them.
 */
#include "plugin/CharacterModels.h"
#include "ParameterAccess.h"
#include "plugin/PluginProcessor.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

namespace
{
using testparams::raw;
using testparams::setRaw;

using Set = juce::AudioChannelSet;

// The main input comes first and the sidechain, if given, is the second input bus; nullopt leaves
// one input bus, unlike a disabled set, which still adds the bus.
juce::AudioProcessor::BusesLayout layout (Set in, Set out, std::optional<Set> sidechain)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (in);
    if (sidechain)
        l.inputBuses.add (*sidechain);
    l.outputBuses.add (out);
    return l;
}

// Plain-unit defaults for every parameter, the values program 0 is expected to restore after every
// parameter has been disturbed.
const std::pair<const char*, float> defaults[] = {
    { "mode", 3 },           { "input", 0 },   { "threshold", -18 }, { "fetRatio", 0 },    { "ratio", 4 },
    { "peakReduction", 40 }, { "attack", 35 }, { "release", 50 },    { "autoRelease", 0 }, { "knee", 6 },
    { "mix", 100 },          { "output", 0 },  { "autoGain", 0 },    { "scHpf", 20 },      { "extSc", 0 },
    { "scListen", 0 },       { "link", 100 },  { "bypass", 0 },
};
} // namespace

TEST (Processor, AcceptsMatchingMonoOrStereoMainBusesWithAnOptionalSidechain)
{
    CompressorAudioProcessor processor;
    struct Case
    {
        const char* what;
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
    };

    // Main input and output must match and be mono or stereo; the sidechain may be absent,
    // disabled, mono or stereo regardless of the main width, and 5.1 anywhere is refused.
    const Case cases[] = {
        { "mono, no sidechain bus", layout (Set::mono(), Set::mono(), std::nullopt), true },
        { "stereo, sidechain disabled", layout (Set::stereo(), Set::stereo(), Set::disabled()), true },
        { "stereo, mono sidechain", layout (Set::stereo(), Set::stereo(), Set::mono()), true },
        { "mono, stereo sidechain", layout (Set::mono(), Set::mono(), Set::stereo()), true },
        { "mono in, stereo out", layout (Set::mono(), Set::stereo(), Set::disabled()), false },
        { "stereo in, mono out", layout (Set::stereo(), Set::mono(), Set::disabled()), false },
        { "surround main", layout (Set::create5point1(), Set::create5point1(), Set::disabled()), false },
        { "5.1 sidechain", layout (Set::stereo(), Set::stereo(), Set::create5point1()), false },
        { "disabled main", layout (Set::disabled(), Set::disabled(), Set::disabled()), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted) << c.what;
}

TEST (Processor, FixedPropertiesAndDefaultBuses)
{
    CompressorAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Morvane Compressor");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter ("bypass"));
    EXPECT_EQ (processor.getBusCount (true), 2);
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_FALSE (processor.getBus (true, 1)->isEnabled());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    // The state tree carries a version number of 2 from construction.
    EXPECT_EQ (processor.apvts.state.getProperty ("stateVersion"), juce::var (2));
}

TEST (Processor, ZeroSampleRateAndZeroLengthBlocksAreHarmless)
{
    CompressorAudioProcessor processor;
    // A sample rate of 0 is replaced by 44100 in the engine rather than passed on.
    processor.prepareToPlay (0.0, 512);
    EXPECT_EQ (processor.engine.getSampleRate(), 44100.0);

    juce::AudioBuffer<float> buffer (2, 512);
    testsignals::fillSine (buffer, 44100.0, 440.0f, 0.5f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // A 0.5 sine peaks near -6 dB, so a meter above -10 dB shows the block was processed at the
    // fallback rate.
    EXPECT_GT (processor.engine.meters.inputPeakDb.load(), -10.0f);

    juce::AudioBuffer<float> empty (2, 0);
    // An empty block sets the meters to their floor of -100 dB and gain reduction to 0 instead of
    // keeping the previous block's readings.
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.engine.meters.inputPeakDb.load(), -100.0f);
    EXPECT_EQ (processor.engine.meters.outputRmsDb.load(), -100.0f);
    EXPECT_EQ (processor.engine.meters.gainReductionDb.load(), 0.0f);
}

TEST (Processor, SidechainBusKeysOnlyWhenExtScIsOnAndTheBusIsThere)
{
    // Main channels carry a 0.01 sine, about -40 dB peak, below the -30 dB threshold, while any
    // sidechain channels carry 0.9, about -1 dB, so reduction appears only when the detector reads
    // the sidechain.
    auto run = [] (bool extSc, bool sidechainEnabled)
    {
        CompressorAudioProcessor processor;
        auto l = layout (Set::stereo(), Set::stereo(), sidechainEnabled ? Set::stereo() : Set::disabled());
        EXPECT_TRUE (processor.setBusesLayout (l));
        processor.prepareToPlay (48000.0, 1024);
        setRaw (processor, "threshold", -30.0f);
        setRaw (processor, "extSc", extSc ? 1.0f : 0.0f);

        // The channel count follows the layout, 4 with a stereo sidechain and 2 when it is
        // disabled, so the inner loop writes the loud signal only when the bus exists.
        juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), 1024);
        buffer.clear();
        for (int i = 0; i < 1024; ++i)
        {
            const float s = std::sin (0.05f * i);
            buffer.setSample (0, i, 0.01f * s);
            buffer.setSample (1, i, 0.01f * s);
            for (int ch = 2; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, 0.9f * s);
        }
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return processor.engine.meters.gainReductionDb.load();
    };

    // More than 5 dB of reduction needs both the switch and the bus; with either missing, the
    // quiet main input keys and no reduction results.
    EXPECT_GT (run (true, true), 5.0f);
    EXPECT_EQ (run (false, true), 0.0f);
    EXPECT_EQ (run (true, false), 0.0f); // falls back to the quiet main input
}

TEST (Processor, ReadsBooleansAboveHalfAndChoicesAsWholeNumbers)
{
    CompressorAudioProcessor processor;
    setRaw (processor, "mode", 1.0f);
    setRaw (processor, "fetRatio", 4.0f);
    setRaw (processor, "autoGain", 1.0f);
    // readEngineParams turns the raw floats into engine settings: choices become whole numbers and
    // switches become bools, while the threshold keeps its -18 default.
    const auto p = processor.readEngineParams();
    EXPECT_EQ (p.mode, 1);
    EXPECT_EQ (p.fetRatio, 4);
    EXPECT_TRUE (p.autoGain);
    EXPECT_FALSE (p.bypass);
    EXPECT_EQ (p.threshold, -18.0f);
}

//==============================================================================
TEST (FactoryPrograms, OfferEightNamedPrograms)
{
    CompressorAudioProcessor processor;
    // Indices 0 to 7 are valid; names outside that range come back empty.
    EXPECT_EQ (processor.getNumPrograms(), 8);
    EXPECT_EQ (processor.getProgramName (0), "Default (Clean)");
    EXPECT_EQ (processor.getProgramName (7), "Master - Gentle Leveler");
    EXPECT_EQ (processor.getProgramName (8), "");
    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

TEST (FactoryPrograms, ResetEverythingThenApplyTheirValues)
{
    CompressorAudioProcessor processor;

    // Disturb every parameter first, so a program that forgot to reset shows.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.77f);

    // Program 0 must restore every parameter to its default, not only the ones it names.
    processor.setCurrentProgram (0);
    for (auto [id, value] : defaults)
        EXPECT_FLOAT_EQ (raw (processor, id), value) << id;

    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.77f);

    // Program 5 likewise overwrites the 0.77 disturbance; parameters such as bypass also come back
    // to their defaults.
    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_FLOAT_EQ (raw (processor, "threshold"), -18.0f);
    EXPECT_FLOAT_EQ (raw (processor, "peakReduction"), 40.0f);
    EXPECT_FLOAT_EQ (raw (processor, "fetRatio"), 4.0f);
    EXPECT_FLOAT_EQ (raw (processor, "mix"), 55.0f);
    EXPECT_FLOAT_EQ (raw (processor, "input"), 9.0f);
    EXPECT_FLOAT_EQ (raw (processor, "mode"), 0.0f);
    EXPECT_FLOAT_EQ (raw (processor, "bypass"), 0.0f);

    processor.setCurrentProgram (3);
    EXPECT_FLOAT_EQ (raw (processor, "autoGain"), 1.0f);
    // Program 3 turns on auto gain, and the makeup computed from its settings, as the engine reads
    // them, comes out at 9.75 dB.
    EXPECT_NEAR (comp::character::makeupDb (processor.readEngineParams()), 9.75f, 1.0e-5f);
}

TEST (FactoryPrograms, RecordTheShownProgramAndCountEachSelection)
{
    CompressorAudioProcessor processor;
    // A user preset name is shown first, so the test can see that a factory program clears it and
    // raises only the program counter, not the restore counter.
    processor.shownPreset.write (-1, "Some user preset");
    processor.setCurrentProgram (2);
    const auto shown = processor.shownPreset.read();
    EXPECT_EQ (shown.factoryIndex, 2);
    EXPECT_EQ (shown.userPresetName, "");
    EXPECT_EQ (processor.shownPreset.programCount.load(), 1);
    EXPECT_EQ (processor.shownPreset.restoreCount.load(), 0);
}

TEST (FactoryPrograms, OutOfRangeIndicesChangeNothing)
{
    CompressorAudioProcessor processor;
    processor.setCurrentProgram (6);
    setRaw (processor, "threshold", -44.0f);

    // Every index lies outside 0 to 7, including the lowest int; none may change the current
    // program, the user's threshold, the shown preset or the program count.
    for (int index : { 8, -1, 1000, std::numeric_limits<int>::min() })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 6);
        EXPECT_FLOAT_EQ (raw (processor, "threshold"), -44.0f);
        EXPECT_EQ (processor.shownPreset.read().factoryIndex, 6);
        EXPECT_EQ (processor.shownPreset.programCount.load(), 1);
    }
}

TEST (PluginIdentity, NameVersionAndAudioUnitFactoryAreTheProducts)
{
    // What the plug-in formats are built with: hosts and the macOS Audio Unit
    // registry find the plug-in by these.
    EXPECT_STREQ (JucePlugin_Name, "Morvane Compressor");
    EXPECT_STREQ (JucePlugin_VersionString, "1.2.2");
    // The Audio Unit factory symbol is the export prefix with Factory appended; the registry finds
    // the plug-in by it.
    EXPECT_STREQ (JucePlugin_AUExportPrefixQuoted "Factory", "Morvane_CompressorAUFactory");
}
