#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norra6::glass
{
/** Paints a lit, glossy pill button face into `area`.

    `base` colours the body's lower half, halo and rim; `highlight` the body's
    upper half. The corner radius is capped at half the height, so a large
    radius gives a full pill. A pressed face loses its drop shadow, dims and
    shows an inner shadow along its top.
*/
void drawWetPill (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, juce::Colour highlight,
                  float cornerRadius, bool pressed);
} // namespace norra6::glass
