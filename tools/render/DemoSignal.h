#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace morvane::render
{

/** The built-in test signal rendered when no input file is given, so the
    renderer shows the compressor at work on a fresh machine.

    Two bars of a small mix at 120 BPM (4 seconds, stereo): kick, snare,
    closed and open hats, a bass line and a wide pad, with the snare and hats
    spread a little across the field. Noise comes from a fixed seed, so the same
    rate always gives the same samples. The loop peaks at demoPeakDb, with the
    headroom of a mix bus. */
juce::AudioBuffer<float> makeDemoSignal (double sampleRate);

/** The demo's peak level in dBFS. */
inline constexpr float demoPeakDb = -8.0f;

/** The demo's length in seconds, independent of the sample rate. */
inline constexpr double demoSignalSeconds = 4.0;

} // namespace morvane::render
