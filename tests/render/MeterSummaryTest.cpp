/*
 * Checks how MeterSummary folds per-block meter readings into whole-render figures. RMS is
 * weighted by block energy and length, while peaks and gain reduction keep the largest block's
 * value. Floor-level blocks count as silence, and a MeterRecord can be read directly.
 */
#include "tools/render/MeterSummary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using morvane::render::MeterSummary;

TEST (MeterSummary, WeightsBlockRmsByEnergyAndLength)
{
    // A loud full block and a quiet short one: averaging the dB figures, or
    // weighting every block alike, gives a clearly different answer.
    MeterSummary summary;
    // The addBlock arguments are input peak, input RMS, output peak, output RMS, gain reduction,
    // then the number of samples.
    summary.addBlock (-3.0f, -10.0f, -4.0f, -12.0f, 2.0f, 400);
    summary.addBlock (-20.0f, -30.0f, -21.0f, -31.0f, 0.5f, 100);

    // Turns each RMS back to power, weights it by sample count and averages over 500; -10 and -30
    // dB give 10·log10((0.1·400 + 0.001·100)/500), about -10.96 dB.
    const auto expected = [] (double loudDb, double quietDb)
    {
        return 10.0 *
               std::log10 ((std::pow (10.0, loudDb / 10.0) * 400 + std::pow (10.0, quietDb / 10.0) * 100) /
                           500);
    };

    EXPECT_NEAR (summary.getInputRmsDb(), expected (-10.0, -30.0), 1.0e-3);
    EXPECT_NEAR (summary.getOutputRmsDb(), expected (-12.0, -31.0), 1.0e-3);
    EXPECT_EQ (summary.getNumSamples(), 500);
}

TEST (MeterSummary, PeaksAndGainReductionKeepTheLargestBlock)
{
    MeterSummary summary;
    summary.addBlock (-12.0f, -20.0f, -6.0f, -18.0f, 1.0f, 64);
    summary.addBlock (-2.5f, -20.0f, -9.0f, -18.0f, 7.5f, 64);
    summary.addBlock (-30.0f, -40.0f, -30.0f, -40.0f, 0.0f, 64);

    EXPECT_FLOAT_EQ (summary.getInputPeakDb(), -2.5f);
    // The output peak comes from the first block while the input peak comes from the second, so
    // each maximum is tracked separately.
    EXPECT_FLOAT_EQ (summary.getOutputPeakDb(), -6.0f);
    EXPECT_FLOAT_EQ (summary.getLargestGainReductionDb(), 7.5f);
}

TEST (MeterSummary, SilentBlocksAtTheFloorAddLengthButNoEnergy)
{
    MeterSummary summary;
    summary.addBlock (-6.0f, -20.0f, -6.0f, -20.0f, 0.0f, 100);
    // A block at the -100 floor adds 300 samples but contributes zero energy, not 1e-10 power.
    summary.addBlock (-100.0f, -100.0f, -100.0f, -100.0f, 0.0f, 300);

    // A quarter of the samples carry all the energy: 6 dB below that block.
    EXPECT_NEAR (summary.getInputRmsDb(), -20.0 - 10.0 * std::log10 (4.0), 1.0e-3);

    MeterSummary silent;
    silent.addBlock (-100.0f, -100.0f, -100.0f, -100.0f, 0.0f, 512);
    // All-floor input returns floorDb itself instead of a logarithm of zero.
    EXPECT_EQ (silent.getInputRmsDb(), MeterSummary::floorDb);
    EXPECT_EQ (silent.getOutputPeakDb(), MeterSummary::floorDb);
    EXPECT_EQ (silent.getLargestGainReductionDb(), 0.0f);
}

TEST (MeterSummary, ReadsTheProcessorsMeterRecord)
{
    comp::MeterRecord record;
    // The set() order matches addBlock's five figures.
    record.set (-1.0f, -9.0f, -2.0f, -11.0f, 4.0f);

    MeterSummary summary;
    summary.addBlock (record, 256);

    EXPECT_FLOAT_EQ (summary.getInputPeakDb(), -1.0f);
    // RMS passes through power and back to dB, so it is compared within a tolerance.
    EXPECT_NEAR (summary.getInputRmsDb(), -9.0f, 1.0e-4);
    EXPECT_FLOAT_EQ (summary.getOutputPeakDb(), -2.0f);
    EXPECT_NEAR (summary.getOutputRmsDb(), -11.0f, 1.0e-4);
    EXPECT_FLOAT_EQ (summary.getLargestGainReductionDb(), 4.0f);
}

} // namespace
