/*
 * Small colour and scale helpers with no shared state; linearLuminance feeds both the light gain
 * and the white-mixing search.
 */
#include "skin/LightMaths.h"

#include <cmath>

namespace morskin
{
int roundHalfAway (float value) noexcept
{
    // std::round sends halfway cases away from zero, the rule the header promises.
    return (int) std::round (value);
}

juce::Colour quantisedLight (juce::Colour colour) noexcept
{
    return juce::Colour ((juce::uint8) (colour.getRed() & 0xf8), (juce::uint8) (colour.getGreen() & 0xf8),
                         (juce::uint8) (colour.getBlue() & 0xf8));
}

float linearLuminance (juce::Colour colour) noexcept
{
    const auto linear = [] (juce::uint8 channel)
    {
        const auto v = (float) channel / 255.0f;
        // Values at or below 0.04045 lie on the linear segment of the sRGB curve, others on the
        // 2.4 power part.
        return v <= 0.04045f ? v / 12.92f : std::pow ((v + 0.055f) / 1.055f, 2.4f);
    };

    return 0.2126f * linear (colour.getRed()) + 0.7152f * linear (colour.getGreen()) +
           0.0722f * linear (colour.getBlue());
}

float lightGainFor (juce::Colour light) noexcept
{
    // White has luminance 1, giving 0.42, raised to 0.7; black floors at 0.05, giving 8.4, capped
    // at 1.3.
    return juce::jlimit (0.7f, 1.3f, 0.42f / juce::jmax (linearLuminance (light), 0.05f));
}

juce::Colour mixedUntilLuminance (juce::Colour light, float luminance) noexcept
{
    const auto opaque = light.withAlpha ((juce::uint8) 0xff);

    // Twenty-one steps of 0.05; white is returned only if no step, white included, reaches the
    // target.
    for (int step = 0; step <= 20; ++step)
    {
        const auto mixed = opaque.interpolatedWith (juce::Colours::white, (float) step * 0.05f);

        if (linearLuminance (mixed) >= luminance)
            return mixed;
    }

    return juce::Colours::white;
}

float physicalScaleOf (juce::Graphics& g)
{
    return juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
}
} // namespace morskin
