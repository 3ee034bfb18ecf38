/*
 * Gives the light colour part way through a cross-fade: current() eases elapsed/duration through
 * easedProgress, then interpolates hue, saturation, brightness and alpha separately.
 */
#include "norra6/glass/LightMix.h"

#include "norra6/glass/ColourMaths.h"

namespace norra6::glass
{
float LightMix::easedProgress (float t)
{
    t = juce::jlimit (0.0f, 1.0f, t);

    auto u = t;

    for (int step = 0; step < 4; ++step)
    {
        const auto x = 0.58f * u * u * u - 0.06f * u * u + 0.48f * u;
        const auto slope = 1.74f * u * u - 0.12f * u + 0.48f;
        // Newton steps on x(u) = t, with slope as dx/du, starting from u = t; four steps are taken
        // with no test for convergence.
        u -= (x - t) / slope;
    }

    // The eased-out result is 1 - v³, with v clamped to 0..1; for example u = 0.5 gives v = 0.5
    // and a result of 0.875.
    const auto v = u < 0.0f ? 1.0f : 1.0f - juce::jmin (u, 1.0f);
    return 1.0f - v * v * v;
}

juce::Colour LightMix::current() const
{
    // The negated tests also send a NaN duration or elapsed straight to target.
    if (!(duration > 0.0f) || !(elapsed < duration))
        return target;

    const auto p = easedProgress (elapsed / duration);

    auto hue = fromHue + hueDelta * p;

    if (hue < 0.0f)
        hue += 1.0f;
    else if (hue >= 1.0f)
        hue -= 1.0f;

    const auto saturation = fromSaturation + (toSaturation - fromSaturation) * p;
    const auto brightness = fromBrightness + (toBrightness - fromBrightness) * p;
    const auto alpha = fromAlpha + (toAlpha - fromAlpha) * p;

    return juce::Colour (hue, saturation, brightness, alphaByte (alpha));
}
} // namespace norra6::glass
