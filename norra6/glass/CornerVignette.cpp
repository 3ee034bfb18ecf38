/*
 * Paints one radial shadow per corner, each fading from black at the corner to transparent,
 * clipped to the area.
 */
#include "norra6/glass/CornerVignette.h"

#include "norra6/glass/ColourMaths.h"

namespace norra6::glass
{
void paintCornerVignette (juce::Graphics& g, juce::Rectangle<float> area, float strength)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || strength <= 0.0f)
        return;

    // With 1 and 0.2 both in the list this is min(strength, 0.2), so a strength of 0.5 paints at
    // 0.2.
    const auto s = juce::jmin (strength, 1.0f, 0.2f);
    const auto centre = area.getCentre();
    // The radius is 0.4 of the half-diagonal; 300 × 400 gives 0.4 × 250 = 100. Each gradient's
    // edge point lies exactly this far from its corner, so the fade ends on the square's inscribed
    // circle.
    const auto radius = 0.4f * 0.5f * std::hypot (area.getWidth(), area.getHeight());

    const auto black = [] (float alpha) { return juce::Colours::black.withAlpha (alphaByte (alpha)); };

    for (const auto corner :
         { area.getTopLeft(), area.getTopRight(), area.getBottomLeft(), area.getBottomRight() })
    {
        const auto edge = corner + (centre - corner) * 0.4f;

        juce::ColourGradient gradient (black (s), corner, juce::Colours::transparentBlack, edge, true);
        gradient.addColour (0.4, black (0.42f * s));
        gradient.addColour (0.7, black (0.12f * s));

        const auto square = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (corner);

        g.setGradientFill (gradient);
        // Intersecting with the area keeps the squares, which are centred on the corners, from
        // painting outside it.
        g.fillRect (square.getIntersection (area));
    }
}
} // namespace norra6::glass
