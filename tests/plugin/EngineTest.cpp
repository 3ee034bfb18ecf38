/*
 * Checks the engine's behaviour at its edges through short sequences of process calls: mix at zero
 * returning the input bit for bit, non-finite samples turned into zeros, the bypass fade length,
 * long host blocks split into prepared sub-blocks, meter values for silence, empty blocks and a
 * known sine, sidechain keying and its high-pass, stereo link, feedback detection and the fallback
 * rate. Each test builds its own engine and calls prepare before process. Results are compared
 * with copies of the input taken before processing, often with bitIdentical rather than a
 * tolerance.
 */
#include "plugin/CompressorEngine.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

using namespace comp;
using testsignals::bitIdentical;

namespace
{
constexpr double rate = 48000.0;

// Builds a channels-by-samples buffer filled by testsignals::fillSine at the file-wide 48 kHz
// rate; the frequency defaults to 220 Hz.
juce::AudioBuffer<float> sine (int channels, int samples, float amplitude, float frequency = 220.0f)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    testsignals::fillSine (buffer, rate, frequency, amplitude);
    return buffer;
}

// FET settings with 12 dB of input gain, used where a test needs clear reduction, such as more
// than 1 dB of metered reduction on a 0.9 sine.
EngineParams heavyFet()
{
    EngineParams p;
    p.mode = mode::fet;
    p.input = 12.0f;
    p.fetRatio = 3;
    return p;
}
} // namespace

TEST (Engine, MixZeroReturnsTheInputBitForBitWhateverTheGains)
{
    // A fresh engine per character, so no ramp or detector state carries from one mode to the
    // next.
    for (int m : { mode::fet, mode::opto, mode::tube, mode::clean })
    {
        CompressorEngine engine;
        engine.prepare (rate, 256);

        EngineParams p;
        p.mode = m;
        p.mix = 0.0f;
        p.input = 18.0f;
        p.output = 12.0f;
        p.autoGain = true;
        // Input +18 dB, output +12 dB, auto gain and a -50 dB threshold would change the output
        // heavily if any of the wet path leaked through at mix 0.
        p.threshold = -50.0f;

        // Several blocks so the mix ramp from its start value of 1 is over.
        for (int block = 0; block < 8; ++block)
        {
            auto input = sine (2, 256, 0.7f, 331.0f + 50.0f * block);
            auto buffer = input;
            engine.process (buffer, nullptr, p);

            // Only blocks 4 to 7 are checked, which leaves 4 × 256 = 1024 samples for the ramp to
            // finish.
            if (block < 4)
                continue;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE (bitIdentical (buffer.getSample (ch, i), input.getSample (ch, i)))
                        << "mode " << m << " block " << block << " ch " << ch << " sample " << i;
        }
    }
}

TEST (Engine, NonFiniteSamplesBecomeSilenceAndEverythingElseStaysFinite)
{
    // Each bad value is placed at sample 100 on the left and sample 300 on the right, so both
    // channels and two positions are covered.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };

    for (int m : { mode::fet, mode::opto, mode::tube, mode::clean })
        for (float value : bad)
        {
            // A new engine for every value, so detector state from an earlier bad sample cannot
            // colour the next run.
            CompressorEngine engine;
            engine.prepare (rate, 512);
            EngineParams p;
            p.mode = m;
            auto buffer = sine (2, 512, 0.5f);
            buffer.setSample (0, 100, value);
            buffer.setSample (1, 300, value);
            engine.process (buffer, nullptr, p);

            EXPECT_EQ (buffer.getSample (0, 100), 0.0f) << "mode " << m;
            EXPECT_EQ (buffer.getSample (1, 300), 0.0f) << "mode " << m;
            // Besides the two zeroed samples, no other sample may turn non-finite, and the meters
            // must stay finite as well.
            EXPECT_TRUE (testsignals::allFiniteAndNormal (buffer)) << "mode " << m;
            EXPECT_TRUE (std::isfinite (engine.meters.inputPeakDb.load()));
            EXPECT_TRUE (std::isfinite (engine.meters.outputRmsDb.load()));
        }
}

TEST (Engine, BypassFadesToTheUntouchedInputOverTenMilliseconds)
{
    constexpr double sr = 44100.0;
    CompressorEngine engine;
    engine.prepare (sr, 2048);

    EngineParams p = heavyFet();
    p.output = -12.0f;

    juce::AudioBuffer<float> input (2, 2048);
    testsignals::fillSine (input, sr, 440.0f, 0.5f);
    // The warm-up block runs heavy FET with -12 dB output, so the processed signal differs clearly
    // from the input and the fade out of it can be seen.
    auto warmUp = input;
    engine.process (warmUp, nullptr, p);

    p.bypass = true;
    juce::AudioBuffer<float> next (2, 2048);
    testsignals::fillSine (next, sr, 440.0f, 0.5f, 2048);
    auto buffer = next;
    engine.process (buffer, nullptr, p);

    // Still fading at sample 439 (wet 1/441 left after 440 steps) ...
    int lastDifferent = -1;
    for (int i = 0; i < 2048; ++i)
        if (!bitIdentical (buffer.getSample (0, i), next.getSample (0, i)))
            lastDifferent = i;

    // At 44.1 kHz, 10 ms is 441 samples, so the last altered sample must fall between 430 and 440.
    EXPECT_GE (lastDifferent, 430);
    // ... and the untouched input from sample 440 on (the 441st step reaches 0).
    EXPECT_LT (lastDifferent, 441);
}

TEST (Engine, LongBlocksAreSplitIntoPreparedSubBlocks)
{
    // Clean with automatic release refreshes its program-dependent release per
    // sub-block, so a different split would give different samples.
    EngineParams p;
    p.mode = mode::clean;
    p.autoRelease = true;
    p.threshold = -40.0f;
    p.ratio = 8.0f;

    auto input = sine (2, 4096, 0.8f, 97.0f);
    // A spike on the right channel at sample 4000 lies in the last 512-sample sub-block (3584 to
    // 4095) and drives the peak meter checked at the end.
    input.setSample (1, 4000, 0.999f);

    // One 4096-sample call on an engine prepared for 512 must match eight separate 512-sample
    // calls bit for bit.
    CompressorEngine whole;
    whole.prepare (rate, 512);
    auto wholeBuffer = input;
    whole.process (wholeBuffer, nullptr, p);

    CompressorEngine pieces;
    pieces.prepare (rate, 512);
    auto pieceBuffer = input;
    for (int start = 0; start < 4096; start += 512)
    {
        juce::AudioBuffer<float> view (pieceBuffer.getArrayOfWritePointers(), 2, start, 512);
        pieces.process (view, nullptr, p);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
            ASSERT_TRUE (bitIdentical (wholeBuffer.getSample (ch, i), pieceBuffer.getSample (ch, i)))
                << "ch " << ch << " sample " << i;

    // Prepared for 4096, the same call runs as a single sub-block; it must differ from the split
    // run, which shows that the split changes the result.
    CompressorEngine oneSubBlock;
    oneSubBlock.prepare (rate, 4096);
    auto single = input;
    oneSubBlock.process (single, nullptr, p);
    bool anyDifferent = false;
    for (int i = 0; i < 4096; ++i)
        anyDifferent |= !bitIdentical (single.getSample (0, i), wholeBuffer.getSample (0, i));
    EXPECT_TRUE (anyDifferent) << "release was not refreshed per sub-block";

    // The meter record covers the whole call, including the peak in the last sub-block.
    EXPECT_NEAR (whole.meters.inputPeakDb.load(), 20.0f * std::log10 (0.999f), 1.0e-4f);
}

TEST (Engine, SilenceReadsAsTheFloorAndZeroLengthBlocksResetTheMeters)
{
    CompressorEngine engine;
    engine.prepare (rate, 512);
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    // Default parameters on digital silence: both level meters sit at the -100 dB floor and the
    // reduction at 0.
    engine.process (silence, nullptr, {});
    EXPECT_EQ (engine.meters.inputPeakDb.load(), -100.0f);
    EXPECT_EQ (engine.meters.inputRmsDb.load(), -100.0f);
    EXPECT_EQ (engine.meters.outputPeakDb.load(), -100.0f);
    EXPECT_EQ (engine.meters.outputRmsDb.load(), -100.0f);
    EXPECT_EQ (engine.meters.gainReductionDb.load(), 0.0f);

    auto loud = sine (2, 512, 0.9f);
    engine.process (loud, nullptr, heavyFet());
    EXPECT_GT (engine.meters.gainReductionDb.load(), 1.0f);

    // A zero-length call after a reducing block must put the meters back to the floor and the
    // reduction to 0.
    juce::AudioBuffer<float> empty (2, 0);
    engine.process (empty, nullptr, heavyFet());
    EXPECT_EQ (engine.meters.inputPeakDb.load(), -100.0f);
    EXPECT_EQ (engine.meters.gainReductionDb.load(), 0.0f);
}

TEST (Engine, MetersReportPeakRmsAndLargestReduction)
{
    CompressorEngine engine;
    engine.prepare (rate, 4800);
    // 4800 samples at 48 kHz hold exactly ten periods of 100 Hz, so RMS is peak/√2: 0.5 reads
    // about -6.02 dB peak and -9.03 dB RMS.
    auto buffer = sine (2, 4800, 0.5f, 100.0f); // whole periods
    engine.process (buffer, nullptr, EngineParams{});

    EXPECT_NEAR (engine.meters.inputPeakDb.load(), 20.0f * std::log10 (0.5f), 1.0e-3f);
    EXPECT_NEAR (engine.meters.inputRmsDb.load(), 20.0f * std::log10 (0.5f / std::sqrt (2.0f)), 1.0e-2f);
    EXPECT_GT (engine.meters.gainReductionDb.load(), 0.0f); // 0.5 peak is over -18 dB
}

TEST (Engine, ExternalSidechainDrivesTheDetectorOnlyWhenSwitchedOn)
{
    EngineParams p;
    p.mode = mode::clean;
    p.threshold = -30.0f;
    p.ratio = 10.0f;

    // A 0.01 sine is -40 dB, below the -30 dB threshold, so only the 0.9 sidechain can cause
    // reduction.
    auto quiet = sine (2, 1024, 0.01f);
    auto loudSidechain = sine (2, 1024, 0.9f, 60.0f);

    auto run = [&] (bool extSc, const juce::AudioBuffer<float>* sidechain)
    {
        CompressorEngine engine;
        engine.prepare (rate, 1024);
        auto params = p;
        params.extSc = extSc;
        auto buffer = quiet;
        engine.process (buffer, sidechain, params);
        return std::make_pair (buffer, engine.meters.gainReductionDb.load());
    };

    // Three runs: no sidechain, a sidechain present but switched off (which must match the first
    // run exactly), and a sidechain switched on.
    const auto [internal, internalGr] = run (false, nullptr);
    const auto [ignored, ignoredGr] = run (false, &loudSidechain);
    const auto [keyed, keyedGr] = run (true, &loudSidechain);

    EXPECT_EQ (internalGr, 0.0f);
    EXPECT_EQ (ignoredGr, 0.0f);
    EXPECT_GT (keyedGr, 10.0f);
    for (int i = 0; i < 1024; ++i)
        ASSERT_TRUE (bitIdentical (internal.getSample (0, i), ignored.getSample (0, i)));

    // A sidechain shorter than the block is ignored where it does not reach.
    juce::AudioBuffer<float> shortSidechain (2, 512);
    testsignals::fillSine (shortSidechain, rate, 60.0f, 0.9f);
    const auto [partial, partialGr] = run (true, &shortSidechain);
    EXPECT_EQ (partialGr, 0.0f); // one sub-block of 1024 that the sidechain does not cover
}

TEST (Engine, MonoSidechainKeysBothChannels)
{
    EngineParams p;
    p.mode = mode::clean;
    p.threshold = -30.0f;
    p.ratio = 10.0f;
    p.extSc = true;
    p.link = 0.0f; // each channel by its own detector

    // A single sidechain channel must feed both detectors even with link 0, where each channel is
    // detected on its own.
    juce::AudioBuffer<float> mono (1, 1024);
    testsignals::fillSine (mono, rate, 60.0f, 0.9f);

    CompressorEngine engine;
    engine.prepare (rate, 1024);
    auto buffer = sine (2, 1024, 0.1f);
    const auto input = buffer;
    engine.process (buffer, &mono, p);

    // The 1e-6 term keeps the check meaningful where the input sine is near a zero crossing.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_LT (std::abs (buffer.getSample (ch, 1000)),
                   0.5f * std::abs (input.getSample (ch, 1000)) + 1.0e-6f)
            << "channel " << ch << " was not keyed";
}

TEST (Engine, SidechainFilterRunsOnlyAboveTwentyOneHertz)
{
    // Listening to the detector of a Clean (feed-forward) compressor fed with DC
    // shows whether the high-pass ran: DC passes unfiltered, a high-pass decays it.
    auto listen = [] (float cutoff)
    {
        CompressorEngine engine;
        engine.prepare (rate, 4800);
        EngineParams p;
        p.mode = mode::clean;
        p.scListen = true;
        p.scHpf = cutoff;
        juce::AudioBuffer<float> dc (2, 4800);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (dc.getWritePointer (ch), 0.5f, 4800);
        engine.process (dc, nullptr, p);
        // The last sample, after 0.1 s, by which time a high-pass would have drained the DC.
        return dc.getSample (0, 4799);
    };

    // Cutoffs of 20 and 21 Hz leave the DC exactly at 0.5, while 22 Hz decays it below 0.01, so
    // the filter engages only above 21 Hz.
    EXPECT_EQ (listen (20.0f), 0.5f);
    EXPECT_EQ (listen (21.0f), 0.5f);
    EXPECT_LT (std::abs (listen (22.0f)), 0.01f);
}

TEST (Engine, LinkSharesTheLoudestChannelsReduction)
{
    EngineParams p;
    p.mode = mode::clean;
    p.threshold = -30.0f;
    p.ratio = 10.0f;

    auto run = [&] (float link)
    {
        CompressorEngine engine;
        engine.prepare (rate, 2048);
        auto params = p;
        params.link = link;
        juce::AudioBuffer<float> buffer (2, 2048);
        testsignals::fillSine (buffer, rate, 200.0f, 0.8f);
        // The right channel becomes 0.8 × 0.01 = 0.008 (about -42 dB), below threshold on its own.
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (1), 0.01f, 2048); // right is quiet
        engine.process (buffer, nullptr, params);
        // Peak of the settled second half divided by the unprocessed 0.008 amplitude gives the
        // right channel's gain.
        return buffer.getMagnitude (1, 1024, 1024) / 0.008f; // right channel gain
    };

    EXPECT_GT (run (0.0f), 0.9f);   // right is below threshold on its own
    EXPECT_LT (run (100.0f), 0.2f); // right follows the left's reduction
    // A 50 % link must give a gain strictly between the unlinked and fully linked runs.
    const float half = run (50.0f);
    EXPECT_GT (half, run (100.0f));
    EXPECT_LT (half, run (0.0f));
}

TEST (Engine, FeedbackCharactersHearTheirOwnOutput)
{
    // In FET the detector hears the previous output of the colour stage: a
    // step from silence is passed at full level for the first sample.
    CompressorEngine engine;
    engine.prepare (rate, 64);
    auto p = heavyFet();
    juce::AudioBuffer<float> buffer (1, 64);
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, 0.9f);
    engine.process (buffer, nullptr, p);
    // The detector envelope has risen above the -100 dB floor after one block of a constant 0.9
    // step.
    EXPECT_EQ (engine.getDetectorLeft().envelopeDb > -100.0f, true);
    // The first output sample is still more than 0.5 of the 0.9 input, because the detector has
    // not yet heard any output.
    EXPECT_GT (std::abs (buffer.getSample (0, 0)), 0.5f);
}

TEST (Engine, PrepareWithRateZeroUsesFortyFourOne)
{
    CompressorEngine engine;
    // A rate of 0 falls back to 44.1 kHz, and a maximum block of 0 gives sub-blocks of one sample.
    engine.prepare (0.0, 0);
    EXPECT_EQ (engine.getSampleRate(), 44100.0);
    EXPECT_EQ (engine.getMaximumSubBlock(), 1);

    // 37 samples then run as one-sample sub-blocks, and the output must stay finite.
    auto buffer = sine (2, 37, 0.5f);
    engine.process (buffer, nullptr, heavyFet());
    EXPECT_TRUE (testsignals::allFiniteAndNormal (buffer));
}
