#include "tools/render/DemoSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

TEST (DemoSignal, IsTheSameEveryTimeAtAGivenRate)
{
    const auto a = morvane::render::makeDemoSignal (48000.0);
    const auto b = morvane::render::makeDemoSignal (48000.0);

    ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        ASSERT_EQ (0, std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch),
                                   sizeof (float) * (size_t) a.getNumSamples()))
            << "channel " << ch;
}

TEST (DemoSignal, LastsFourSecondsInStereoAtAnyRateWithTheHeadroomOfAMixBus)
{
    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        const auto demo = morvane::render::makeDemoSignal (rate);
        EXPECT_EQ (demo.getNumChannels(), 2);
        EXPECT_EQ (demo.getNumSamples(), juce::roundToInt (morvane::render::demoSignalSeconds * rate));
        EXPECT_NEAR (juce::Decibels::gainToDecibels (demo.getMagnitude (0, demo.getNumSamples())),
                     morvane::render::demoPeakDb, 0.01f)
            << rate;

        // Loud enough to work the compressor: an RMS within a few dB of the
        // -18 dBFS line-up level, not a quiet sketch.
        double energy = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < demo.getNumSamples(); ++i)
                energy += (double) demo.getSample (ch, i) * demo.getSample (ch, i);
        const auto rmsDb = 10.0 * std::log10 (energy / (2.0 * demo.getNumSamples()));
        EXPECT_GT (rmsDb, -24.0) << rate;
        EXPECT_LT (rmsDb, -14.0) << rate;
    }
}

TEST (DemoSignal, HasDrumTransientsAndSpreadForTheCompressorToWorkOn)
{
    const double rate = 48000.0;
    const auto demo = morvane::render::makeDemoSignal (rate);

    // Loud beats and quiet gaps: the peak of each 10 ms window swings widely
    // over the loop, unlike a steady tone that a compressor would just turn down.
    const int window = static_cast<int> (rate * 0.01);
    float loudest = 0.0f, quietest = 1.0f;
    for (int start = 0; start + window <= demo.getNumSamples(); start += window)
    {
        const auto peak = demo.getMagnitude (0, start, window);
        loudest = juce::jmax (loudest, peak);
        quietest = juce::jmin (quietest, peak);
    }
    EXPECT_GT (juce::Decibels::gainToDecibels (loudest) - juce::Decibels::gainToDecibels (quietest), 12.0f);

    // The two channels differ (noise drawn per channel, hats off centre).
    juce::AudioBuffer<float> side (1, demo.getNumSamples());
    side.copyFrom (0, 0, demo, 0, 0, demo.getNumSamples());
    side.addFrom (0, 0, demo, 1, 0, demo.getNumSamples(), -1.0f);
    EXPECT_GT (side.getRMSLevel (0, 0, side.getNumSamples()), 0.01f);
}

} // namespace
