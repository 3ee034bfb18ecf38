/*
 * Checks the compressor's per-character models against hand-worked numbers. gainComputer turns a
 * detector level into gain reduction, ballisticsFor maps attack and release positions to seconds,
 * makeupDb derives automatic makeup, and colour saturates samples. The LevelDetector tests set its
 * state fields directly before startBlock, to show which coefficients each character picks. A
 * final test runs each mode's Kernel against reference curves written here from the same formulas.
 */
#include "plugin/CharacterModels.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace comp;

namespace
{
// Every other field keeps its EngineParams default.
EngineParams withMode (int m)
{
    EngineParams p;
    p.mode = m;
    return p;
}
} // namespace

TEST (GainComputer, MatchesTheWorkedExamplesOfEachCharacter)
{
    struct Case
    {
        const char* what;
        EngineParams params;
        float detectorDb;
        float expected;
    };

    auto fet = [] (int ratio)
    {
        auto p = withMode (mode::fet);
        p.fetRatio = ratio;
        return p;
    };
    auto tube = [] (float ratio)
    {
        auto p = withMode (mode::tube);
        p.threshold = -18.0f;
        p.ratio = ratio;
        return p;
    };
    auto clean = [] (float knee, float ratio)
    {
        auto p = withMode (mode::clean);
        p.threshold = -18.0f;
        p.ratio = ratio;
        p.knee = knee;
        return p;
    };

    // FET's threshold is fixed at -20 with a 3 dB knee. At the threshold the overshoot is 0, so
    // the knee gives -0.75 x 1.5 x 1.5 / 6. At -22, twice the overshoot is -4, which lies below -3
    // and gives nothing. Index 4 is 16:1, index 3 is 20:1, and an index out of range acts as index
    // 0.
    const Case cases[] = {
        { "FET 4:1, 10 dB over", fet (0), -10.0f, -7.5f },
        { "FET 4:1, at threshold (soft knee)", fet (0), -20.0f, -0.75f * 1.5f * 1.5f / 6.0f },
        { "FET 4:1, below the knee", fet (0), -22.0f, 0.0f },
        { "FET ALL, 10 dB over", fet (4), -10.0f, -(1.0f - 1.0f / 16.0f) * 10.0f },
        { "FET 20:1, 10 dB over", fet (3), -10.0f, -(1.0f - 1.0f / 20.0f) * 10.0f },
        { "FET unknown ratio acts as 4:1", fet (9), -10.0f, -7.5f },
        { "Opto, 15 dB over", withMode (mode::opto), 5.0f, -(1.0f - 1.0f / 3.5f) * 15.0f },
        { "Opto, far below", withMode (mode::opto), -40.0f, 0.0f },
        { "Tube ratio 20 acts as 10", tube (20.0f), 0.0f, -(1.0f - 1.0f / 10.0f) * 18.0f },
        { "Tube ratio 1.1 acts as 1.5", tube (1.1f), 0.0f, -(1.0f - 1.0f / 1.5f) * 18.0f },
        { "Clean hard knee at threshold", clean (0.0f, 4.0f), -18.0f, 0.0f },
        { "Clean hard knee 12 dB over", clean (0.0f, 4.0f), -6.0f, -9.0f },
        { "Clean 24 dB knee at threshold", clean (24.0f, 4.0f), -18.0f, -3.0f * (1.0f - 1.0f / 4.0f) },
        { "Unknown character", withMode (7), 30.0f, 0.0f },
    };

    // Opto's threshold is -10, so 5 is 15 over, and its ratio grows with overshoot: 2 + 3 x 15 /
    // 30 = 3.5. Tube clamps its ratio to 1.5..10. Clean with a 24 dB knee, at its threshold, gives
    // -(12 x 12 / 48) x 0.75. An unknown mode reduces nothing.
    for (const auto& c : cases)
        EXPECT_NEAR (character::gainComputer (c.params, c.detectorDb), c.expected, 1.0e-5f) << c.what;
}

TEST (Ballistics, MapsPositionsOntoEachCharactersTimeRange)
{
    struct Case
    {
        const char* what;
        int mode, fetRatio;
        float attack, release;
        float attackSeconds, releaseSeconds;
    };

    // Positions run from 0 to 100. Clean at 150 keeps its times at 100, and Tube at -5 gets 0.5 ms
    // and 5 ms. Opto keeps 10 ms and 60 ms whatever the positions, and an unknown mode gives 10 ms
    // and 200 ms.
    const Case cases[] = {
        { "FET at 0", mode::fet, 0, 0.0f, 0.0f, 20.0e-6f, 0.05f },
        { "FET ALL at 100", mode::fet, 4, 100.0f, 100.0f, 560.0e-6f, 0.66f },
        { "Tube at 100", mode::tube, 0, 100.0f, 100.0f, 0.3f, 10.0f },
        { "Tube below 0 uses the base", mode::tube, 0, -5.0f, -5.0f, 0.0005f, 0.005f },
        { "Clean at 100", mode::clean, 0, 100.0f, 100.0f, 0.3f, 4.0f },
        { "Clean beyond 100 is held at the end", mode::clean, 0, 150.0f, 150.0f, 0.3f, 4.0f },
        { "Opto ignores the positions", mode::opto, 0, 80.0f, 80.0f, 0.01f, 0.06f },
        { "Unknown character", 9, 0, 80.0f, 80.0f, 0.01f, 0.2f },
    };

    for (const auto& c : cases)
    {
        auto p = withMode (c.mode);
        p.fetRatio = c.fetRatio;
        p.attack = c.attack;
        p.release = c.release;
        const auto spec = character::ballisticsFor (p);
        // The tolerance is relative, 10 parts per million of the expected time, because the times
        // span microseconds to seconds.
        EXPECT_NEAR (spec.attackSeconds, c.attackSeconds, c.attackSeconds * 1.0e-5f) << c.what;
        EXPECT_NEAR (spec.releaseSeconds, c.releaseSeconds, c.releaseSeconds * 1.0e-5f) << c.what;
    }
}

TEST (Makeup, FollowsThresholdAndRatioForTubeAndCleanOnly)
{
    struct Case
    {
        const char* what;
        int mode;
        float threshold, ratio;
        bool autoGain, legacy;
        float expected;
    };

    // Makeup is -threshold x (1 - 1/ratio) / 2. Tube at -20 with the ratio clamped to 10 gives 20
    // x 0.9 / 2 = 9. Legacy state keeps 20, giving 20 x 0.95 / 2 = 9.5. -26 at 4:1 gives 9.75.
    // Clean's 60 x 0.95 / 2 = 28.5 is capped at 24.
    const Case cases[] = {
        { "Tube clamps ratio to 10", mode::tube, -20.0f, 20.0f, true, false, 9.0f },
        { "Legacy Tube state keeps the unclamped ratio", mode::tube, -20.0f, 20.0f, true, true, 9.5f },
        { "Bass - Tube Warm", mode::tube, -26.0f, 4.0f, true, false, 9.75f },
        { "Clean is limited to 24 dB", mode::clean, -60.0f, 20.0f, true, false, 24.0f },
        { "FET gets none", mode::fet, -60.0f, 20.0f, true, false, 0.0f },
        { "Opto gets none", mode::opto, -60.0f, 20.0f, true, false, 0.0f },
        { "Off gives none", mode::clean, -60.0f, 20.0f, false, false, 0.0f },
    };

    for (const auto& c : cases)
    {
        auto p = withMode (c.mode);
        p.threshold = c.threshold;
        p.ratio = c.ratio;
        p.autoGain = c.autoGain;
        p.legacyTubeMakeup = c.legacy;
        EXPECT_NEAR (character::makeupDb (p), c.expected, 1.0e-5f) << c.what;
    }
}

TEST (Colour, KeepsSilenceSilentAndLimitsExtremeSamples)
{
    for (int m : { mode::fet, mode::opto, mode::tube, mode::clean })
    {
        auto p = withMode (m);
        // High input drives the colour stages hard, yet an input of 0 still gives exactly 0 out.
        p.input = 24.0f;
        p.fetRatio = 4;
        EXPECT_EQ (character::colour (p, 0.0f, 0.0f), 0.0f) << "mode " << m;
        EXPECT_EQ (character::colour (p, 0.0f, 30.0f), 0.0f) << "mode " << m;

        const float inf = std::numeric_limits<float>::infinity();
        // Clean passes samples through unchanged. The other modes clamp the sample to ±8 before
        // the curve, so infinities give the same result as ±8.
        if (m == mode::clean)
        {
            EXPECT_EQ (character::colour (p, 0.123456f, 12.0f), 0.123456f);
        }
        else
        {
            EXPECT_TRUE (std::isfinite (character::colour (p, inf, 10.0f))) << "mode " << m;
            EXPECT_EQ (character::colour (p, inf, 10.0f), character::colour (p, 8.0f, 10.0f)) << "mode " << m;
            EXPECT_EQ (character::colour (p, -inf, 10.0f), character::colour (p, -8.0f, 10.0f))
                << "mode " << m;
        }
    }
}

TEST (Colour, FetCurveIsAsymmetricAndGrowsWithDrive)
{
    auto p = withMode (mode::fet);
    const float positive = character::colour (p, 0.8f, 6.0f);
    const float negative = character::colour (p, -0.8f, 6.0f);
    // The squared term makes the FET curve treat the positive and negative halves differently.
    EXPECT_NE (positive, -negative);

    // Expected from the curve: k = 0.5 d, tanh (k (y + 0.08 d y^2)) / k.
    const float d = 0.25f + 0.015f * 6.0f;
    const float k = 0.5f * d;
    EXPECT_NEAR (positive, std::tanh (k * (0.8f + 0.08f * d * 0.64f)) / k, 1.0e-6f);
}

//==============================================================================
TEST (LevelDetector, UsesTheCoefficientsOfItsCharacter)
{
    LevelDetector detector;
    detector.prepare (48000.0);

    // One-pole coefficient for a time constant at 48 kHz: exp(-1 / (seconds x 48000)).
    auto coefficient = [] (double seconds)
    { return static_cast<float> (std::exp (-1.0 / (seconds * 48000.0))); };

    // FET while idle: release scaled by 0.4.
    detector.startBlock ({ mode::fet, 20.0e-6f, 0.05f, false });
    EXPECT_FLOAT_EQ (detector.attackCoeff, coefficient (20.0e-6f));
    // An idle FET detector releases at 0.4 of the set 0.05 s, which gives 0.02 s.
    EXPECT_FLOAT_EQ (detector.releaseCoeff, coefficient (0.02));

    // Clean with automatic release ignores the release time: 75 ms when idle.
    detector.startBlock ({ mode::clean, 0.001f, 3.0f, true });
    EXPECT_FLOAT_EQ (detector.releaseCoeff, coefficient (0.075));

    // Fully dense: 375 ms.
    detector.density = 1.0f;
    // Automatic release for Clean runs from 75 ms when idle to 375 ms when fully dense, ignoring
    // the 3 s passed in.
    detector.startBlock ({ mode::clean, 0.001f, 3.0f, true });
    EXPECT_FLOAT_EQ (detector.releaseCoeff, coefficient (0.375));

    // Opto: slow stage 1 s after light reduction, 5 s after 15 dB or more.
    detector.memoryDb = 2.0f;
    detector.startBlock ({ mode::opto, 0.01f, 0.06f, false });
    // Opto's slow stage moves from 1 s toward 5 s in proportion to remembered reduction over 15
    // dB. 2 dB gives 1 + 4 x 2/15, about 1.53 s, and 20 dB is held at 5 s.
    EXPECT_FLOAT_EQ (detector.slowReleaseCoeff, coefficient (1.0 + 4.0 * (2.0 / 15.0)));
    detector.memoryDb = 20.0f;
    detector.startBlock ({ mode::opto, 0.01f, 0.06f, false });
    EXPECT_FLOAT_EQ (detector.slowReleaseCoeff, coefficient (5.0));
    EXPECT_FLOAT_EQ (detector.fastReleaseCoeff, coefficient (0.06));

    EXPECT_FLOAT_EQ (detector.densityRiseCoeff, coefficient (0.08));
    EXPECT_FLOAT_EQ (detector.memoryFallCoeff, coefficient (6.0));
}

TEST (LevelDetector, LimitsLevelsAndJumpsWithZeroTimes)
{
    LevelDetector detector;
    detector.prepare (48000.0);
    // Zero attack and release make the detector follow its input in one step, so the returned
    // value shows only the limits of 40 and -100.
    detector.startBlock ({ mode::tube, 0.0f, 0.0f, false });

    EXPECT_EQ (detector.step (60.0f, 0.0f), 40.0f);
    EXPECT_EQ (detector.step (-120.0f, 0.0f), -100.0f);
}

TEST (LevelDetector, DensityRisesOnlyWhileReducingMoreThanHalfADecibel)
{
    LevelDetector detector;
    detector.prepare (48000.0);
    detector.startBlock ({ mode::fet, 0.001f, 0.1f, false });

    // One second at 0.4 dB of reduction leaves density at zero. One second at 3 dB takes it above
    // 0.99.
    for (int i = 0; i < 48000; ++i)
        detector.step (-10.0f, -0.4f);
    EXPECT_EQ (detector.density, 0.0f);

    for (int i = 0; i < 48000; ++i)
        detector.step (-10.0f, -3.0f);
    EXPECT_GT (detector.density, 0.99f);

    // Dense FET detector: release up to 1.6 times the set time.
    detector.startBlock ({ mode::fet, 0.001f, 0.1f, false });
    const float dense = detector.releaseCoeff;
    // A dense FET release scales the set time by density x 1.2 + 0.4. Near full density that is
    // about 1.6 x 0.1 s, longer than 0.15 s.
    EXPECT_NEAR (dense, detector.coefficientFor ((detector.density * 1.2f + 0.4f) * 0.1f), 1.0e-7f);
    EXPECT_GT (dense, detector.coefficientFor (0.15));
}

//==============================================================================
namespace
{
// The curves written out plainly, straight from their definitions, as an
// independent check on the engine's per-sub-block kernels (which hoist the
// settings out of the sample loop).
float referenceKnee (float o, float w, float s)
{
    // o is the overshoot in dB, w the knee width and s the slope 1 - 1/ratio. Below the knee the
    // result is 0 and above it a straight line. Inside the knee a quadratic meets both ends: at o
    // = w/2 it gives -s w / 2, the same as the line.
    if (2.0f * o < -w)
        return 0.0f;
    if (2.0f * o > w)
        return -s * o;
    return -s * (o + w / 2.0f) * (o + w / 2.0f) / (2.0f * w);
}

float referenceReduction (const EngineParams& p, float e)
{
    switch (p.mode)
    {
        case mode::fet:
        {
            const float ratios[] = { 4.0f, 8.0f, 12.0f, 20.0f, 16.0f };
            // An index outside 0..4 falls back to 4:1. Index 4 also gets a 10 dB knee instead of
            // 3.
            const float r = p.fetRatio >= 0 && p.fetRatio <= 4 ? ratios[p.fetRatio] : 4.0f;
            return referenceKnee (e + 20.0f, p.fetRatio == 4 ? 10.0f : 3.0f, 1.0f - 1.0f / r);
        }
        case mode::opto:
        {
            const float o = e + 10.0f;
            const float pos = std::max (0.0f, o);
            // The Opto ratio rises from 2 toward 5 with positive overshoot, and is kept at 1.0001
            // or above.
            return referenceKnee (o, 12.0f,
                                  1.0f - 1.0f / std::max (1.0001f, 2.0f + 3.0f * pos / (pos + 15.0f)));
        }
        case mode::tube:
            return referenceKnee (e - p.threshold, 10.0f,
                                  1.0f - 1.0f / std::max (1.0001f, std::clamp (p.ratio, 1.5f, 10.0f)));
        case mode::clean:
        {
            const float o = e - p.threshold;
            // A knee below 0.01 dB is treated as a hard knee.
            const float s = 1.0f - 1.0f / std::max (1.0001f, p.ratio);
            if (p.knee < 0.01f)
                return o > 0.0f ? -s * o : 0.0f;
            return referenceKnee (o, p.knee, s);
        }
        default:
            return 0.0f;
    }
}

float referenceColour (const EngineParams& p, float y, float g)
{
    float drive = 0.0f;
    // FET drive grows with positive input and with g, and index 4 multiplies it by 2.5. Opto and
    // Tube depend on g only, and any other mode returns y unchanged.
    if (p.mode == mode::fet)
        drive = (0.25f + 0.02f * std::max (0.0f, p.input) + 0.015f * g) * (p.fetRatio == 4 ? 2.5f : 1.0f);
    else if (p.mode == mode::opto)
        drive = 0.12f + 0.008f * g;
    else if (p.mode == mode::tube)
        drive = 0.2f + 0.012f * g;
    else
        return y;

    // Drive is capped at 3, and samples are clamped to ±8 so that huge or infinite input stays
    // finite.
    const float d = std::min (3.0f, drive);
    if (d <= 0.0f)
        return y;
    const float yc = std::clamp (y, -8.0f, 8.0f);
    if (p.mode == mode::fet)
    {
        const float k = std::max (0.05f, 0.5f * d);
        return std::tanh (k * (yc + 0.08f * d * yc * yc)) / k;
    }
    const float k = std::max (0.05f, d * (p.mode == mode::opto ? 0.3f : 0.45f));
    // Opto and Tube add a 0.15 bias before tanh and subtract tanh of the bias alone. This keeps 0
    // mapped to 0 while the two halves differ.
    return (std::tanh (k * (yc + 0.15f)) - std::tanh (0.15f * k)) / k;
}

template <int Mode>
void expectKernelMatchesReference (juce::Random& random)
{
    for (int round = 0; round < 200; ++round)
    {
        EngineParams p;
        p.mode = Mode;
        // fetRatio 0..4 reaches every table entry. Input spanning -24..24 takes FET's max(0,
        // input) both ways.
        p.fetRatio = random.nextInt (5);
        p.input = random.nextFloat() * 48.0f - 24.0f;
        p.threshold = -60.0f * random.nextFloat();
        p.ratio = 1.1f + 18.9f * random.nextFloat();
        // Every seventh round forces a zero knee, to reach Clean's hard-knee branch.
        p.knee = round % 7 == 0 ? 0.0f : 24.0f * random.nextFloat();
        const character::Kernel<Mode> kernel (p);

        for (int i = 0; i < 50; ++i)
        {
            const float e = random.nextFloat() * 140.0f - 100.0f;
            // Every tenth sample reaches up to ±20, to exercise the ±8 clamp.
            const float y = (random.nextFloat() * 2.0f - 1.0f) * (i % 10 == 0 ? 20.0f : 1.5f);
            const float g = random.nextFloat() * 40.0f;
            const float r = referenceReduction (p, e);
            const float c = referenceColour (p, y, g);
            // The tolerance is one part per million plus 1e-7, which allows only float rounding
            // between kernel and reference.
            ASSERT_NEAR (kernel.reduction (e), r, std::abs (r) * 1.0e-6f + 1.0e-7f)
                << "mode " << Mode << " e " << e;
            ASSERT_NEAR (kernel.shape (y, g), c, std::abs (c) * 1.0e-6f + 1.0e-7f)
                << "mode " << Mode << " y " << y;
        }
    }
}
} // namespace

TEST (CharacterKernel, AgreesWithTheReferenceCurvesOfEveryCharacter)
{
    // The engine's sample loop uses the per-sub-block kernels; they must give
    // the reference results, not an approximation of them.
    juce::Random random (2024);
    // All four modes draw in turn from one seeded generator, so every run uses the same inputs.
    expectKernelMatchesReference<mode::fet> (random);
    expectKernelMatchesReference<mode::opto> (random);
    expectKernelMatchesReference<mode::tube> (random);
    expectKernelMatchesReference<mode::clean> (random);
}
