#pragma once

#include "plugin/CompressorEngine.h"

#include <juce_core/juce_core.h>

namespace morvane::render
{

/** Levels over a whole render, gathered from the processor's meter record
    after every block.

    Peaks and gain reduction take the largest block value. The record holds
    one RMS per block, so the render's RMS weights each block's energy by its
    length: a short last block must not count as much as a full one. Levels
    at the meters' -100 dB floor count as silence. */
class MeterSummary
{
public:
    /** Adds the record as the processor left it after a block of numSamples. */
    void addBlock (const comp::MeterRecord& record, int numSamples) noexcept;

    /** The same from plain values, for callers without a record. */
    void addBlock (float inputPeakDb, float inputRmsDb, float outputPeakDb, float outputRmsDb,
                   float gainReductionDb, int numSamples) noexcept;

    float getInputPeakDb() const noexcept { return inputPeakDb; }
    float getOutputPeakDb() const noexcept { return outputPeakDb; }
    float getInputRmsDb() const noexcept { return rmsDb (inputEnergy); }
    float getOutputRmsDb() const noexcept { return rmsDb (outputEnergy); }

    /** Positive dB, 0 when the compressor never reduced the gain. */
    float getLargestGainReductionDb() const noexcept { return largestReductionDb; }

    juce::int64 getNumSamples() const noexcept { return numSamplesSeen; }

    static constexpr float floorDb = -100.0f;

private:
    float rmsDb (double energySum) const noexcept;

    float inputPeakDb = floorDb, outputPeakDb = floorDb, largestReductionDb = 0.0f;
    double inputEnergy = 0.0, outputEnergy = 0.0; // mean square times samples, summed
    juce::int64 numSamplesSeen = 0;
};

} // namespace morvane::render
