#include "editor/GrDisplay.h"

#include "editor/Theme.h"
#include "norra6/glass/BrandFont.h"
#include "norra6/glass/CornerVignette.h"
#include "norra6/glass/GrainTile.h"
#include "norra6/glass/LuminousTail.h"

#include <cmath>

namespace compui
{
GrDisplay::GrDisplay()
{
    setTitle ("Gain reduction display");
    setDescription ("Live gain-reduction history, needle and readout");
    setOpaque (true);
}

void GrDisplay::cancelInteraction()
{
    const auto wasDragging = dragging;
    dragging = false;
    hover = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (wasDragging && onDragEnd)
        onDragEnd();
}

juce::String GrDisplay::getTooltip()
{
    return hover ? hoverTooltip : juce::String();
}

bool GrDisplay::setLayoutFields (juce::Rectangle<float> leftWell, juce::Rectangle<float> rightWell,
                                 float newStripTop, float newUiScale)
{
    if (leftWell == wells[0] && rightWell == wells[1] && newStripTop == stripTop && newUiScale == uiScale)
        return false;

    wells[0] = leftWell;
    wells[1] = rightWell;
    stripTop = newStripTop;
    uiScale = newUiScale;
    dirty = true;
    repaint();
    return true;
}

void GrDisplay::setModeColour (juce::Colour colour)
{
    if (colour == modeColour)
        return;

    modeColour = colour;
    dirty = true;
    repaint();
}

void GrDisplay::setLightColours (juce::Colour l1, juce::Colour l2)
{
    light1 = l1;
    light2 = l2;
    repaint();
}

void GrDisplay::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;

    bypassed = shouldBeBypassed;

    if (bypassed)
        cancelInteraction();

    repaint();
}

void GrDisplay::resized()
{
    cancelInteraction();
    dirty = true;
}

void GrDisplay::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto p = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (width > 0.0f && height > 0.0f && (dirty || !background.isValid() || p != backgroundScale))
        rebuildBackground (p);

    const auto opacity = (bypassed ? 0.3f : 1.0f) * glow;

    if (!background.isValid() || opacity < 0.999f)
        g.fillAll (comp::theme::glass);

    if (background.isValid() && opacity > 0.004f)
    {
        g.setOpacity (opacity);
        g.drawImageTransformed (background, juce::AffineTransform::scale (1.0f / backgroundScale));
    }
}

void GrDisplay::rebuildBackground (float pixelScale)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // Opaque (the glass is its first layer), so it is kept without alpha and
    // drawn as a plain copy.
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (width * pixelScale)),
                       juce::jmax (1, juce::roundToInt (height * pixelScale)), true,
                       juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (pixelScale));
        paintBackgroundLayers (g, width, height);
    }

    background = image;
    backgroundScale = pixelScale;
    dirty = false;
}

void GrDisplay::paintBackgroundLayers (juce::Graphics& g, float W, float H) const
{
    const auto s = uiScale;
    const auto c = modeColour;
    const auto at = [] (juce::Colour colour, float fraction)
    { return colour.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (255.0f * fraction))); };

    // The glows' colours: a lifted light k, its warm-keeping tail t.
    const auto hue = c.getHue();
    const auto delta = (hue > 0.04f && hue < 0.22f) ? -0.06f : 0.06f;
    const auto isOpto = c == juce::Colour (0xfff2c14e);
    const auto a = isOpto ? 0.123f : 0.15f;
    const auto b = isOpto ? 0.0902f : 0.11f;
    const auto d = isOpto ? 0.0697f : 0.085f;
    const auto whiten = [] (juce::uint8 ch) { return (juce::uint8) (255.0 - (255.0 - ch) * 5.0 / 7.0); };
    const auto w =
        juce::Colour (whiten (c.getRed()), whiten (c.getGreen()), whiten (c.getBlue()), c.getAlpha());
    const auto k = c.withMultipliedBrightness (1.55f).interpolatedWith (w, 0.4f);
    const auto t = norra6::glass::luminousTail (c, k);
    const auto maxSide = juce::jmax (W, H);
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, W, H);

    // a. Glass with a trace of the light.
    g.fillAll (comp::theme::glass);
    g.fillAll (at (c, 0.03f));

    const auto radial = [&] (juce::Point<float> centre, float radius,
                             std::initializer_list<std::pair<double, juce::Colour>> stops,
                             juce::Rectangle<float> fill)
    {
        juce::ColourGradient gradient (stops.begin()->second, centre, std::prev (stops.end())->second,
                                       centre.translated (radius, 0.0f), true);
        for (const auto& [position, colour] : stops)
            gradient.addColour (position, colour);
        g.setGradientFill (gradient);
        g.fillRect (fill);
    };

    // b. Main glow.
    const juce::Point<float> centre (0.5f * W, 0.42f * H);
    radial (centre, 0.85f * maxSide,
            { { 0.0, at (k, a) },
              { 0.18, at (k.interpolatedWith (t, 0.3f), 0.62f * a) },
              { 0.36, at (k.interpolatedWith (t, 0.7f), 0.3f * a) },
              { 0.55, at (t, juce::jmin (0.02f, a)) },
              { 0.7, at (t, 0.0f) },
              { 1.0, at (t, 0.0f) } },
            area);

    // c. Core glow, in the square around the centre.
    const auto r = 0.22f * maxSide;
    radial (centre, r,
            { { 0.0, at (k, b) },
              { 0.3, at (k.interpolatedWith (t, 0.25f), 0.6f * b) },
              { 0.6, at (k.interpolatedWith (t, 0.65f), 0.22f * b) },
              { 0.85, at (t, 0.06f * b) },
              { 1.0, at (t, 0.0f) } },
            juce::Rectangle<float> (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r).getIntersection (area));

    // d. Side glow in a neighbouring hue.
    const auto shifted = [delta] (juce::Colour colour)
    {
        auto h = colour.getHue() + delta;
        h -= std::floor (h);
        return juce::Colour::fromHSV (h, colour.getSaturation(), colour.getBrightness(),
                                      colour.getFloatAlpha());
    };
    const auto k2 = shifted (k);
    const auto t2 = norra6::glass::luminousTail (shifted (c), k2);
    radial ({ 0.24f * W, 0.88f * H }, 0.6f * maxSide,
            { { 0.0, k2.withAlpha ((juce::uint8) 0x0d) },
              { 0.3, k2.interpolatedWith (t2, 0.4f).withAlpha ((juce::uint8) 0x05) },
              { 0.55, t2.withAlpha ((juce::uint8) 0x04) },
              { 0.7, at (t2, 0.0f) },
              { 1.0, at (t2, 0.0f) } },
            area);

    // e. Floor glow.
    {
        juce::ColourGradient floor (at (t, 0.0f), W / 2.0f, 0.62f * H, at (k, d), W / 2.0f, H, false);
        floor.addColour (0.3, at (t, 0.09f * d));
        floor.addColour (0.55, at (k.interpolatedWith (t, 0.55f), 0.28f * d));
        floor.addColour (0.8, at (k.interpolatedWith (t, 0.2f), 0.62f * d));
        g.setGradientFill (floor);
        g.fillRect (0.0f, 0.62f * H, W, 0.38f * H);
    }

    // f. and g. The gain-reduction ladder from the top, the level ladder from the bottom.
    const auto leftValid = wells[0].getWidth() > 0.0f && wells[0].getHeight() > 0.0f;
    const auto rightValid = wells[1].getWidth() > 0.0f && wells[1].getHeight() > 0.0f;
    const auto xL = leftValid ? wells[0].getRight() + 9.0f : 14.0f;
    const auto xR = rightValid ? wells[1].getX() - 9.0f : W - 14.0f;

    auto ladderFont = norra6::brandFont (8.925f * s, false);
    ladderFont.setExtraKerningFactor (0.08f);

    const auto rung = [&] (float y, const juce::String& label)
    {
        g.setColour (comp::theme::lineSoft);
        g.fillRect (juce::Rectangle<float> (0.0f, y - 0.5f, W, 1.0f));
        g.setColour (comp::theme::textFaint);
        g.setFont (ladderFont);
        g.drawText (label, juce::Rectangle<float> (xL, y - 6.0f * s, 26.0f * s, 12.0f * s),
                    juce::Justification::centredLeft, false);
        g.drawText (label, juce::Rectangle<float> (xR - 26.0f * s, y - 6.0f * s, 26.0f * s, 12.0f * s),
                    juce::Justification::centredRight, false);
    };

    for (const auto n : { 6, 12, 18, 24 })
        rung ((float) n * 0.36f * H / 24.0f, juce::String (n));

    const auto limit = (stripTop > 0.0f ? stripTop : H) - 8.0f;
    const std::pair<const char*, float> levels[] = { { "-6", 0.9f }, { "-12", 0.8f }, { "-18", 0.7f } };

    for (const auto& [label, fraction] : levels)
        if (const auto y = H - H / 2.0f * fraction; limit > y)
            rung (y, label);

    // h. Meter wells.
    for (const auto& well : wells)
    {
        if (!(well.getWidth() > 0.0f && well.getHeight() > 0.0f))
            continue;

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
        g.fillRoundedRectangle (well, 5.0f);
        g.setColour (comp::theme::line.withAlpha ((juce::uint8) 0x8c));
        g.drawRoundedRectangle (well.getX() + 0.5f, well.getY() + 0.5f,
                                juce::jmax (0.0f, well.getWidth() - 1.0f),
                                juce::jmax (0.0f, well.getHeight() - 1.0f), 5.0f, 1.0f);
    }

    // i. Scale tags.
    auto tagFont = norra6::brandFont (8.61f * s, false);
    tagFont.setExtraKerningFactor (0.16f);
    g.setFont (tagFont);
    g.setColour (comp::theme::textFaint);
    g.drawText ("GR", juce::Rectangle<float> (xL, 14.0f * s, 26.0f * s, 12.0f * s),
                juce::Justification::centredLeft, false);
    g.drawText ("IN", juce::Rectangle<float> (xL, H / 2.0f - 16.0f * s, 26.0f * s, 12.0f * s),
                juce::Justification::centredLeft, false);

    // j. and k. Vignette and grain.
    norra6::glass::paintCornerVignette (g, area, 0.14f);
    g.setTiledImageFill (norra6::glass::grainTile(), 0, 0, 0.008f);
    g.fillRect (area);
}
} // namespace compui
