#pragma once

#include "tools/render/Outcome.h"
#include "tools/render/RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace morvane::render
{

/** The sample format's name as the summary shows it: "16-bit", "24-bit",
    "32-bit float". */
juce::String describeSampleFormat (SampleFormat format);

/** Why the file's format cannot hold this sample format (FLAC holds integer
    samples only), or an empty string when it can. */
juce::String checkSampleFormatFor (const juce::String& outputPath, SampleFormat format);

/** A writer for the output file: WAV, AIFF or FLAC as the file's extension
    names, in the sample format asked for. 32-bit float goes to WAV as IEEE
    float and to AIFF as AIFF-C 'fl32', which JUCE's own AIFF writer cannot
    write. On success the writer owns the stream; on failure the stream is
    left to the caller. */
Outcome<std::unique_ptr<juce::AudioFormatWriter>> createOutputWriter (const juce::File& target,
                                                                      juce::OutputStream* stream,
                                                                      double sampleRate, int numChannels,
                                                                      SampleFormat format);

} // namespace morvane::render
