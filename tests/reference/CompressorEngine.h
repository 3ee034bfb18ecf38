#pragma once

// The engine's plain scalar implementation, kept unchanged in what it computes
// (one sample, one channel, one library call at a time) when the plug-in's
// engine moved to vector lanes and polynomial kernels. The equivalence test
// compares the plug-in against it sample by sample and the benchmark reports
// it as the baseline. Only the namespace and include paths differ from the
// code it was copied from.

#include "plugin/EngineParams.h"
#include "tests/reference/LevelDetector.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

namespace comp::reference
{

/** Levels of the last processed block, for the editor's meters.

    Written once at the end of every process call with single relaxed 32-bit
    stores and read from the message thread without locking; a reader may mix
    fields of two blocks, which the meters tolerate. */
struct MeterRecord
{
    std::atomic<float> inputPeakDb{ -100.0f };
    std::atomic<float> inputRmsDb{ -100.0f };
    std::atomic<float> outputPeakDb{ -100.0f };
    std::atomic<float> outputRmsDb{ -100.0f };
    std::atomic<float> gainReductionDb{ 0.0f }; // positive dB, 0 for none

    void set (float inPeak, float inRms, float outPeak, float outRms, float gr) noexcept
    {
        inputPeakDb.store (inPeak, std::memory_order_relaxed);
        inputRmsDb.store (inRms, std::memory_order_relaxed);
        outputPeakDb.store (outPeak, std::memory_order_relaxed);
        outputRmsDb.store (outRms, std::memory_order_relaxed);
        gainReductionDb.store (gr, std::memory_order_relaxed);
    }
};

/** The real-time signal path: gain staging, detector path with sidechain,
    filter and link, the four characters, mix, bypass crossfade and meters.

    process() never allocates, locks or calls out; hosts may hand it any block
    length, which it splits into sub-blocks no longer than the prepared size.
*/
class CompressorEngine
{
public:
    CompressorEngine();

    /** Sizes the work buffer and resets all signal state (not the meters). */
    void prepare (double newSampleRate, int maximumBlockSize);

    /** Processes the first one or two channels of buffer in place. The
        sidechain, when given, is read only; it is used for the sub-blocks it
        covers and only when params.extSc is on. */
    void process (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain,
                  const EngineParams& params) noexcept;

    MeterRecord meters;

    double getSampleRate() const noexcept { return sampleRate; }
    int getMaximumSubBlock() const noexcept { return juce::jmax (1, dryBuffer.getNumSamples()); }

    /** Read access to the left channel's detector state, for tests. */
    const LevelDetector& getDetectorLeft() const noexcept { return detectorL; }

private:
    struct Accumulators
    {
        double inputSquares = 0.0, outputSquares = 0.0;
        float inputPeak = 0.0f, outputPeak = 0.0f;
        float largestReduction = 0.0f;
    };

    /** One channel's sample on the way in (see runSamples). */
    struct ChannelInput
    {
        float x = 0.0f, xin = 0.0f, d = 0.0f, level = -100.0f;
    };

    /** What the sample loop needs of one sub-block. */
    struct SubBlock
    {
        int n = 0;
        const float* dryL = nullptr;
        const float* dryR = nullptr;
        float* outL = nullptr;
        float* outR = nullptr;
        const float* scLeft = nullptr;
        const float* scRight = nullptr;
        bool external = false, filterOn = false, listen = false;
        float optoOffset = 0.0f, linkAmount = 1.0f;
    };

    template <int Mode, bool Stereo>
    void runSamples (const SubBlock& sb, const EngineParams& p, Accumulators& acc) noexcept;

    void processSubBlock (juce::AudioBuffer<float>& buffer, int start, int n, int numChannels,
                          const juce::AudioBuffer<float>* sidechain, const EngineParams& params,
                          Accumulators& acc) noexcept;

    double sampleRate = 44100.0;
    juce::AudioBuffer<float> dryBuffer;
    LevelDetector detectorL, detectorR, detectorLink;
    float lastGrL = 0.0f, lastGrR = 0.0f, lastGrLink = 0.0f;
    float feedbackL = 0.0f, feedbackR = 0.0f;
    juce::dsp::StateVariableTPTFilter<float> scFilter;
    juce::SmoothedValue<float> inputGainSmoother, outputGainSmoother, mixSmoother, wetSmoother;
};

} // namespace comp::reference
