#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norra6::glass
{
/** Darkens the four corners of `area` with soft radial shadows.

    The strength is capped at 0.2 so that a vignette can frame a panel but never
    swallow what is in its corners; nothing is drawn for an empty area or a
    strength of 0 or below.
*/
void paintCornerVignette (juce::Graphics& g, juce::Rectangle<float> area, float strength);
} // namespace norra6::glass
