// The engine's vector kernels against double-precision references over the
// whole input range the engine feeds them, in every instruction set the build
// has: a sweep of every k-th float of the range (k small enough that no
// interval between two tested inputs spans more than a few ulp of the output).

#include "plugin/EngineKernel.h"
#include "tests/plugin/fastmath/KernelArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using KernelFunction = void (*) (const float*, float*, int);

struct KernelSet
{
    const char* name;
    KernelFunction decibels, gain, tanh, tanhSmall;
    void (*levelTerms) (const float*, float*, int, int);
};

std::vector<KernelSet> availableSets()
{
    std::vector<KernelSet> sets{ { "portable", kerneltest::decibelsPortable, kerneltest::gainPortable,
                                   kerneltest::tanhPortable, kerneltest::tanhSmallPortable,
                                   kerneltest::levelTermsPortable } };
#if defined(__x86_64__) || defined(_M_X64)
    sets.push_back ({ "sse2", kerneltest::decibelsSse2, kerneltest::gainSse2, kerneltest::tanhSse2,
                      kerneltest::tanhSmallSse2, kerneltest::levelTermsSse2 });
    if (comp::lanes::subBlockFunctionFor (comp::lanes::Isa::fma) != nullptr)
        sets.push_back ({ "fma", kerneltest::decibelsFma, kerneltest::gainFma, kerneltest::tanhFma,
                          kerneltest::tanhSmallFma, kerneltest::levelTermsFma });
#endif
    return sets;
}

float fromBits (std::uint32_t bits)
{
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

std::uint32_t bitsOf (float f)
{
    std::uint32_t bits;
    std::memcpy (&bits, &f, sizeof bits);
    return bits;
}

/** Every stride-th positive float from lo to hi, padded to a multiple of 4. */
std::vector<float> positiveSweep (float lo, float hi, std::uint32_t stride)
{
    std::vector<float> values;
    for (std::uint32_t b = bitsOf (lo); b <= bitsOf (hi); b += stride)
        values.push_back (fromBits (b));
    values.push_back (hi);
    while (values.size() % 4 != 0)
        values.push_back (hi);
    return values;
}

/** The sweep from 1e-8 to hi mirrored to negative values, with 0. */
std::vector<float> symmetricSweep (float hi, std::uint32_t stride)
{
    // Below 1e-8 tanh (u) is u in float, and so is the kernel's u * P / Q with P (0) = Q (0) = 1.
    auto values = positiveSweep (1.0e-8f, hi, stride);
    const auto count = values.size();
    for (size_t i = 0; i < count; ++i)
        values.push_back (-values[i]);
    for (int i = 0; i < 4; ++i)
        values.push_back (0.0f);
    return values;
}

std::vector<float> applyKernel (KernelFunction f, const std::vector<float>& in)
{
    std::vector<float> out (in.size());
    f (in.data(), out.data(), static_cast<int> (in.size()));
    return out;
}

double ulpOf (double v)
{
    const float f = static_cast<float> (std::abs (v));
    return static_cast<double> (std::nextafter (f, std::numeric_limits<float>::infinity()) - f);
}
} // namespace

TEST (FastMath, LevelInDecibelsWithin1e6dBPlusTwoUlpFromFloorToCeiling)
{
    // The detectors use levels from -100 to +40 dB: |x| from 1e-5 to 100.
    const auto in = positiveSweep (1.0e-5f, 100.0f, 61);
    for (const auto& set : availableSets())
    {
        const auto out = applyKernel (set.decibels, in);
        double worst = 0.0;
        for (size_t i = 0; i < in.size(); ++i)
        {
            const double want = 20.0 * std::log10 (static_cast<double> (in[i]));
            const double error = std::abs (out[i] - want);
            worst = std::max (worst, error - 2.0 * ulpOf (want));
            ASSERT_LE (error, 1.0e-6 + 2.0 * ulpOf (want)) << set.name << " at " << in[i];
        }
        std::cout << set.name << ": largest level error beyond 2 ulp " << worst << " dB" << std::endl;
    }
}

TEST (FastMath, LevelsOutsideTheDetectorRangeLandOnTheRightSideOfItsLimits)
{
    // Below 1e-5 (and at 0 and in the subnormals) the engine floors the level at
    // -100 dB, above 100 it limits it to +40 dB: the kernel must only stay on
    // the right side and finite.
    std::vector<float> quiet = positiveSweep (1.0e-38f, 9.99e-6f, 4099);
    quiet.insert (quiet.end(), { 0.0f, 1.0e-45f, 1.0e-40f, std::numeric_limits<float>::denorm_min() });
    std::vector<float> loud = positiveSweep (100.0f, 3.0e38f, 4099);
    for (const auto& set : availableSets())
    {
        const auto quietOut = applyKernel (set.decibels, quiet);
        for (size_t i = 0; i < quiet.size(); ++i)
            ASSERT_TRUE (std::isfinite (quietOut[i]) && quietOut[i] <= -100.0f)
                << set.name << " at " << quiet[i];
        const auto loudOut = applyKernel (set.decibels, loud);
        for (size_t i = 0; i < loud.size(); ++i)
            ASSERT_TRUE (std::isfinite (loudOut[i]) && loudOut[i] >= 39.9999f)
                << set.name << " at " << loud[i];
    }
}

TEST (FastMath, GainOfReductionWithin3e7Plus7e9PerDecibelRelativeAndSilentFromMinus100dB)
{
    const auto reductions = []
    {
        std::vector<float> r;
        for (float db = -100.0f; db <= 0.0f; db = std::nextafter (db, 1.0f) + 3.0e-5f)
            r.push_back (db);
        r.push_back (0.0f);
        while (r.size() % 4 != 0)
            r.push_back (0.0f);
        return r;
    }();
    const std::vector<float> silent{ -100.0f, -100.5f, -140.0f, -1000.0f };

    for (const auto& set : availableSets())
    {
        const auto out = applyKernel (set.gain, reductions);
        double worst = 0.0;
        for (size_t i = 0; i < reductions.size(); ++i)
        {
            if (reductions[i] <= -100.0f)
                continue;
            const double want = std::pow (10.0, reductions[i] / 20.0);
            const double relative = std::abs (out[i] - want) / want;
            worst = std::max (worst, relative);
            // The scaling of the reduction to an exponent of two rounds to half
            // an ulp of up to 16.6, which the power turns into up to 7e-9 per dB.
            ASSERT_LE (relative, 3.0e-7 + 7.0e-9 * std::abs (reductions[i]))
                << set.name << " at " << reductions[i] << " dB";
        }
        std::cout << set.name << ": largest relative gain error " << worst << std::endl;

        for (float g : applyKernel (set.gain, silent))
            EXPECT_EQ (g, 0.0f) << set.name;
    }
}

TEST (FastMath, TanhWithin4e7AbsoluteAndRelativeOverEachKernelsRange)
{
    struct Range
    {
        const char* name;
        float limit;
        KernelFunction KernelSet::*kernel;
    };
    const Range ranges[] = { { "tanh", 9.0f, &KernelSet::tanh },
                             { "tanhSmall", 4.0f, &KernelSet::tanhSmall } };

    for (const auto& range : ranges)
    {
        const auto in = symmetricSweep (range.limit, 101);
        for (const auto& set : availableSets())
        {
            const auto out = applyKernel (set.*(range.kernel), in);
            double worstAbsolute = 0.0, worstRelative = 0.0;
            for (size_t i = 0; i < in.size(); ++i)
            {
                const double want = std::tanh (static_cast<double> (in[i]));
                const double absolute = std::abs (out[i] - want);
                const double relative = want != 0.0 ? absolute / std::abs (want) : absolute;
                worstAbsolute = std::max (worstAbsolute, absolute);
                worstRelative = std::max (worstRelative, relative);
                ASSERT_LE (absolute, 4e-7) << set.name << " " << range.name << " at " << in[i];
                ASSERT_LE (relative, 4e-7) << set.name << " " << range.name << " at " << in[i];
            }
            std::cout << set.name << " " << range.name << ": largest absolute error " << worstAbsolute
                      << ", relative " << worstRelative << std::endl;
        }
    }
}

TEST (FastMath, LevelTermsOfTheColourStageWithin2e6dBOverTheirRanges)
{
    // The level of the colour stage's output, term by term: each polynomial over
    // the whole range the engine allows it (squared arguments up to 1, |w| up to
    // 0.16), against double precision, to 1e-6 dB (the fits are within 1e-7 dB;
    // the rest is float rounding of terms of up to 4.3 dB), the short cosh term
    // (degree 3, within 1.5e-6 dB as fitted) to 2e-6 dB.
    struct Term
    {
        const char* name;
        int which;
        float lo, hi;
        double (*reference) (double);
    };
    const Term terms[] = {
        { "20 log10 (tanh (u) / u)", 0, 0.0f, 1.0f,
          [] (double s)
          { return s == 0.0 ? 0.0 : 20.0 * std::log10 (std::tanh (std::sqrt (s)) / std::sqrt (s)); } },
        { "20 log10 (sinh (v) / v)", 1, 0.0f, 1.0f,
          [] (double s)
          { return s == 0.0 ? 0.0 : 20.0 * std::log10 (std::sinh (std::sqrt (s)) / std::sqrt (s)); } },
        { "20 log10 cosh (a)", 2, 0.0f, 1.0f,
          [] (double s) { return 20.0 * std::log10 (std::cosh (std::sqrt (s))); } },
        { "20 log10 (1 + w)", 3, -0.16f, 0.16f, [] (double w) { return 20.0 * std::log10 (1.0 + w); } },
        { "short 20 log10 (sinh (v) / v)", 4, 0.0f, 0.25f,
          [] (double s)
          { return s == 0.0 ? 0.0 : 20.0 * std::log10 (std::sinh (std::sqrt (s)) / std::sqrt (s)); } },
        { "short 20 log10 cosh (a)", 5, 0.0f, 0.25f,
          [] (double s) { return 20.0 * std::log10 (std::cosh (std::sqrt (s))); } },
    };

    for (const auto& term : terms)
    {
        std::vector<float> in;
        for (int i = 0; i <= 400000; ++i)
            in.push_back (term.lo + (term.hi - term.lo) * static_cast<float> (i) / 400000.0f);
        while (in.size() % 4 != 0)
            in.push_back (term.hi);

        for (const auto& set : availableSets())
        {
            std::vector<float> out (in.size());
            set.levelTerms (in.data(), out.data(), static_cast<int> (in.size()), term.which);
            double worst = 0.0;
            for (size_t i = 0; i < in.size(); ++i)
            {
                const double error = std::abs (out[i] - term.reference (in[i]));
                worst = std::max (worst, error);
                ASSERT_LE (error, term.which == 5 ? 2.0e-6 : 1.0e-6)
                    << set.name << " " << term.name << " at " << in[i];
            }
            std::cout << set.name << " " << term.name << ": largest error " << worst << " dB" << std::endl;
        }
    }
}
