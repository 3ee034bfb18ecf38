// What a strict host validator does to a plug-in: many rates and block sizes,
// blocks longer than announced, automation in small sub-blocks, random
// values, repeated preparation, state round trips and parameter changes from
// another thread while audio runs.

#include "plugin/PluginProcessor.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Moves every parameter the processor reports to a random normalised value through the
// host-notifying setter, so listeners see each change as they would under automation.
void randomiseParameters (CompressorAudioProcessor& processor, juce::Random& random)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
}

// Writes independent uniform noise in [-amplitude, amplitude) to every sample of every channel; an
// amplitude above 1 gives input beyond full scale.
void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float amplitude)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
}
} // namespace

TEST (HostRobustness, RatesAndBlockSizesWithRandomValuesStayFinite)
{
    juce::Random random (1234);

    // Every pair of the three rates and five block sizes gets its own fresh processor, 15
    // instances in all, while one seeded generator runs through all of them so the whole sequence
    // repeats exactly.
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int blockSize : { 64, 128, 256, 512, 1024 })
        {
            CompressorAudioProcessor processor;
            processor.prepareToPlay (rate, blockSize);
            juce::MidiBuffer midi;

            // Each round draws new parameter values before its block, so each block runs under a
            // different setting.
            for (int round = 0; round < 6; ++round)
            {
                randomiseParameters (processor, random);
                // One block longer than prepared in every run.
                const int length = round == 3 ? blockSize * 3 + 17 : blockSize;
                // Round 3 uses three prepared blocks plus 17 samples, e.g. 3 * 64 + 17 = 209
                // samples when 64 was prepared.
                juce::AudioBuffer<float> buffer (2, length);
                // Round 2 feeds noise peaking near 8, far past full scale, so any gain or
                // saturating stage is driven hard.
                fillNoise (buffer, random, round == 2 ? 8.0f : 0.9f);
                processor.processBlock (buffer, midi);
                // The check runs after each block rather than once per processor, so the message
                // points at the first rate, block size and round that produced a non-finite or
                // subnormal sample.
                ASSERT_TRUE (testsignals::allFiniteAndNormal (buffer))
                    << rate << " Hz, block " << blockSize << ", round " << round;
            }
        }
}

TEST (HostRobustness, AutomationInSmallSubBlocksStaysFinite)
{
    CompressorAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::Random random (99);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);

    for (int block = 0; block < 50; ++block)
    {
        fillNoise (buffer, random, 0.7f);
        // Cuts each 512-sample block into 32 sub-blocks of 16 samples and changes one parameter
        // before each.
        for (int start = 0; start < 512; start += 16)
        {
            // The index is drawn from 0 to 17, so only the first 18 parameters are automated.
            auto* parameter = processor.getParameters()[random.nextInt (18)];
            parameter->setValueNotifyingHost (random.nextFloat());
            // The view aliases the buffer's channel memory from start for 16 samples; processing
            // it writes straight into buffer, so the full block can be checked afterwards.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, start, 16);
            processor.processBlock (view, midi);
        }
        ASSERT_TRUE (testsignals::allFiniteAndNormal (buffer)) << "block " << block;
    }
}

TEST (HostRobustness, RepeatedPrepareWithoutReleaseAndQuietTailsGiveNoSubnormals)
{
    CompressorAudioProcessor processor;
    juce::Random random (7);
    juce::MidiBuffer midi;

    for (int round = 0; round < 4; ++round)
    {
        // Rates alternate between 44100 and 96000 while the prepared size doubles, 256, 512, 1024,
        // 2048; the 256-sample buffer falls short of the announced size from round 1 on.
        processor.prepareToPlay (round % 2 == 0 ? 44100.0 : 96000.0, 256 << round);
        randomiseParameters (processor, random);

        juce::AudioBuffer<float> buffer (2, 256);
        fillNoise (buffer, random, 0.5f);
        processor.processBlock (buffer, midi);

        // Long decaying silence is where subnormals appear in filters.
        for (int block = 0; block < 200; ++block)
        {
            // 1e-30 is still a normal float, so any subnormal the check finds comes from the
            // processor's own state, not from the input.
            fillNoise (buffer, random, 1.0e-30f);
            processor.processBlock (buffer, midi);
            ASSERT_TRUE (testsignals::allFiniteAndNormal (buffer)) << "round " << round << " block " << block;
        }
    }
}

TEST (HostRobustness, StateSavedRestoredAndSavedAgainIsIdenticalForRandomValues)
{
    juce::Random random (42);
    for (int round = 0; round < 20; ++round)
    {
        CompressorAudioProcessor source;
        randomiseParameters (source, random);
        // Rounds 0, 3, 6, ..., 18 also load program round % 8, that is 0, 3, 6, 1, 4, 7, 2, so
        // program values as well as random ones go through the chunk.
        if (round % 3 == 0)
            source.setCurrentProgram (round % 8);
        juce::MemoryBlock first;
        source.getStateInformation (first);

        CompressorAudioProcessor fresh;
        // Restoring into a new instance and saving again must give the same bytes as the first
        // save.
        fresh.setStateInformation (first.getData(), (int) first.getSize());
        juce::MemoryBlock second;
        fresh.getStateInformation (second);
        ASSERT_EQ (first, second) << "round " << round;

        for (int i = 0; i < 18; ++i)
            EXPECT_EQ (source.getParameters()[i]->getValue(), fresh.getParameters()[i]->getValue());
    }
}

TEST (HostRobustness, ParametersChangedFromAnotherThreadWhileAudioRuns)
{
    CompressorAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    std::atomic<bool> running{ true };

    // Changes random parameters from a second thread until running drops, while the audio loop
    // below processes at the same time.
    std::thread automation (
        [&]
        {
            juce::Random random (5);
            while (running.load())
                processor.getParameters()[random.nextInt (18)]->setValueNotifyingHost (random.nextFloat());
        });

    juce::Random random (6);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 256);
    bool allFinite = true;
    // Stops at the first bad block; the flag is checked only after the automation thread has been
    // stopped.
    for (int block = 0; block < 2000 && allFinite; ++block)
    {
        fillNoise (buffer, random, 0.8f);
        processor.processBlock (buffer, midi);
        allFinite = testsignals::allFiniteAndNormal (buffer);
    }

    // The thread must be told to stop and joined before the test returns: destroying a joinable
    // std::thread terminates the program, and the lambda refers to processor.
    running = false;
    automation.join();
    EXPECT_TRUE (allFinite);
}
