/*
 * Checks the processor's parameter list as a host reads it, comparing each parameter by index
 * against a table of ids, names, ranges, skews and defaults, and checking which ones must be the
 * boolean class. Further tests check the skewed midpoints, the choice labels, and the boolean
 * parameter's own behaviour: how it quantises stored values, reports changes to its hook, parses
 * text and prints On or Off. Each test builds its own processor or parameter, so no state passes
 * between tests.
 */
#include "plugin/BoolParam.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// One row of the host's view of a parameter; start, end, interval and skew are the normalisable
// range's fields, and defaultValue is in plain units, not 0 to 1.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    float start, end, interval, skew, defaultValue;
};

// Host index order, ranges and defaults as the host sees them.
const ExpectedParameter expectedParameters[] = {
    { "mode", "Mode", 0.0f, 3.0f, 1.0f, 1.0f, 3.0f },
    { "input", "Input", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f },
    { "threshold", "Threshold", -60.0f, 0.0f, 0.1f, 1.0f, -18.0f },
    { "fetRatio", "FET Ratio", 0.0f, 4.0f, 1.0f, 1.0f, 0.0f },
    { "ratio", "Ratio", 1.1f, 20.0f, 0.01f, 0.36978674f, 4.0f },
    { "peakReduction", "Peak Reduction", 0.0f, 100.0f, 0.5f, 1.0f, 40.0f },
    { "attack", "Attack", 0.0f, 100.0f, 0.1f, 1.0f, 35.0f },
    { "release", "Release", 0.0f, 100.0f, 0.1f, 1.0f, 50.0f },
    { "autoRelease", "Auto Release", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "knee", "Knee", 0.0f, 24.0f, 0.1f, 1.0f, 6.0f },
    { "mix", "Mix", 0.0f, 100.0f, 0.5f, 1.0f, 100.0f },
    { "output", "Output", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f },
    { "autoGain", "Auto Gain", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "scHpf", "SC HPF", 20.0f, 500.0f, 1.0f, 0.33333334f, 20.0f },
    { "extSc", "Ext Sidechain", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "scListen", "SC Listen", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
    { "link", "Stereo Link", 0.0f, 100.0f, 1.0f, 1.0f, 100.0f },
    { "bypass", "Bypass", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f },
};

// Ids whose parameter must be the boolean class; every other row must not be, so a new switch
// parameter needs an entry here as well as in the table.
const std::set<juce::String> booleanIds{ "autoRelease", "autoGain", "extSc", "scListen", "bypass" };
} // namespace

// The table has 18 rows and the loop indexes it in host order, so a reordered or added parameter
// fails either the count or the id at its index.
TEST (ParameterSet, HostSeesEighteenParametersInOrderWithTheirRangesAndDefaults)
{
    CompressorAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 18);

    for (int i = 0; i < 18; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);
        // A parameter not derived from the ranged class has no normalisable range to compare, so
        // the ASSERT ends the test there.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), expected.id);
        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ (parameter->getVersionHint(), 1);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.start);
        EXPECT_FLOAT_EQ (range.end, expected.end);
        EXPECT_FLOAT_EQ (range.interval, expected.interval);
        // Skew is compared exactly rather than as a float near-match; ratio's 0.36978674 is what
        // puts 4 at mid travel, which the next test checks.
        EXPECT_EQ (range.skew, expected.skew);
        EXPECT_FALSE (range.symmetricSkew);

        // The default is checked twice: as the raw value the audio thread reads from a fresh
        // processor, and as the normalised default mapped back through the range.
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (expected.id)->load(), expected.defaultValue);
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue);

        const bool isBool = booleanIds.count (expected.id) > 0;
        EXPECT_EQ (dynamic_cast<halvex::BoolParam*> (parameter) != nullptr, isBool);
    }
}

// Half of the normalised travel maps to 4 for ratio and 80 Hz for the sidechain filter, both
// following from the skews in the table.
TEST (ParameterSet, SkewsPutFourToOneAndEightyHertzAtMidTravel)
{
    CompressorAudioProcessor processor;
    EXPECT_NEAR (processor.apvts.getParameter ("ratio")->convertFrom0to1 (0.5f), 4.0f, 1.0e-4f);
    EXPECT_NEAR (processor.apvts.getParameter ("scHpf")->convertFrom0to1 (0.5f), 80.0f, 1.0e-3f);
}

TEST (ParameterSet, ChoicesNameTheCharactersAndRatios)
{
    CompressorAudioProcessor processor;
    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("mode"));
    auto* fetRatio = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("fetRatio"));
    ASSERT_NE (mode, nullptr);
    ASSERT_NE (fetRatio, nullptr);
    // The choice index is the raw value, so mode's default of 3 is Clean and fetRatio 4 is ALL.
    EXPECT_EQ (mode->choices, juce::StringArray ({ "FET", "Opto", "Tube", "Clean" }));
    EXPECT_EQ (fetRatio->choices, juce::StringArray ({ "4:1", "8:1", "12:1", "20:1", "ALL" }));
}

//==============================================================================
namespace
{
// A boolean parameter with id b, default off and default attributes, for tests that need no hook.
std::unique_ptr<halvex::BoolParam> makeBool()
{
    return std::make_unique<halvex::BoolParam> (juce::ParameterID{ "b", 1 }, "B", false,
                                                juce::AudioParameterBoolAttributes());
}

// Overrides the change hook to record each state it is handed, in call order.
struct RecordingBool : halvex::BoolParam
{
    using halvex::BoolParam::BoolParam;
    void valueChanged (bool state) override { seen.push_back (state); }
    std::vector<bool> seen;
};
} // namespace

// The cases show the switch point is inclusive at 0.5 and that out-of-range inputs such as -3 and
// 7 are stored as 0 and 1.
TEST (BoolParam, StoresOnlyZeroOrOneWithHalfAsTheSwitchPoint)
{
    const std::pair<float, float> cases[] = { { 0.5f, 1.0f }, { 0.49f, 0.0f }, { 0.0f, 0.0f },
                                              { 1.0f, 1.0f }, { 0.73f, 1.0f }, { -3.0f, 0.0f },
                                              { 7.0f, 1.0f } };
    auto parameter = makeBool();
    for (auto [in, stored] : cases)
    {
        parameter->setValue (in);
        EXPECT_EQ (parameter->getValue(), stored) << "setValue(" << in << ")";
    }
}

TEST (BoolParam, ReportsEveryNewStateToItsHook)
{
    RecordingBool parameter (juce::ParameterID{ "b", 1 }, "B", true, juce::AudioParameterBoolAttributes());
    // The default is already true, yet 0.9 still records true, so the hook is called on a setValue
    // that leaves the state unchanged.
    parameter.setValue (0.9f);
    parameter.setValue (0.1f);
    EXPECT_EQ (parameter.seen, (std::vector<bool>{ true, false }));
    EXPECT_EQ (parameter.getDefaultValue(), 1.0f);
    EXPECT_EQ (parameter.getNumSteps(), 2);
    EXPECT_TRUE (parameter.isDiscrete());
    EXPECT_TRUE (parameter.isBoolean());
}

TEST (BoolParam, ParsesOnlyTheListedOnWords)
{
    // Words match after trimming whitespace and ignoring case, as " Yes " and "\tOn\n" show; only
    // whole listed words count, so "yess", "2" and "enabled" read as off.
    const std::pair<const char*, float> cases[] = {
        { " Yes ", 1.0f }, { "TRUE", 1.0f },   { "Y", 1.0f },       { "on", 1.0f },   { "1", 1.0f },
        { "t", 1.0f },     { "\tOn\n", 1.0f }, { "enabled", 0.0f }, { "no", 0.0f },   { "off", 0.0f },
        { "0", 0.0f },     { "", 0.0f },       { "2", 0.0f },       { "yess", 0.0f },
    };
    auto parameter = makeBool();
    for (auto [text, expected] : cases)
        EXPECT_EQ (parameter->getValueForText (text), expected) << "text \"" << text << "\"";
}

TEST (BoolParam, TextIsOnOrOffCutToTheMaximumLength)
{
    auto parameter = makeBool();
    // The maximum length cuts the text: 1 gives O and 2 gives Of, while 0 returns the whole word;
    // 0.5 counts as On, matching the switch point.
    EXPECT_EQ (parameter->getText (1.0f, 1), "O");
    EXPECT_EQ (parameter->getText (0.0f, 0), "Off");
    EXPECT_EQ (parameter->getText (0.5f, 10), "On");
    EXPECT_EQ (parameter->getText (0.2f, 2), "Of");
}
