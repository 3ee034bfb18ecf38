/*
 * Tests a resampling wrapper around an in-memory buffer source. It checks that a tone keeps its
 * pitch, level and phase across several rate changes, and that downsampling removes content the
 * new rate cannot hold. It also checks that the output does not depend on the read block size. Two
 * helpers support this: one builds multichannel sines, and the other drains a source block by
 * block into one buffer.
 */
#include "tools/render/ResampledSource.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using morvane::render::BufferSource;
using morvane::render::ResampledSource;

// Each channel is shifted by ch radians, so a swapped or mixed channel fails the comparison; the
// amplitude is 0.5.
juce::AudioBuffer<float> sine (double frequency, double rate, int numSamples, int numChannels = 1)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (
                ch, i,
                0.5f *
                    (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate + ch * 1.0));
    return buffer;
}

/** Reads a whole source in blocks of an awkward size, as the renderer does. */
juce::AudioBuffer<float> readAll (morvane::render::SignalSource& source, int blockSize = 333)
{
    // The total comes from getLengthInSamples, so that length must match what readNext can
    // deliver; at 48000 samples and 333 per block this makes 145 reads, the last one of 48
    // samples.
    const auto length = static_cast<int> (source.getLengthInSamples());
    juce::AudioBuffer<float> all (source.getNumChannels(), length);
    juce::AudioBuffer<float> block (source.getNumChannels(), blockSize);

    for (int done = 0; done < length; done += blockSize)
    {
        const int n = juce::jmin (blockSize, length - done);
        // Every read, including the short last one, must report success.
        EXPECT_TRUE (source.readNext (block, 0, n));
        for (int ch = 0; ch < source.getNumChannels(); ++ch)
            all.copyFrom (ch, done, block, ch, 0, n);
    }
    return all;
}

TEST (ResampledSource, KeepsATonesPitchLevelAndPhaseAcrossRates)
{
    struct Case
    {
        double from, to, frequency;
    };

    for (const auto& c : { Case{ 44100.0, 48000.0, 1000.0 }, Case{ 48000.0, 44100.0, 1000.0 },
                           Case{ 96000.0, 48000.0, 5000.0 }, Case{ 22050.0, 96000.0, 440.0 },
                           Case{ 44100.0, 48000.0, 18000.0 } })
    {
        // Input length equals the input rate in samples, so the asserted output length is the
        // target rate in samples.
        const int inputLength = static_cast<int> (c.from); // one second
        ResampledSource source (
            std::make_unique<BufferSource> (sine (c.frequency, c.from, inputLength, 2), c.from), c.to);

        ASSERT_EQ (source.getLengthInSamples(), static_cast<juce::int64> (c.to));
        ASSERT_EQ (source.getNumChannels(), 2);
        const auto out = readAll (source);

        // Away from the ends, where the kernel reaches past the signal, the
        // output must be the same tone sampled at the new rate.
        const auto ideal = sine (c.frequency, c.to, out.getNumSamples(), 2);
        // One twentieth of a second is skipped at each end, for example 2400 samples at 48 kHz.
        const int margin = static_cast<int> (c.to / 20.0);
        float worst = 0.0f;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = margin; i < out.getNumSamples() - margin; ++i)
                worst = juce::jmax (worst, std::abs (out.getSample (ch, i) - ideal.getSample (ch, i)));

        // The limit is 0.1% of the 0.5 peak; the 18 kHz case sits close to the 24 kHz limit of a
        // 48 kHz rate.
        EXPECT_LT (worst, 0.5f * 1.0e-3f) << c.from << " -> " << c.to << " Hz, tone " << c.frequency;
    }
}

TEST (ResampledSource, DownsamplingRemovesWhatTheNewRateCannotHold)
{
    // 30 kHz at 96 kHz would fold to 18 kHz at 48 kHz without a filter.
    const double from = 96000.0, to = 48000.0;
    ResampledSource source (std::make_unique<BufferSource> (sine (30000.0, from, 96000), from), to);
    const auto out = readAll (source);

    const int margin = 2400;
    const auto residual = out.getRMSLevel (0, margin, out.getNumSamples() - 2 * margin);
    // The reference is the input tone's RMS, 0.5 divided by the square root of two, so whatever
    // survives must be more than 70 dB below the input.
    EXPECT_LT (juce::Decibels::gainToDecibels (residual / (0.5f / std::sqrt (2.0f))), -70.0f);
}

TEST (ResampledSource, SameResultWhateverTheReadBlockSize)
{
    const double from = 44100.0, to = 48000.0;
    auto make = [&]
    { return ResampledSource (std::make_unique<BufferSource> (sine (300.0, from, 20000), from), to); };

    auto small = make();
    auto large = make();
    // Reading one sample at a time must give bit-identical output to reading 4096, so any state
    // carried between reads must not depend on where blocks end.
    const auto a = readAll (small, 1);
    const auto b = readAll (large, 4096);

    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
    for (int i = 0; i < a.getNumSamples(); ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << "sample " << i;
}

} // namespace
