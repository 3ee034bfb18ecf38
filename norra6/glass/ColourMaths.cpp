/*
 * Implements the kit's 8-bit colour arithmetic. Channel results pass through one truncating clamp,
 * while alpha bytes are rounded.
 */
#include "norra6/glass/ColourMaths.h"

namespace norra6::glass
{
namespace
{
// The int cast truncates toward zero before the clamp, so 127.9 gives 127 and any negative product
// gives 0.
juce::uint8 truncatedChannel (float value) noexcept
{
    return (juce::uint8) juce::jlimit (0, 255, (int) value);
}
} // namespace

juce::Colour timesChannels (juce::Colour colour, float k) noexcept
{
    return juce::Colour (truncatedChannel ((float) colour.getRed() * k),
                         truncatedChannel ((float) colour.getGreen() * k),
                         truncatedChannel ((float) colour.getBlue() * k), colour.getAlpha());
}

juce::Colour mixedTowardWhite (juce::Colour colour, float k) noexcept
{
    // k = 1 keeps the channel and k = 0 gives white; c = 100 with k = 0.5 gives 255 - 77.5 =
    // 177.5, stored as 177.
    const auto mix = [k] (juce::uint8 c) { return truncatedChannel (255.0f - k * (float) (255 - c)); };

    return juce::Colour (mix (colour.getRed()), mix (colour.getGreen()), mix (colour.getBlue()),
                         colour.getAlpha());
}

// GlassLookAndFeel::setLightColour uses this to derive lightColourHi; the default 0xffff4a2b
// becomes 0xffff7861.
juce::Colour lightHighlightFor (juce::Colour light) noexcept
{
    // The framework's brighter() is the documented rule; it truncates exactly
    // like the 20/27 mix for every 8-bit channel value.
    return light.brighter (0.35f);
}

juce::uint8 alphaByte (float alpha) noexcept
{
    if (alpha <= 0.0f)
        return 0;

    if (alpha >= 1.0f)
        return 255;

    // Rounds rather than truncates: 0.5 becomes 128.
    return (juce::uint8) juce::roundToInt (255.0f * alpha);
}
} // namespace norra6::glass
