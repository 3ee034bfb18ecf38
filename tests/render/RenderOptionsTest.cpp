/*
 * Unit tests for parseRenderOptions and its helpers isBatch and isSupportedOutputExtension, run on
 * argument lists built in memory without starting any process. Each test feeds a juce::StringArray
 * to the parser and checks either the fields of the returned RenderOptions or, on failure, the
 * text of its error. The result is used through ok(), error() and value(). Every test that reads
 * value() asserts ok() first, so a failed parse ends the test before value() is touched.
 */
#include "tools/render/RenderOptions.h"

#include <gtest/gtest.h>

namespace
{
using morvane::render::parseRenderOptions;
using morvane::render::RenderOptions;

// Builds the argument list in the order given, so each test can write its command line as a brace
// list of string literals.
juce::StringArray args (std::initializer_list<const char*> list)
{
    juce::StringArray result;
    for (const auto* a : list)
        result.add (a);
    return result;
}

// Both lines carry the same values, the first with short flags and the second with long ones. The
// long form mixes the "--name value" and "--name=value" spellings, so one set of expectations
// covers all three spellings. The program name holds spaces and a dash to show that a value is
// taken whole, not split or read as a flag.
TEST (RenderOptions, ReadsEveryOptionInShortAndLongForm)
{
    for (const auto& line :
         { args ({ "-i", "in.wav", "-o", "out.flac", "-s", "key.wav", "-p", "Drum Bus - Glue", "-r", "96000",
                   "-b", "128", "-q" }),
           args ({ "--input", "in.wav", "--output=out.flac", "--sidechain", "key.wav",
                   "--program=Drum Bus - Glue", "--rate=96000", "--block", "128", "--quiet" }) })
    {
        const auto parsed = parseRenderOptions (line);
        ASSERT_TRUE (parsed.ok()) << parsed.error();
        const auto& o = parsed.value();
        EXPECT_EQ (o.inputPath, "in.wav");
        EXPECT_EQ (o.outputPath, "out.flac");
        EXPECT_EQ (o.sidechainPath, "key.wav");
        EXPECT_EQ (o.program, "Drum Bus - Glue");
        ASSERT_TRUE (o.sampleRate.has_value());
        // The rate is kept as a double inside an optional, and 96000 must come back exactly.
        EXPECT_EQ (*o.sampleRate, 96000.0);
        EXPECT_EQ (o.blockSize, 128);
        EXPECT_TRUE (o.quiet);
    }
}

// With only an output given, input, rate and settings stay unset. An empty inputPath selects the
// demo, and an absent sampleRate leaves the rate to the input.
TEST (RenderOptions, DefaultsLeaveRateToTheInputAndUseTheDemoWithoutOne)
{
    const auto parsed = parseRenderOptions (args ({ "-o", "out.wav" }));
    ASSERT_TRUE (parsed.ok()) << parsed.error();
    EXPECT_TRUE (parsed.value().inputPath.isEmpty());
    EXPECT_FALSE (parsed.value().sampleRate.has_value());
    EXPECT_EQ (parsed.value().blockSize, RenderOptions::defaultBlockSize);
    EXPECT_TRUE (parsed.value().settings.empty());
}

TEST (RenderOptions, SplitsSettingsFromThePositionalInputAndKeepsTheirOrder)
{
    // A bare word holding '=' becomes a setting with an id and a text. A bare word without '=' is
    // the positional input, wherever it stands relative to -o. Repeated ids are not merged: both
    // threshold entries are kept, in command-line order.
    const auto parsed = parseRenderOptions (
        args ({ "threshold=-30", "take 1.wav", "mode=Tube", "-o", "o.aiff", "threshold=-20" }));
    ASSERT_TRUE (parsed.ok()) << parsed.error();
    const auto& o = parsed.value();
    EXPECT_EQ (o.inputPath, "take 1.wav");
    ASSERT_EQ (o.settings.size(), 3u);
    EXPECT_EQ (o.settings[0].id, "threshold");
    EXPECT_EQ (o.settings[0].text, "-30");
    EXPECT_EQ (o.settings[1].id, "mode");
    EXPECT_EQ (o.settings[1].text, "Tube");
    EXPECT_EQ (o.settings[2].text, "-20");
}

// The first input lands in inputPath and the rest in moreInputPaths, so the test joins them before
// comparing. A batch is either more than one input, given bare or by repeated -i, or an output
// ending in a slash, even with a single input. Settings such as mix=50 placed between inputs are
// not counted as inputs.
TEST (RenderOptions, SeveralInputsOrAFolderOutputMakeABatch)
{
    struct Case
    {
        juce::StringArray arguments;
        juce::StringArray inputs;
        bool batch;
    };

    const Case cases[] = {
        { args ({ "a.wav", "-o", "out.wav" }), { "a.wav" }, false },
        { args ({ "-o", "out", "a.wav", "b.flac", "mix=50", "c.aiff" }),
          { "a.wav", "b.flac", "c.aiff" },
          true },
        { args ({ "-i", "a.wav", "-i", "b.wav", "-o", "out" }), { "a.wav", "b.wav" }, true },
        { args ({ "a.wav", "-o", "out/" }), { "a.wav" }, true },
    };

    for (const auto& c : cases)
    {
        const auto parsed = parseRenderOptions (c.arguments);
        const auto line = c.arguments.joinIntoString (" ");
        ASSERT_TRUE (parsed.ok()) << line << ": " << parsed.error();
        juce::StringArray inputs{ parsed.value().inputPath };
        inputs.addArray (parsed.value().moreInputPaths);
        EXPECT_EQ (inputs, c.inputs) << line;
        EXPECT_EQ (morvane::render::isBatch (parsed.value()), c.batch) << line;
    }
}

// Without --bits the format is 24-bit integer. The values 16, 24 and 32f are accepted, and the
// trailing f is matched in either case.
TEST (RenderOptions, BitsChooseTheSampleFormat)
{
    using morvane::render::SampleFormat;

    struct Case
    {
        juce::StringArray arguments;
        SampleFormat format;
    };

    for (const auto& c : { Case{ args ({ "-o", "o.wav" }), SampleFormat::int24 },
                           Case{ args ({ "-o", "o.wav", "--bits", "16" }), SampleFormat::int16 },
                           Case{ args ({ "-o", "o.flac", "--bits=24" }), SampleFormat::int24 },
                           Case{ args ({ "-o", "o.aiff", "--bits", "32f" }), SampleFormat::float32 },
                           Case{ args ({ "-o", "o.wav", "--bits", "32F" }), SampleFormat::float32 } })
    {
        const auto parsed = parseRenderOptions (c.arguments);
        ASSERT_TRUE (parsed.ok()) << c.arguments.joinIntoString (" ") << ": " << parsed.error();
        EXPECT_EQ (parsed.value().sampleFormat, c.format) << c.arguments.joinIntoString (" ");
    }
}

// Everything after "--" is an input, even a word that starts with a dash or holds '='. The mix=25
// before it stays a setting, hence exactly one setting each time.
TEST (RenderOptions, AfterDoubleDashEverythingIsAFileName)
{
    for (const auto* name : { "-odd name.wav", "mix=50.wav" })
    {
        const auto parsed = parseRenderOptions (args ({ "mix=25", "-o", "out.wav", "--", name }));
        ASSERT_TRUE (parsed.ok()) << parsed.error();
        EXPECT_EQ (parsed.value().inputPath, name);
        EXPECT_EQ (parsed.value().settings.size(), 1u) << name;
    }
}

// A lone help or list flag parses without any output path. The check accepts either field being
// set because help and list flags share one loop.
TEST (RenderOptions, HelpAndListNeedNoOutput)
{
    for (const auto* flag : { "-h", "--help", "-l", "--list" })
    {
        const auto parsed = parseRenderOptions (args ({ flag }));
        ASSERT_TRUE (parsed.ok()) << flag << ": " << parsed.error();
        EXPECT_TRUE (parsed.value().showHelp || parsed.value().listProgramsAndParameters) << flag;
    }
}

// Only the last extension counts, and only wav, aif, aiff and flac pass, in any case. A path with
// no extension fails, and a dot in a folder name is ignored.
TEST (RenderOptions, OutputExtensionsAreCheckedWithoutRegardToCase)
{
    struct Case
    {
        const char* path;
        bool supported;
    };

    for (const auto& c : { Case{ "a.wav", true }, Case{ "a.WAV", true }, Case{ "a.aif", true },
                           Case{ "a.aiff", true }, Case{ "dir.x/a.flac", true }, Case{ "a.mp3", false },
                           Case{ "a", false }, Case{ "a.wav.txt", false } })
        EXPECT_EQ (morvane::render::isSupportedOutputExtension (c.path), c.supported) << c.path;
}

// Messages are matched only as a prefix, so the parser may add detail after one, but each must
// stay on a single line. An unknown option written with '=' is named without its value, and a flag
// that takes no value refuses one. Rates of 1000 and 500000 fail, as do block sizes of 0, 64.5 and
// 100000. A program name of spaces counts as empty, --bits 32 must be written 32f, and FLAC
// refuses float output.
TEST (RenderOptions, BadCommandLinesGiveOneMessageNamingTheCulprit)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* expected;
    };

    const Case cases[] = {
        { args ({ "--frobnicate", "-o", "o.wav" }), "unknown option \"--frobnicate\"" },
        { args ({ "-x", "-o", "o.wav" }), "unknown option \"-x\"" },
        { args ({ "--loud=yes", "-o", "o.wav" }), "unknown option \"--loud\"" },
        { args ({ "-o" }), "option \"-o\" needs a value" },
        { args ({ "-o", "o.wav", "-p" }), "option \"-p\" needs a value" },
        { args ({ "-o", "o.wav", "--quiet=1" }), "option \"--quiet\" takes no value" },
        { args ({ "in.wav" }), "no output file given" },
        { args ({ "-o", "out.mp3" }), "unsupported output format for \"out.mp3\"" },
        { args ({ "-o", "o.wav", "-r", "fast" }), "invalid sample rate \"fast\"" },
        { args ({ "-o", "o.wav", "-r", "1000" }), "invalid sample rate \"1000\"" },
        { args ({ "-o", "o.wav", "-r", "500000" }), "invalid sample rate \"500000\"" },
        { args ({ "-o", "o.wav", "-r", "48000Hz" }), "invalid sample rate \"48000Hz\"" },
        { args ({ "-o", "o.wav", "-b", "0" }), "invalid block size \"0\"" },
        { args ({ "-o", "o.wav", "-b", "64.5" }), "invalid block size \"64.5\"" },
        { args ({ "-o", "o.wav", "-b", "100000" }), "invalid block size \"100000\"" },
        { args ({ "-o", "o.wav", "-p", "  " }), "empty program name" },
        { args ({ "-o", "o.wav", "threshold=" }), "parameter \"threshold\" needs a value" },
        { args ({ "a.wav", "a.wav", "-o", "out" }), "input \"a.wav\" given twice" },
        { args ({ "a.wav", "b.wav" }), "no output folder given" },
        { args ({ "-o", "out/" }), "no input files to render into folder \"out/\"" },
        { args ({ "-o", "a.wav", "-o", "b.wav" }), "more than one output file" },
        { args ({ "-o", "o.wav", "--bits", "32" }), "invalid sample format \"32\" for --bits" },
        { args ({ "-o", "o.wav", "--bits=8" }), "invalid sample format \"8\" for --bits" },
        { args ({ "-o", "o.flac", "--bits", "32f" }), "FLAC holds integer samples only" },
    };

    for (const auto& c : cases)
    {
        const auto parsed = parseRenderOptions (c.arguments);
        const auto line = c.arguments.joinIntoString (" ");
        ASSERT_FALSE (parsed.ok()) << line;
        EXPECT_TRUE (parsed.error().startsWith (c.expected)) << line << "\n  got: " << parsed.error();
        EXPECT_FALSE (parsed.error().containsChar ('\n')) << line;
    }
}

} // namespace
