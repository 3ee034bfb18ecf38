#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norra6::glass
{
/** A 128 x 128 tile of black and white grain, alpha 0.25 to 0.75.

    The generator is seeded with a fixed value, so every call and every run
    gives the same pixels and a tiled fill never shimmers between repaints.
*/
juce::Image grainTile();
} // namespace norra6::glass
