#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstring>

namespace testsignals
{

/** Fills every channel with a sine of the given peak amplitude. */
inline void fillSine (juce::AudioBuffer<float>& buffer, double sampleRate, float frequency, float amplitude,
                      int startSample = 0)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i,
                              amplitude *
                                  static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi *
                                                                frequency * (startSample + i) / sampleRate)));
}

/** True when every sample of the buffer is finite and not subnormal. */
inline bool allFiniteAndNormal (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float s = buffer.getSample (ch, i);
            if (!std::isfinite (s) || std::fpclassify (s) == FP_SUBNORMAL)
                return false;
        }
    return true;
}

inline bool bitIdentical (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

} // namespace testsignals
