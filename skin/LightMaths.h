#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The colour and rounding rules the skin drawing shares. Each one decides a
    cache key or a visible colour, so they are kept in one place and exact.
*/
namespace morskin
{
/** Rounds half away from zero (2.5 -> 3, -2.5 -> -3), unlike juce::roundToInt. */
int roundHalfAway (float value) noexcept;

/** Red, green and blue masked to multiples of 8 (5 bits each), made opaque:
    colours that differ only in their low bits share cached art.
*/
juce::Colour quantisedLight (juce::Colour colour) noexcept;

/** Relative luminance of a colour's red, green and blue through the sRGB curve. */
float linearLuminance (juce::Colour colour) noexcept;

/** How strongly light of this colour is applied to the knob art: 0.42 over its
    luminance (floored at 0.05), limited to 0.7 .. 1.3, so dark lights are
    boosted and bright ones damped to a similar visible glow.
*/
float lightGainFor (juce::Colour light) noexcept;

/** The opaque `light` mixed with white by the first of 0, 0.05, 0.10 .. 1 at
    which its luminance reaches `luminance`.
*/
juce::Colour mixedUntilLuminance (juce::Colour light, float luminance) noexcept;

/** The physical pixel scale of a graphics context, at least 1. */
float physicalScaleOf (juce::Graphics& g);
} // namespace morskin
