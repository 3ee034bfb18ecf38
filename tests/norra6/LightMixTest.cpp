/*
 * Checks LightMix, which blends from a hue, saturation, brightness and alpha toward a target
 * colour over duration seconds. current() maps elapsed/duration through easedProgress, which is a
 * cubic Bezier timing curve followed by an ease-out, and interpolates each component. Hue moves by
 * hueDelta and wraps past 1. At or past the end, or with a zero or negative duration, it returns
 * the target exactly.
 */
#include "norra6/glass/LightMix.h"

#include <gtest/gtest.h>

namespace
{
// Starts at pure red, with hue 0, full saturation and brightness, and opaque, and moves half the
// hue circle over 0.4 s.
norra6::glass::LightMix redToCyan()
{
    norra6::glass::LightMix mix;
    mix.target = juce::Colour (0xff00e5ff);
    mix.fromHue = 0.0f;
    mix.fromSaturation = 1.0f;
    mix.fromBrightness = 1.0f;
    mix.fromAlpha = 1.0f;
    mix.toHue = 0.5f;
    mix.toSaturation = 0.5f;
    mix.toBrightness = 0.6f;
    mix.toAlpha = 0.5f;
    mix.hueDelta = 0.5f;
    mix.duration = 0.4f;
    return mix;
}

// The eased progress computed independently: bisect the Bezier's x-curve for
// its parameter, then ease out.
double referenceProgress (double t)
{
    // Bisection works because 0.58u³ - 0.06u² + 0.48u has derivative 1.74u² - 0.12u + 0.48,
    // positive on [0, 1], so each t has one u. A hundred halvings pin u far below the 2e-4
    // tolerance, and the eased value is then 1 - (1 - u)³.
    double lo = 0.0, hi = 1.0;

    for (int i = 0; i < 100; ++i)
    {
        const auto mid = 0.5 * (lo + hi);
        const auto x = 0.58 * mid * mid * mid - 0.06 * mid * mid + 0.48 * mid;
        (x < t ? lo : hi) = mid;
    }

    const auto u = 0.5 * (lo + hi);
    return 1.0 - std::pow (1.0 - u, 3.0);
}
} // namespace

TEST (LightMix, EndsAndDegenerateDurationsGiveTheTarget)
{
    auto mix = redToCyan();

    mix.elapsed = mix.duration;
    EXPECT_EQ (mix.current(), mix.target);

    mix.elapsed = mix.duration * 3.0f;
    EXPECT_EQ (mix.current(), mix.target);

    mix.duration = 0.0f;
    mix.elapsed = 0.0f;
    EXPECT_EQ (mix.current(), mix.target);

    mix.duration = -1.0f;
    EXPECT_EQ (mix.current(), mix.target);
}

TEST (LightMix, StartsAtTheFromColour)
{
    auto mix = redToCyan();
    mix.elapsed = 0.0f;

    EXPECT_EQ (mix.current().getARGB(), 0xffff0000u);
}

TEST (LightMix, EasingFollowsTheCurveAndIsMonotonic)
{
    EXPECT_FLOAT_EQ (norra6::glass::LightMix::easedProgress (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (norra6::glass::LightMix::easedProgress (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (norra6::glass::LightMix::easedProgress (-2.0f), 0.0f);
    EXPECT_FLOAT_EQ (norra6::glass::LightMix::easedProgress (3.0f), 1.0f);

    auto previous = 0.0f;

    for (int i = 1; i <= 40; ++i)
    {
        const auto t = (float) i / 40.0f;
        const auto p = norra6::glass::LightMix::easedProgress (t);

        EXPECT_NEAR (p, referenceProgress (t), 2.0e-4) << "t = " << t;
        EXPECT_GE (p, previous) << "t = " << t;
        previous = p;
    }

    // Eased out: well ahead of linear progress at the quarter mark.
    EXPECT_GT (norra6::glass::LightMix::easedProgress (0.25f), 0.5f);
}

TEST (LightMix, MidwayColourInterpolatesByTheEasedProgressAndWrapsHue)
{
    auto mix = redToCyan();
    // Elapsed 0.1 of 0.4 gives t = 0.25, where the eased progress exceeds 0.5, so 0.9 + 0.3p
    // passes 1 and the hue must wrap back by 1.
    mix.fromHue = 0.9f;
    mix.hueDelta = 0.3f; // through red, ending at 0.2
    mix.elapsed = 0.1f;  // a quarter of the way

    const auto p = (float) referenceProgress (0.25);
    const auto colour = mix.current();

    EXPECT_NEAR (colour.getHue(), 0.9f + 0.3f * p - 1.0f, 0.01f);
    EXPECT_NEAR (colour.getSaturation(), 1.0f - 0.5f * p, 0.01f);
    EXPECT_NEAR (colour.getBrightness(), 1.0f - 0.4f * p, 0.01f);
    // Alpha falls from 1 toward 0.5 by p and is rounded to a byte.
    EXPECT_EQ ((int) colour.getAlpha(), juce::roundToInt (255.0f * (1.0f - 0.5f * p)));
}
