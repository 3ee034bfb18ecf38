#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norra6
{
/** The one font rule of the kit: the default typeface at the given height, in
    the style "Bold" or "Regular". Every piece of text in the kit is set with it.
*/
juce::Font brandFont (float height, bool bold);
} // namespace norra6
