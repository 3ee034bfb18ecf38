/*
 * Sizes and paints tooltip bubbles for a window that uses the glass look. getTooltipBounds
 * measures the text with the shared tooltip layout at the fixed wrap width and places a bubble
 * with fixed margins round it. drawTooltip fills, highlights and outlines that bubble, then lays
 * the text out again at the width it was given. The window installs its own look-and-feel member
 * when built and detaches it when destroyed.
 */
#include "norra6/ui/GlassTooltipWindow.h"

#include "norra6/glass/Palette.h"
#include "norra6/ui/TooltipLayout.h"

namespace norra6::ui
{
juce::Rectangle<int> GlassTooltipLookAndFeel::getTooltipBounds (const juce::String& text,
                                                                juce::Point<int> screenPos,
                                                                juce::Rectangle<int> parentArea)
{
    const auto layout = detail::makeTooltipLayout (text, wrapWidth);
    const auto lw = (int) std::ceil (layout.getWidth());
    const auto lh = (int) std::ceil (layout.getHeight());

    auto x = screenPos.x + 18;
    auto y = screenPos.y + 22;

    // Flipping left puts the bubble's right edge 12 px left of the pointer: x = pointer − (lw +
    // 36), and the bubble is lw + 24 wide.
    if ((float) screenPos.x > parentArea.toFloat().getCentreX())
        x = screenPos.x - (lw + 36);

    // Flipping up puts the bubble's bottom 8 px above the pointer: y = pointer − (lh + 26), and
    // the bubble is lh + 18 tall.
    if ((float) screenPos.y > parentArea.toFloat().getCentreY())
        y = screenPos.y - (lh + 26);

    // The 24 and 18 are the total horizontal and vertical text margins; constrainedWithin moves
    // the bubble back inside the area, or shrinks it if it is larger than the area.
    return juce::Rectangle<int> (x, y, lw + 24, lh + 18).constrainedWithin (parentArea);
}

void GlassTooltipLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // The shape is inset half a pixel so its 1 px outline falls on whole pixels; sizes stop at
    // zero for an empty window.
    const auto w = (float) juce::jmax (width - 1, 0);
    const auto h = (float) juce::jmax (height - 1, 0);

    juce::Path shape;
    shape.addRoundedRectangle (0.5f, 0.5f, w, h, 7.0f);

    // A vertical gradient, from a slightly brightened bar colour at the top to the glass
    // background at the bottom, both nearly opaque.
    g.setGradientFill (juce::ColourGradient (glass::bar.brighter (0.05f).withAlpha ((juce::uint8) 0xfb), 0.0f,
                                             0.0f, glass::glassBg.withAlpha ((juce::uint8) 0xfb), 0.0f, h,
                                             false));
    g.fillPath (shape);

    {
        // The faint top highlight is clipped to the rounded shape so it stops short of the
        // corners; the saved state drops that clip again before the outline is stroked.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (shape);
        g.setColour (glass::textHi.withAlpha ((juce::uint8) 0x0e));
        g.fillRect (juce::Rectangle<float> (4.7f, 1.3f, w - 8.4f, 1.0f));
    }

    g.setColour (glass::line);
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    // The text is wrapped at the full bubble width less its margins, the width
    // getTooltipBounds measured it at: a pixel less would wrap a line that was
    // measured to fit, and its last word would hang below the bubble.
    detail::makeTooltipLayout (text, juce::jmax ((float) width - 24.0f, 0.0f))
        .draw (g, { 12.5f, 9.5f, juce::jmax (w - 24.0f, 0.0f), juce::jmax (h - 18.0f, 0.0f) });
}

GlassTooltipWindow::GlassTooltipWindow (juce::Component* parent, int delayMs)
    : juce::TooltipWindow (parent, delayMs)
{
    setOpaque (false);
    setLookAndFeel (&lookAndFeel);
}

GlassTooltipWindow::~GlassTooltipWindow()
{
    // The look-and-feel member is destroyed after this body, so it is detached here first and the
    // window never points at a dead object.
    setLookAndFeel (nullptr);
}
} // namespace norra6::ui
