/*
 * Folds per-block meter readings into render-wide levels: peaks and gain reduction keep a running
 * maximum, while each block's RMS becomes a mean square weighted by its sample count, summed, and
 * turned back into dB only when asked for.
 */
#include "tools/render/MeterSummary.h"

#include <cmath>

namespace morvane::render
{

namespace
{
double meanSquare (float rmsDb) noexcept
{
    // RMS in dB is 10·log10 of the mean square, so -20 dB gives 0.01; readings at the floor add no
    // energy.
    return rmsDb > MeterSummary::floorDb ? std::pow (10.0, static_cast<double> (rmsDb) / 10.0) : 0.0;
}
} // namespace

void MeterSummary::addBlock (const comp::MeterRecord& record, int numSamples) noexcept
{
    addBlock (record.inputPeakDb.load (std::memory_order_relaxed),
              record.inputRmsDb.load (std::memory_order_relaxed),
              record.outputPeakDb.load (std::memory_order_relaxed),
              record.outputRmsDb.load (std::memory_order_relaxed),
              record.gainReductionDb.load (std::memory_order_relaxed), numSamples);
}

void MeterSummary::addBlock (float inPeak, float inRms, float outPeak, float outRms, float reduction,
                             int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    inputPeakDb = juce::jmax (inputPeakDb, inPeak);
    outputPeakDb = juce::jmax (outputPeakDb, outPeak);
    largestReductionDb = juce::jmax (largestReductionDb, reduction);
    inputEnergy += meanSquare (inRms) * numSamples;
    outputEnergy += meanSquare (outRms) * numSamples;
    numSamplesSeen += numSamples;
}

float MeterSummary::rmsDb (double energySum) const noexcept
{
    if (numSamplesSeen <= 0 || energySum <= 0.0)
        return floorDb;

    // Example: 512 samples at -20 dB and 128 at the floor give 5.12 / 640 = 0.008, about -21 dB.
    const auto db = 10.0 * std::log10 (energySum / static_cast<double> (numSamplesSeen));
    return juce::jmax (floorDb, static_cast<float> (db));
}

} // namespace morvane::render
