#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The few pieces of colour arithmetic the kit's painting is written in. They
    work on 8-bit channels and truncate, so that a painted colour is exactly the
    one the drawing rules name, not one that differs by a rounding step.
*/
namespace norra6::glass
{
/** Red, green and blue multiplied by k and truncated; alpha kept. */
juce::Colour timesChannels (juce::Colour colour, float k) noexcept;

/** Each of red, green and blue c becomes 255 - k * (255 - c), truncated; alpha kept. */
juce::Colour mixedTowardWhite (juce::Colour colour, float k) noexcept;

/** The highlight partner of a light colour: brighter by 0.35 in the framework's
    sense, i.e. every channel moved 7/27 of the way to white, truncated.
*/
juce::Colour lightHighlightFor (juce::Colour light) noexcept;

/** An alpha in 0..1 as a byte: 0 at or below 0, 255 at or above 1, rounded between. */
juce::uint8 alphaByte (float alpha) noexcept;
} // namespace norra6::glass
