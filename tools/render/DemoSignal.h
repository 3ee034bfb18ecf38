#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace morvane::render
{

/** The built-in test signal rendered when no input file is given, so the
    renderer shows the compressor at work on a fresh machine.

    Two bars of a drum-and-bass loop at 120 BPM (4 seconds, stereo): kick,
    snare, closed and open hats and a bass line, with the snare and hats spread
    a little across the field. Noise comes from a fixed seed, so the same rate
    always gives the same samples. The loop is normalised to a -1 dBFS peak. */
juce::AudioBuffer<float> makeDemoSignal (double sampleRate);

/** The demo's length in seconds, independent of the sample rate. */
inline constexpr double demoSignalSeconds = 4.0;

} // namespace morvane::render
