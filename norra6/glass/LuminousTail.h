#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norra6::glass
{
/** `tail` pulled toward the hue of `lead` when `lead` is a warm, saturated
    colour (reds, oranges, yellows and magenta-reds); otherwise `tail` unchanged.

    The result keeps the tail's brightness and gains saturation with the lead's
    warmth and saturation, so a glow fading out of a warm light stays warm
    instead of turning grey.
*/
juce::Colour luminousTail (juce::Colour lead, juce::Colour tail);
} // namespace norra6::glass
