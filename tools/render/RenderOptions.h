#pragma once

#include "tools/render/Outcome.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace morvane::render
{

/** One id=value pair from the command line, kept as text until it is checked
    against the processor's own parameter (see ParameterAssignment.h). */
struct ParameterSetting
{
    juce::String id;
    juce::String text;
};

/** How the output file stores its samples. */
enum class SampleFormat
{
    int16,
    int24,
    float32
};

/** Everything the command line asks for, as plain data. Parsing only checks
    syntax and the things that need no processor or file system (numbers,
    known options, output extension); the renderer checks the rest. */
struct RenderOptions
{
    /** Empty when the built-in demo signal should be rendered. */
    juce::String inputPath;
    /** Further input files: more than one input makes a batch, each file
        rendered under its own name into the folder that outputPath names. */
    juce::StringArray moreInputPaths;
    juce::String sidechainPath;
    juce::String outputPath;

    /** A factory program name or index, empty for the processor's defaults. */
    juce::String program;

    /** In command-line order; a later setting of the same id wins. */
    std::vector<ParameterSetting> settings;

    /** The render rate. Unset: an input file keeps its own rate, the demo runs
        at defaultSampleRate. */
    std::optional<double> sampleRate;
    int blockSize = defaultBlockSize;
    SampleFormat sampleFormat = SampleFormat::int24;

    bool showHelp = false;
    bool listProgramsAndParameters = false;
    bool quiet = false;

    static constexpr int defaultBlockSize = 512;
    static constexpr double defaultSampleRate = 48000.0;
    static constexpr double minSampleRate = 8000.0;
    static constexpr double maxSampleRate = 384000.0;
    static constexpr int maxBlockSize = 65536;
};

/** Parses the arguments that follow the program name. Errors come back as one
    line naming the offending argument, without the program-name prefix. */
Outcome<RenderOptions> parseRenderOptions (const juce::StringArray& arguments);

/** The --help text. */
juce::String usageText();

/** True for a batch: several inputs, or an output path that ends in "/".
    Each input is then rendered into that folder under its own file name. */
bool isBatch (const RenderOptions& options);

/** True when the path ends in one of the extensions the renderer can write. */
bool isSupportedOutputExtension (const juce::String& path);

} // namespace morvane::render
