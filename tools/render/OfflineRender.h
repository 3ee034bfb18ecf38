#pragma once

#include "tools/render/MeterSummary.h"
#include "tools/render/Outcome.h"
#include "tools/render/RenderOptions.h"

#include <functional>

namespace morvane::render
{

/** What a finished render did, for the closing summary. */
struct RenderReport
{
    MeterSummary meters;
    juce::String inputDescription; // the input path, or "demo signal"
    juce::String outputPath;
    juce::String programName; // empty when no program was chosen
    double sampleRate = 0.0;
    double inputFileRate = 0.0; // the input's own rate; differs from sampleRate when resampled
    int numChannels = 0;
    int sidechainChannels = 0; // 0 without a sidechain file
    int blockSize = 0;
    int numBlocks = 0;
    SampleFormat sampleFormat = SampleFormat::int24;
};

/** Called after each block with the share of the render done so far and the
    render's whole length in seconds; return false to stop (the render then
    fails and leaves no output). */
using RenderProgress = std::function<bool (double fractionDone, double totalSeconds)>;

/** Runs the processor over the input exactly as a host would: bus layout
    (mono or stereo main bus as the input has, the sidechain bus enabled only
    for a sidechain file), non-realtime mode, prepareToPlay, then processBlock
    in blocks of the chosen size, the last one shorter when the length asks
    for it. The output is written to a temporary file beside the target and
    renamed over it only when complete; on any failure the temporary file is
    removed and the target is left as it was. */
Outcome<RenderReport> renderOffline (const RenderOptions& options, const RenderProgress& progress = {});

/** The closing summary: what was rendered, peak and RMS in and out, and the
    largest gain reduction. */
juce::String formatReport (const RenderReport& report);

/** When the output went over full scale: how much, whether the file clipped
    it, and how to keep it whole. Empty otherwise. */
juce::String clipNote (const RenderReport& report);

} // namespace morvane::render
