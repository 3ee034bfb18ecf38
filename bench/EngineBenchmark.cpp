// Engine cost per stereo frame for each character, side by side in the same
// run with
//   - the plain scalar engine it replaced (tests/reference), the baseline;
//   - the engine held to its SSE2 loop (what an x86-64 processor without FMA runs);
//   - the floor of the scalar engine's math: a loop that makes only the library
//     calls the scalar engine made for the same frames (two log10 and two powers
//     of ten per stereo frame, plus the character's tanh calls).
// scripts/bench.sh prints the medians and the ratios.

#include "plugin/CharacterModels.h"
#include "plugin/CompressorEngine.h"
#include "tests/reference/CompressorEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int loopBlocks = 64; // a second of audio cycles through the engine

/** A drum-bus-like test signal: two detuned tones with a pulsing envelope. */
juce::AudioBuffer<float> makeSignal()
{
    juce::AudioBuffer<float> signal (2, blockSize * loopBlocks);
    for (int i = 0; i < signal.getNumSamples(); ++i)
    {
        const double t = i / sampleRate;
        const double pulse = 0.35 + 0.65 * std::exp (-std::fmod (t, 0.25) * 12.0);
        signal.setSample (
            0, i,
            static_cast<float> (0.5 * pulse * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t) +
                                0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 1750.0 * t)));
        signal.setSample (
            1, i,
            static_cast<float> (0.5 * pulse * std::sin (2.0 * juce::MathConstants<double>::pi * 111.0 * t) +
                                0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 1330.0 * t)));
    }
    return signal;
}

/** Settings that give each character between 6 and 10 dB of reduction on the signal above. */
comp::EngineParams settingsFor (int mode)
{
    comp::EngineParams p;
    p.mode = mode;
    switch (mode)
    {
        case comp::mode::fet:
            p.input = 7.0f;
            p.fetRatio = 1;
            break;
        case comp::mode::opto:
            p.peakReduction = 55.0f;
            break;
        case comp::mode::tube:
            p.threshold = -26.0f;
            p.ratio = 5.0f;
            break;
        default:
            p.threshold = -22.0f;
            p.ratio = 3.0f;
            p.knee = 6.0f;
            break;
    }
    return p;
}

int tanhCallsPerChannel (int mode)
{
    return mode == comp::mode::fet ? 1 : (mode == comp::mode::clean ? 0 : 2);
}

constexpr int bestIsa = -1;

/** Engine with the loop it picks for this processor (Isa -1) or held to one
    instruction set; the reference engine ignores Isa. */
template <typename Engine, int Isa = bestIsa>
void engineBench (benchmark::State& state)
{
    const int mode = static_cast<int> (state.range (0));
    const auto signal = makeSignal();
    const auto params = settingsFor (mode);

    Engine engine;
    if constexpr (std::is_same_v<Engine, comp::CompressorEngine> && Isa != bestIsa)
        if (!engine.useInstructionSet (static_cast<comp::lanes::Isa> (Isa)))
        {
            state.SkipWithError ("this processor lacks the instruction set");
            return;
        }
    engine.prepare (sampleRate, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);

    float largestReduction = 0.0f;
    double reductionSum = 0.0;
    long blocks = 0;
    int position = 0;

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, signal, ch, position * blockSize, blockSize);
        engine.process (block, nullptr, params);
        benchmark::DoNotOptimize (block.getReadPointer (0));

        const float gr = engine.meters.gainReductionDb.load();
        largestReduction = std::max (largestReduction, gr);
        reductionSum += gr;
        ++blocks;
        position = (position + 1) % loopBlocks;
    }

    state.counters["ns_per_frame"] = benchmark::Counter (
        blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["mean_block_GR_dB"] = reductionSum / std::max (1L, blocks);
    state.counters["max_GR_dB"] = largestReduction;
}

/** The floor: only the transcendental calls of the engine, for the same frames.

    Chained (FET, Opto, Tube): these characters detect from their own previous
    output, so each frame's log10 takes the previous frame's shaped sample and
    the calls of one channel form one dependent chain per sample, exactly the
    order the engine must keep. Unchained (Clean, and every character as a
    second figure): the calls of successive frames are independent and the
    processor may overlap them. */
template <bool Chained>
void floorBench (benchmark::State& state)
{
    const int mode = static_cast<int> (state.range (0));
    const int tanhCalls = tanhCallsPerChannel (mode);
    const auto signal = makeSignal();
    juce::AudioBuffer<float> block (2, blockSize);
    int position = 0;
    float previousL = 0.0f, previousR = 0.0f;

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, signal, ch, position * blockSize, blockSize);

        float* l = block.getWritePointer (0);
        float* r = block.getWritePointer (1);
        for (int i = 0; i < blockSize; ++i)
        {
            const float detL = Chained ? previousL : l[i];
            const float detR = Chained ? previousR : r[i];
            const float levelL = 20.0f * std::log10 (std::abs (detL) + 1.0e-9f);
            const float levelR = 20.0f * std::log10 (std::abs (detR) + 1.0e-9f);
            float yl = l[i] * std::pow (10.0f, (levelL * 0.05f - 0.5f) / 20.0f);
            float yr = r[i] * std::pow (10.0f, (levelR * 0.05f - 0.5f) / 20.0f);
            if (tanhCalls >= 1)
            {
                yl = std::tanh (0.4f * yl);
                yr = std::tanh (0.4f * yr);
            }
            if (tanhCalls >= 2)
            {
                yl -= std::tanh (0.06f * yl + 0.01f);
                yr -= std::tanh (0.06f * yr + 0.01f);
            }
            l[i] = yl;
            r[i] = yr;
            previousL = yl;
            previousR = yr;
        }
        benchmark::DoNotOptimize (l);
        benchmark::DoNotOptimize (r);
        benchmark::ClobberMemory();
        position = (position + 1) % loopBlocks;
    }

    state.counters["ns_per_frame"] = benchmark::Counter (
        blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void characterNames (benchmark::internal::Benchmark* b)
{
    b->ArgName ("mode");
    for (int mode = 0; mode < 4; ++mode)
        b->Arg (mode);
}
} // namespace

BENCHMARK (engineBench<comp::CompressorEngine>)->Name ("engine")->Apply (characterNames);
BENCHMARK (engineBench<comp::CompressorEngine, static_cast<int> (comp::lanes::Isa::sse2)>)
    ->Name ("engineSse2")
    ->Apply (characterNames);
BENCHMARK (engineBench<comp::reference::CompressorEngine>)->Name ("scalarReference")->Apply (characterNames);
BENCHMARK (floorBench<false>)->Name ("floorUnchained")->Apply (characterNames);
BENCHMARK (floorBench<true>)->Name ("floorChained")->Apply (characterNames);

BENCHMARK_MAIN();
