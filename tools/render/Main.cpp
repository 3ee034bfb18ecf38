#include "tools/render/OfflineRender.h"
#include "tools/render/ProcessorSetup.h"
#include "tools/render/RenderOptions.h"

#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace
{
// Set by Ctrl-C or a kill; the render loop sees it after the current block
// and stops, so the temporary file is removed instead of left behind.
std::atomic<bool> stopRequested{ false };

extern "C" void requestStop (int)
{
    stopRequested.store (true);
}

/** Progress for renders longer than this; shorter ones finish before it would help. */
constexpr double progressThresholdSeconds = 30.0;

int fail (const juce::String& message)
{
    std::cerr << "morvane-render: " << message << std::endl;
    return 1;
}

morvane::render::RenderProgress makeProgress (bool showProgress)
{
    const bool terminal = isatty (STDERR_FILENO) != 0;

    return [showProgress, terminal, lastShown = -1] (double fraction, double totalSeconds) mutable
    {
        if (showProgress && totalSeconds > progressThresholdSeconds)
        {
            // Every 10% on a log, every 1% in place on a terminal.
            const int step = terminal ? 1 : 10;
            const int percent = static_cast<int> (fraction * 100.0) / step * step;

            if (percent != lastShown)
            {
                lastShown = percent;
                if (terminal)
                    std::cerr << "\rmorvane-render: " << percent << "%" << (percent == 100 ? "\n" : "")
                              << std::flush;
                else
                    std::cerr << "morvane-render: " << percent << "%" << std::endl;
            }
        }

        return !stopRequested.load();
    };
}

/** Renders each input into the folder under its own name. One line per file:
    what it became on stdout, or why it failed on stderr. Returns the exit status. */
int renderBatch (const morvane::render::RenderOptions& options)
{
    using namespace morvane::render;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (options.outputPath);

    if (folder.existsAsFile())
        return fail ("cannot write into " + quoted (options.outputPath) + ": it is a file, not a folder");

    if (const auto created = folder.createDirectory(); created.failed())
        return fail ("cannot create folder " + quoted (options.outputPath) + ": " +
                     created.getErrorMessage());

    juce::StringArray inputs{ options.inputPath };
    inputs.addArray (options.moreInputPaths);

    int failures = 0;

    for (const auto& input : inputs)
    {
        const auto source = juce::File::getCurrentWorkingDirectory().getChildFile (input);
        const auto target = folder.getChildFile (source.getFileName());

        auto single = options;
        single.inputPath = input;
        single.moreInputPaths.clear();
        single.outputPath = target.getFullPathName();

        if (target == source)
        {
            ++failures;
            std::cerr << "morvane-render: not rendering " << quoted (input)
                      << ": its output would replace it (choose another folder)" << std::endl;
            continue;
        }

        const auto rendered = renderOffline (single, makeProgress (!options.quiet));

        if (!rendered)
        {
            ++failures;
            std::cerr << "morvane-render: " << rendered.error() << std::endl;

            if (stopRequested.load())
                break;
            continue;
        }

        const auto& report = rendered.value();
        std::cout << input << " -> " << single.outputPath << ": output peak "
                  << juce::String (report.meters.getOutputPeakDb(), 1) << " dBFS, largest gain reduction "
                  << juce::String (report.meters.getLargestGainReductionDb(), 1) << " dB";
        if (const auto note = clipNote (report); note.isNotEmpty())
            std::cout << "; " << note;
        std::cout << std::endl;
    }

    return failures == 0 ? 0 : 1;
}

} // namespace

int main (int argc, char** argv)
{
    // The processor's parameter state uses JUCE's message machinery; no window
    // or display is ever opened.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = morvane::render::parseRenderOptions (arguments);
    if (!parsed)
        return fail (parsed.error() + "; see --help");

    const auto& options = parsed.value();

    if (options.showHelp)
    {
        std::cout << morvane::render::usageText();
        return 0;
    }

    if (options.listProgramsAndParameters)
    {
        CompressorAudioProcessor processor;
        std::cout << morvane::render::describeProgramsAndParameters (processor);
        return 0;
    }

    std::signal (SIGINT, requestStop);
    std::signal (SIGTERM, requestStop);

    if (morvane::render::isBatch (options))
        return renderBatch (options);

    const auto rendered = morvane::render::renderOffline (options, makeProgress (!options.quiet));
    if (!rendered)
        return fail (rendered.error());

    std::cout << morvane::render::formatReport (rendered.value());
    return 0;
}
