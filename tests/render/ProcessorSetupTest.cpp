/*
 * Checks the render tool's processor setup. resolveSetting turns text into plain-unit values,
 * accepting choice names in any case and several boolean spellings, and it gives fixed error
 * prefixes. findProgram accepts an index or a case-insensitive name. configureProcessor applies
 * the program, then the settings, switches extSc on for a sidechain file unless it is set
 * explicitly, and changes nothing when any setting fails. The listing text names every program and
 * parameter.
 */
#include "tools/render/ProcessorSetup.h"

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using morvane::render::ParameterSetting;
using morvane::render::RenderOptions;

// Reads a parameter's current value in plain units by mapping its normalised value back through
// its range.
float plainValue (CompressorAudioProcessor& processor, const char* id)
{
    auto* parameter = processor.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

TEST (ProcessorSetup, ReadsValuesInPlainUnits)
{
    struct Case
    {
        const char* id;
        const char* text;
        float expected;
    };

    // For fetRatio a bare number is taken as an index ("4" gives 4), while choice text resolves by
    // name ("4:1" gives 0, "all" gives 4); knee also accepts "1e1" and input accepts "+6".
    const Case cases[] = {
        { "threshold", "-30", -30.0f }, { "threshold", "0", 0.0f },    { "threshold", "-60", -60.0f },
        { "ratio", "1.1", 1.1f },       { "ratio", "20", 20.0f },      { "scHpf", "120", 120.0f },
        { "mix", "50", 50.0f },         { "input", "+6", 6.0f },       { "knee", "1e1", 10.0f },
        { "mode", "2", 2.0f },          { "mode", "Tube", 2.0f },      { "mode", "tube", 2.0f },
        { "mode", "CLEAN", 3.0f },      { "fetRatio", "4:1", 0.0f },   { "fetRatio", "4", 4.0f },
        { "fetRatio", "all", 4.0f },    { "autoGain", "1", 1.0f },     { "autoGain", "on", 1.0f },
        { "autoGain", "ON", 1.0f },     { "bypass", "off", 0.0f },     { "extSc", "0", 0.0f },
        { "scListen", "true", 1.0f },   { "autoRelease", "no", 0.0f },
    };

    CompressorAudioProcessor processor;

    for (const auto& c : cases)
    {
        const auto resolved = morvane::render::resolveSetting (processor.apvts, { c.id, c.text });
        ASSERT_TRUE (resolved.ok()) << c.id << "=" << c.text << ": " << resolved.error();
        // The result must point at the processor's own parameter object for that id.
        EXPECT_EQ (resolved.value().parameter, processor.apvts.getParameter (c.id));
        EXPECT_FLOAT_EQ (resolved.value().value, c.expected) << c.id << "=" << c.text;
    }
}

TEST (ProcessorSetup, RefusesUnknownIdsAndValuesOutsideTheParameter)
{
    struct Case
    {
        const char* id;
        const char* text;
        const char* expected;
    };

    // Ids are case sensitive, while choice names are not. Units, nan, inf and hex are refused as
    // invalid rather than out of range, and ranges in the messages are in plain units.
    const Case cases[] = {
        { "thresh", "-30", "unknown parameter \"thresh\"" },
        { "Threshold", "-30", "unknown parameter \"Threshold\"" },
        { "threshold", "-70", "value \"-70\" out of range for \"threshold\" (-60 to 0)" },
        { "threshold", "0.5", "value \"0.5\" out of range for \"threshold\" (-60 to 0)" },
        { "ratio", "1", "value \"1\" out of range for \"ratio\" (1.1 to 20)" },
        { "mix", "101", "value \"101\" out of range for \"mix\" (0 to 100)" },
        { "threshold", "-30dB", "invalid value \"-30dB\" for \"threshold\"" },
        { "threshold", "nan", "invalid value \"nan\" for \"threshold\"" },
        { "threshold", "-inf", "invalid value \"-inf\" for \"threshold\"" },
        { "threshold", "0x10", "invalid value \"0x10\" for \"threshold\"" },
        { "mode", "4", "value \"4\" out of range for \"mode\" (0 to 3, or FET, Opto, Tube, Clean)" },
        { "mode", "-1", "value \"-1\" out of range for \"mode\"" },
        { "mode", "Vintage", "invalid value \"Vintage\" for \"mode\"" },
        { "mode", "1.5", "invalid value \"1.5\" for \"mode\"" },
        { "fetRatio", "5", "value \"5\" out of range for \"fetRatio\"" },
        { "autoGain", "maybe", "invalid value \"maybe\" for \"autoGain\" (expected on/off or 1/0)" },
        { "bypass", "2", "invalid value \"2\" for \"bypass\"" },
        { "bypass", "0.5", "invalid value \"0.5\" for \"bypass\"" },
    };

    CompressorAudioProcessor processor;

    for (const auto& c : cases)
    {
        const auto resolved = morvane::render::resolveSetting (processor.apvts, { c.id, c.text });
        ASSERT_FALSE (resolved.ok()) << c.id << "=" << c.text;
        // Only a prefix is checked, so the messages may carry more text after it.
        EXPECT_TRUE (resolved.error().startsWith (c.expected))
            << c.id << "=" << c.text << "\n  got: " << resolved.error();
    }
}

TEST (ProcessorSetup, FindsProgramsByIndexOrNameInAnyCase)
{
    CompressorAudioProcessor processor;
    const int count = processor.getNumPrograms();
    ASSERT_GT (count, 1);

    // Every program must be found by its index, its exact name, and its upper- and lower-case
    // forms.
    for (int i = 0; i < count; ++i)
    {
        const auto name = processor.getProgramName (i);
        for (const auto& text : { juce::String (i), name, name.toUpperCase(), name.toLowerCase() })
        {
            const auto found = morvane::render::findProgram (processor, text);
            ASSERT_TRUE (found.ok()) << text << ": " << found.error();
            EXPECT_EQ (found.value(), i) << text;
        }
    }

    struct Case
    {
        juce::String text;
        juce::String expected;
    };

    // count is one past the last index, so it and -1 are both out of range.
    for (const auto& c :
         { Case{ "Nope", "unknown program \"Nope\"" }, Case{ "Drum Bus", "unknown program \"Drum Bus\"" },
           Case{ juce::String (count), "program index \"" + juce::String (count) + "\" out of range" },
           Case{ "-1", "program index \"-1\" out of range" } })
    {
        const auto found = morvane::render::findProgram (processor, c.text);
        ASSERT_FALSE (found.ok()) << c.text;
        EXPECT_TRUE (found.error().startsWith (c.expected)) << found.error();
    }
}

TEST (ProcessorSetup, SettingsOverrideTheProgramWhateverTheirPlaceOnTheLine)
{
    CompressorAudioProcessor processor;

    RenderOptions options;
    options.program = "Bass - Tube Warm"; // sets mode Tube, threshold -26, autoGain on
    // Settings are applied after the program, whatever their order on the command line.
    options.settings = { { "threshold", "-40" }, { "mix", "25" } };

    ASSERT_TRUE (morvane::render::configureProcessor (processor, options).wasOk());
    EXPECT_EQ (processor.getCurrentProgram(),
               morvane::render::findProgram (processor, options.program).value());
    EXPECT_FLOAT_EQ (plainValue (processor, "mode"), 2.0f);        // from the program
    EXPECT_FLOAT_EQ (plainValue (processor, "autoGain"), 1.0f);    // from the program
    EXPECT_FLOAT_EQ (plainValue (processor, "threshold"), -40.0f); // overridden
    EXPECT_FLOAT_EQ (plainValue (processor, "mix"), 25.0f);
    // No sidechain path is given, so extSc keeps its off value.
    EXPECT_FLOAT_EQ (plainValue (processor, "extSc"), 0.0f);
}

TEST (ProcessorSetup, ASidechainFileSwitchesExtScOnUnlessItIsSetExplicitly)
{
    struct Case
    {
        const char* sidechain;
        std::vector<ParameterSetting> settings;
        float expectedExtSc;
    };

    // An empty path leaves extSc off and a sidechain path turns it on; an explicit setting wins in
    // both directions.
    const Case cases[] = {
        { "", {}, 0.0f },
        { "key.wav", {}, 1.0f },
        { "key.wav", { { "extSc", "off" } }, 0.0f },
        { "", { { "extSc", "on" } }, 1.0f },
    };

    for (const auto& c : cases)
    {
        // A fresh processor for each case keeps values from carrying over.
        CompressorAudioProcessor processor;
        RenderOptions options;
        options.sidechainPath = c.sidechain;
        options.settings = c.settings;

        ASSERT_TRUE (morvane::render::configureProcessor (processor, options).wasOk());
        EXPECT_FLOAT_EQ (plainValue (processor, "extSc"), c.expectedExtSc)
            << "sidechain \"" << c.sidechain << "\"";
    }
}

TEST (ProcessorSetup, AFailingSettingLeavesTheProcessorUntouched)
{
    CompressorAudioProcessor processor;
    const auto thresholdBefore = plainValue (processor, "threshold");
    const auto modeBefore = plainValue (processor, "mode");

    RenderOptions options;
    // A valid program and threshold come first and an out-of-range mix last, so nothing applied
    // before the failure may remain.
    options.program = "1";
    options.settings = { { "threshold", "-45" }, { "mix", "500" } };

    const auto result = morvane::render::configureProcessor (processor, options);
    ASSERT_TRUE (result.failed());
    // The error must name the parameter that failed.
    EXPECT_TRUE (result.getErrorMessage().contains ("\"mix\"")) << result.getErrorMessage();
    EXPECT_FLOAT_EQ (plainValue (processor, "threshold"), thresholdBefore);
    EXPECT_FLOAT_EQ (plainValue (processor, "mode"), modeBefore);
    // Program 0 is still current, so the requested program "1" was not applied either.
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

TEST (ProcessorSetup, ListNamesEveryProgramAndParameter)
{
    CompressorAudioProcessor processor;
    const auto text = morvane::render::describeProgramsAndParameters (processor);

    for (int i = 0; i < processor.getNumPrograms(); ++i)
        EXPECT_TRUE (text.contains (processor.getProgramName (i))) << processor.getProgramName (i);

    // Each id must appear as its own entry, indented two spaces and followed by a space.
    for (const auto* id : comp::ids::all)
        EXPECT_TRUE (text.contains ("  " + juce::String (id) + " ")) << id;

    // Ranges and defaults are printed in plain units, and choice parameters list their names and
    // the default's name.
    EXPECT_TRUE (text.contains ("-60 to 0 (default -18)")) << text;
    EXPECT_TRUE (text.contains ("FET, Opto, Tube, Clean (default Clean)")) << text;
}

} // namespace
