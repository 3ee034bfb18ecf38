/*
 * Paints a glossy pill in layers, back to front, so the order matters. First an unpressed drop
 * shadow 1.1 px lower, then a faint base-coloured halo 1.8 px outside. Next a body gradient from
 * the adjusted highlight to the darkened base. Then, clipped to the body, a top sheen, a bottom
 * glow, a dark bottom edge and, when pressed, an inner top shadow. Last comes a light rim stroke.
 */
#include "norra6/glass/WetPill.h"

#include "norra6/glass/ColourMaths.h"

namespace norra6::glass
{
namespace
{
juce::Colour white (juce::uint8 alpha)
{
    return juce::Colours::white.withAlpha (alpha);
}

// Callers pass at least two stops. The first and last become the gradient's ends at the rect's top
// and bottom whatever their positions say, and only the stops between are added at their given
// proportions.
void fillVertical (juce::Graphics& g, juce::Rectangle<float> rect,
                   std::initializer_list<std::pair<double, juce::Colour>> stops)
{
    const auto cx = rect.getCentreX();
    const auto first = *stops.begin();
    const auto last = *(stops.end() - 1);

    juce::ColourGradient gradient (first.second, cx, rect.getY(), last.second, cx, rect.getBottom(), false);

    for (auto it = stops.begin() + 1; it != stops.end() - 1; ++it)
        gradient.addColour (it->first, it->second);

    g.setGradientFill (gradient);
    g.fillRect (rect);
}
} // namespace

void drawWetPill (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, juce::Colour highlight,
                  float cornerRadius, bool pressed)
{
    // For example, height 20 with radius 50 gives 10, so each end is a full semicircle.
    const auto r = juce::jmin (area.getHeight() * 0.5f, cornerRadius);
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();
    const auto cx = area.getCentreX();

    if (!pressed)
    {
        g.setColour (juce::Colour (0x38000000));
        g.fillRoundedRectangle ({ x, y + 1.1f, w, h }, r);
    }

    g.setColour (base.withAlpha ((juce::uint8) 0x38));
    g.fillRoundedRectangle (area.expanded (1.8f), r + 1.8f);

    // Both gradient ends keep their source colour's alpha, whatever the colour adjustments
    // produce.
    const auto top =
        (pressed ? timesChannels (highlight, 0.9259259f) : mixedTowardWhite (highlight, 50.0f / 59.0f))
            .withAlpha (highlight.getAlpha());
    const auto bottom = timesChannels (base, pressed ? 0.8f : 0.86956525f).withAlpha (base.getAlpha());

    juce::Path body;
    body.addRoundedRectangle (area, r);

    g.setGradientFill (juce::ColourGradient (top, cx, y, bottom, cx, y + h, false));
    g.fillPath (body);

    {
        // The clip to the body lasts only for this block, so the rim stroke after it is drawn
        // without it.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (body);

        // Top sheen over the upper 55 percent, fading to clear; it is weaker when pressed.
        fillVertical (g, { x, y, w, 0.55f * h },
                      { { 0.0, white (pressed ? 0x2e : 0x6b) },
                        { 0.38, white (pressed ? 0x1a : 0x38) },
                        { 1.0, white (0) } });

        // Bottom glow over the lowest 24 percent, brightest at the very bottom.
        fillVertical (g, { x, y + h - 0.24f * h, w, 0.24f * h },
                      { { 0.0, white (0) }, { 1.0, white (0x2e) } });

        g.setColour (timesChannels (base, 0.64516133f).withAlpha ((juce::uint8) 0x73));
        g.fillRect (juce::Rectangle<float>{ x, y + h - 1.4f, w, 1.4f });

        if (pressed)
        {
            const auto shadow = timesChannels (base, 0.61728394f);
            fillVertical (g, { x, y, w, 0.48f * h },
                          { { 0.0, shadow.withAlpha ((juce::uint8) 0x6b) },
                            { 0.45, shadow.withAlpha ((juce::uint8) 0x29) },
                            { 1.0, shadow.withAlpha ((juce::uint8) 0) } });
        }
    }

    // The rim is inset 0.9 px and its radius reduced by the same amount, so the 1.1 px stroke
    // follows the body's curve just inside its outline.
    const auto rim =
        area.reduced (0.9f).withWidth (juce::jmax (0.0f, w - 1.8f)).withHeight (juce::jmax (0.0f, h - 1.8f));
    g.setColour (mixedTowardWhite (base, 20.0f / 27.0f).withAlpha ((juce::uint8) (pressed ? 0x4c : 0x99)));
    g.drawRoundedRectangle (rim, juce::jmax (0.0f, r - 0.9f), 1.1f);
}
} // namespace norra6::glass
