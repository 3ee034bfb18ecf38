// The plug-in's engine against the frozen scalar engine (tests/reference),
// sample by sample: every output sample within 1e-5 of the reference and every
// meter value within 0.01 dB, for each character over a table of settings,
// rates, block patterns and channel layouts.

#include "plugin/CompressorEngine.h"
#include "tests/reference/CompressorEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

using comp::EngineParams;

namespace
{
constexpr float sampleTolerance = 1.0e-5f;
constexpr float meterToleranceDb = 0.01f;

// Near the -100 dB floor the reference cannot be matched to 0.01 dB by any
// other implementation of its math: in Opto and Tube the colour stage takes
// the difference of two tangents a few ulp apart (tanh (k (y + 0.15)) -
// tanh (0.15 k) for a tiny y), so one ulp of either tangent moves a -98 dBFS
// output by about 0.01 dB. Below -80 dBFS, where that rounding noise exceeds
// a fifth of the tolerance, the meters are held to 0.1 dB.
constexpr float quietLevelDb = -80.0f;
constexpr float quietMeterToleranceDb = 0.1f;

/** A stereo programme that makes every character work: two detuned tones with
    a pulsing envelope and a little noise, a loud passage past full scale, a
    quiet tail that decays towards the subnormal range, and two non-finite
    samples per channel. */
juce::AudioBuffer<float> makeProgramme (double rate, int samples, int channels, unsigned seed, float scale)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    juce::Random random (static_cast<juce::int64> (seed));
    const double twoPi = juce::MathConstants<double>::twoPi;

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
        {
            const double t = i / rate;
            const double pulse = 0.3 + 0.7 * std::exp (-std::fmod (t, 0.06) * 40.0);
            double v = 0.5 * pulse * std::sin (twoPi * (110.0 + 1.3 * ch) * t) +
                       0.12 * std::sin (twoPi * (1750.0 - 420.0 * ch) * t) +
                       0.02 * (2.0 * random.nextDouble() - 1.0);
            const double position = static_cast<double> (i) / samples;
            if (position > 0.45 && position < 0.55)
                v *= 3.0; // into and past full scale
            if (position > 0.8)
                v *= std::pow (1.0e-6, (position - 0.8) * 40.0); // a tail that fades out
            buffer.setSample (ch, i, static_cast<float> (v * scale));
        }

    if (samples > 400)
    {
        buffer.setSample (0, samples / 3, std::numeric_limits<float>::quiet_NaN());
        buffer.setSample (channels - 1, samples / 3 + 7, std::numeric_limits<float>::infinity());
    }
    return buffer;
}

/** Each character's settings that give it several dB of reduction on the programme. */
EngineParams baseFor (int mode)
{
    EngineParams p;
    p.mode = mode;
    p.attack = 30.0f;
    p.release = 40.0f;
    switch (mode)
    {
        case comp::mode::fet:
            p.input = 9.0f;
            p.fetRatio = 1;
            break;
        case comp::mode::opto:
            p.peakReduction = 60.0f;
            break;
        case comp::mode::tube:
            p.threshold = -26.0f;
            p.ratio = 5.0f;
            break;
        default:
            p.threshold = -24.0f;
            p.ratio = 4.0f;
            p.knee = 6.0f;
            break;
    }
    return p;
}

/** One row of the table. configure is called before every process call with
    the record to adjust and the call's index. */
struct Case
{
    const char* name;
    double rate;
    int prepared;            // maximum block size given to prepare
    std::vector<int> blocks; // host block lengths, used in turn
    int channels;            // of the main buffer
    int sidechainChannels;   // 0: no sidechain buffer
    int seconds10;           // programme length in tenths of a second
    void (*configure) (EngineParams&, int call);
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        { "link100_48k_512", 48000.0, 512, { 512 }, 2, 0, 6, [] (EngineParams&, int) {} },
        { "link0_knee0_44k_64",
          44100.0,
          64,
          { 64 },
          2,
          0,
          6,
          [] (EngineParams& p, int)
          {
              p.link = 0.0f;
              p.knee = 0.0f;
              p.fetRatio = 0;
          } },
        { "link50_knee24_96k_17",
          96000.0,
          512,
          { 17 },
          2,
          0,
          4,
          [] (EngineParams& p, int)
          {
              p.link = 50.0f;
              p.knee = 24.0f;
              p.fetRatio = 2;
          } },
        { "extStereoListen_48k_512",
          48000.0,
          512,
          { 512 },
          2,
          2,
          5,
          [] (EngineParams& p, int call)
          {
              p.extSc = true;
              p.scListen = call % 6 < 3;
              p.fetRatio = 3;
          } },
        { "extMonoHpf_192k_4096_on512",
          192000.0,
          512,
          { 4096 },
          2,
          1,
          4,
          [] (EngineParams& p, int)
          {
              p.extSc = true;
              p.scHpf = 180.0f;
              p.fetRatio = comp::fetRatioAll;
          } },
        { "hpfOn_listen_44k_block1",
          44100.0,
          64,
          { 1 },
          2,
          0,
          1,
          [] (EngineParams& p, int call)
          {
              p.scHpf = 22.0f + static_cast<float> (call % 480);
              p.scListen = call > 2000 && call < 2600;
              p.link = 70.0f;
          } },
        { "mix0_50_100_autoGain_48k_mixed",
          48000.0,
          512,
          { 17, 64, 512, 1, 4096 },
          2,
          0,
          6,
          [] (EngineParams& p, int call)
          {
              const float mixes[] = { 0.0f, 50.0f, 100.0f };
              p.mix = mixes[(call / 3) % 3];
              p.autoGain = true;
              p.output = -3.0f;
          } },
        { "autoRelease_96k_64",
          96000.0,
          64,
          { 64 },
          2,
          0,
          4,
          [] (EngineParams& p, int)
          {
              p.autoRelease = true;
              p.fetRatio = comp::fetRatioAll;
          } },
        { "bypassToggledMidRamp_48k_64_on4096",
          48000.0,
          4096,
          { 64, 100 },
          2,
          0,
          6,
          [] (EngineParams& p, int call) { p.bypass = (call / 5) % 2 == 1; } },
        { "mono_44k_17_and_512",
          44100.0,
          512,
          { 17, 512 },
          1,
          0,
          6,
          [] (EngineParams& p, int call)
          {
              p.fetRatio = call % 5;
              p.link = 30.0f;
          } },
        { "monoSidechainListen_48k_64",
          48000.0,
          64,
          { 64 },
          1,
          2,
          4,
          [] (EngineParams& p, int call)
          {
              p.extSc = true;
              p.scListen = call % 4 == 0;
              p.scHpf = 90.0f;
          } },
        { "everySubBlockChanges_48k_17",
          48000.0,
          512,
          { 17 },
          2,
          2,
          6,
          [] (EngineParams& p, int call)
          {
              // Every call (each of them one sub-block) moves every setting.
              const float phase = static_cast<float> (call % 97) / 96.0f;
              p.fetRatio = call % 5;
              p.input = -6.0f + 18.0f * phase;
              p.threshold = -40.0f + 30.0f * phase;
              p.ratio = 1.0f + 19.0f * (1.0f - phase);
              p.peakReduction = 100.0f * phase;
              p.attack = 100.0f * (1.0f - phase);
              p.release = 100.0f * phase;
              p.autoRelease = call % 7 < 3;
              p.knee = 24.0f * phase;
              p.mix = call % 11 == 0 ? 0.0f : 40.0f + 60.0f * phase;
              p.output = -6.0f + 8.0f * phase;
              p.autoGain = call % 3 == 0;
              p.scHpf = call % 2 == 0 ? 20.0f : 20.0f + 400.0f * phase;
              p.extSc = call % 13 < 4;
              p.scListen = call % 29 == 5;
              p.link = 100.0f * (1.0f - phase);
              p.bypass = call % 41 > 36;
          } },
    };
    return table;
}

/** The largest sample difference seen, reported at the end of the table test
    so that the margin to the tolerance is visible. */
float largestDifference = 0.0f;

/** Runs both engines through one case; returns the first difference beyond the
    tolerances, or an empty description when there is none. */
std::string compare (const Case& c, int mode, comp::lanes::Isa isa)
{
    const int total = static_cast<int> (c.rate * c.seconds10 / 10.0);
    auto main = makeProgramme (c.rate, total, c.channels, 17u + static_cast<unsigned> (mode), 1.0f);
    auto sidechain = makeProgramme (c.rate, total, std::max (1, c.sidechainChannels), 5u, 0.7f);
    auto reference = main;
    auto tested = main;

    comp::reference::CompressorEngine oracle;
    comp::CompressorEngine engine;
    if (!engine.useInstructionSet (isa))
        return {};
    oracle.prepare (c.rate, c.prepared);
    engine.prepare (c.rate, c.prepared);

    int call = 0;
    for (int start = 0; start < total; ++call)
    {
        const int n = std::min (c.blocks[static_cast<size_t> (call) % c.blocks.size()], total - start);
        EngineParams p = baseFor (mode);
        c.configure (p, call);

        juce::AudioBuffer<float> a (reference.getArrayOfWritePointers(), c.channels, start, n);
        juce::AudioBuffer<float> b (tested.getArrayOfWritePointers(), c.channels, start, n);
        // A sidechain shorter than the block is ignored; every ninth call has one.
        const int scLength = call % 9 == 8 ? n - 1 : n;
        juce::AudioBuffer<float> sc (sidechain.getArrayOfWritePointers(), sidechain.getNumChannels(), start,
                                     std::max (0, scLength));
        const auto* scView = c.sidechainChannels > 0 ? &sc : nullptr;

        oracle.process (a, scView, p);
        engine.process (b, scView, p);

        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const float want = a.getSample (ch, i), got = b.getSample (ch, i);
                largestDifference = std::max (largestDifference, std::abs (want - got));
                if (!(std::abs (want - got) <= sampleTolerance))
                    return "sample " + std::to_string (start + i) + " channel " + std::to_string (ch) +
                           ": reference " + std::to_string (want) + ", engine " + std::to_string (got) +
                           " (difference " + std::to_string (got - want) + ")";
            }

        const float meterPairs[5][2] = {
            { oracle.meters.inputPeakDb.load(), engine.meters.inputPeakDb.load() },
            { oracle.meters.inputRmsDb.load(), engine.meters.inputRmsDb.load() },
            { oracle.meters.outputPeakDb.load(), engine.meters.outputPeakDb.load() },
            { oracle.meters.outputRmsDb.load(), engine.meters.outputRmsDb.load() },
            { oracle.meters.gainReductionDb.load(), engine.meters.gainReductionDb.load() },
        };
        const char* meterNames[] = { "inputPeakDb", "inputRmsDb", "outputPeakDb", "outputRmsDb",
                                     "gainReductionDb" };
        for (int m = 0; m < 5; ++m)
        {
            const bool quiet = m < 4 && meterPairs[m][0] < quietLevelDb;
            if (!(std::abs (meterPairs[m][0] - meterPairs[m][1]) <=
                  (quiet ? quietMeterToleranceDb : meterToleranceDb)))
                return std::string (meterNames[m]) + " after call " + std::to_string (call) + ": reference " +
                       std::to_string (meterPairs[m][0]) + ", engine " + std::to_string (meterPairs[m][1]);
        }

        start += n;
    }
    return {};
}

// Every loop this build has: the portable one everywhere, SSE2, FMA and
// AVX-512 on x86-64 processors that have them (a loop the processor lacks is
// skipped).
const comp::lanes::Isa everyIsa[] = { comp::lanes::Isa::portable, comp::lanes::Isa::sse2,
                                      comp::lanes::Isa::fma, comp::lanes::Isa::avx512 };

const char* nameOf (comp::lanes::Isa isa)
{
    switch (isa)
    {
        case comp::lanes::Isa::portable:
            return "portable";
        case comp::lanes::Isa::sse2:
            return "sse2";
        case comp::lanes::Isa::fma:
            return "fma";
        default:
            return "avx512";
    }
}
} // namespace

TEST (EngineEquivalence, EveryCharacterMatchesTheScalarReferenceAcrossTheSettingsTable)
{
    for (auto isa : everyIsa)
    {
        largestDifference = 0.0f;
        for (int mode = 0; mode < 4; ++mode)
            for (const auto& c : cases())
            {
                const auto difference = compare (c, mode, isa);
                EXPECT_TRUE (difference.empty())
                    << nameOf (isa) << " loop, mode " << mode << ", case " << c.name << ": " << difference;
            }
        std::cout << nameOf (isa) << " loop: largest sample difference " << largestDifference << std::endl;
    }
}

TEST (EngineEquivalence, TheEngineRunsTheFastestLoopOfThisProcessor)
{
    comp::CompressorEngine engine;
    EXPECT_EQ (engine.getInstructionSet(), comp::lanes::bestIsa());
    EXPECT_TRUE (engine.useInstructionSet (comp::lanes::Isa::portable));
    EXPECT_EQ (engine.getInstructionSet(), comp::lanes::Isa::portable);
}

TEST (EngineEquivalence, CharacterChangesCarryTheDetectorStateLikeTheReference)
{
    // The detectors keep their levels across a change of character; the
    // engine must hand the same state from one character's kernel to the next.
    const Case c{ "characterCycle_48k_64",
                  48000.0,
                  256,
                  { 64, 256, 31 },
                  2,
                  0,
                  6,
                  [] (EngineParams& p, int call)
                  {
                      const auto base = baseFor ((call / 4) % 4);
                      p = base;
                      p.autoRelease = call % 8 < 4;
                      p.fetRatio = (call / 16) % 5;
                  } };
    for (auto isa : everyIsa)
    {
        const auto difference = compare (c, 0, isa);
        EXPECT_TRUE (difference.empty()) << nameOf (isa) << " loop: " << difference;
    }
}

TEST (EngineEquivalence, AnUnknownCharacterPassesTheSignalLikeTheReference)
{
    const Case c{
        "unknownMode_48k_512", 48000.0, 512, { 512 }, 2, 0, 2, [] (EngineParams& p, int) { p.mode = 7; }
    };
    for (auto isa : everyIsa)
    {
        const auto difference = compare (c, 0, isa);
        EXPECT_TRUE (difference.empty()) << nameOf (isa) << " loop: " << difference;
    }
}
