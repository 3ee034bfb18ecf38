#pragma once

#include "plugin/EngineKernel.h"
#include "plugin/EngineParams.h"
#include "plugin/LevelDetector.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace comp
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

    The sample loop runs the left, right and linked detector chains side by
    side in vector lanes (EngineLoop.h), built for each instruction set and
    chosen for this processor at construction.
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
    int getMaximumSubBlock() const noexcept { return maximumSubBlock; }

    /** Read access to the left channel's detector state, for tests. */
    const LevelDetector& getDetectorLeft() const noexcept { return detectorL; }

    /** Runs the sample loop built for the given instruction set from now on,
        for tests and benchmarks; false (and no change) when this build or
        processor lacks it. */
    bool useInstructionSet (lanes::Isa isa) noexcept;

    lanes::Isa getInstructionSet() const noexcept { return isa; }

private:
    struct Accumulators
    {
        double inputSquares = 0.0, outputSquares = 0.0;
        float inputPeak = 0.0f, outputPeak = 0.0f;
        float largestReduction = 0.0f;
    };

    void packDetectors (bool stereo) noexcept;
    void setFilterCutoff (float cutoff) noexcept;
    void unpackDetectors (bool stereo) noexcept;

    void processSubBlock (juce::AudioBuffer<float>& buffer, int start, int n, int numChannels,
                          const juce::AudioBuffer<float>* sidechain, const EngineParams& params,
                          Accumulators& acc) noexcept;

    double sampleRate = 44100.0;
    // The longest sub-block: the maximum block size given to prepare. The loop
    // keeps each dry sample in a register, so no copy of the block is needed.
    int maximumSubBlock = 1;
    LevelDetector detectorL, detectorR, detectorLink;
    float lastGrL = 0.0f, lastGrR = 0.0f, lastGrLink = 0.0f;
    float feedbackL = 0.0f, feedbackR = 0.0f;
    // The detector high-pass, a state-variable filter of the topology-preserving
    // transform kind with resonance 1/sqrt(2), run on the detector signal only.
    lanes::FilterLanes scFilter;
    juce::SmoothedValue<float> inputGainSmoother, outputGainSmoother, mixSmoother, wetSmoother;

    // The sample loop's view of the state above, and its work space: the four
    // smoothed values per sample while any of them ramps.
    lanes::DetectorLanes detectorLanes{};
    lanes::ChannelState channelLanes;
    juce::AudioBuffer<float> rampBuffer;
    lanes::Isa isa = lanes::Isa::portable;
    lanes::SubBlockFunction runSubBlock = nullptr;
};

} // namespace comp
