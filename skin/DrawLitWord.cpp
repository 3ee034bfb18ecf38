/*
 * Draws a label whose colour blends from a dim warm white toward the light colour by `lit`, with
 * an optional marker. The text is positioned by hand: its measured width and the horizontal
 * justification give its left edge. It is then drawn left-aligned in a box just wider than the
 * text, so the marker can be placed from the same x and width.
 */
#include "skin/Draw.h"

#include "norra6/glass/ColourMaths.h"
#include "skin/LightMaths.h"

namespace morskin::draw
{
namespace
{
const juce::Colour warmWhite{ 0xffe4dfd3 };
}

void litWord (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Font font,
              juce::Justification justification, juce::Colour light, float lit, float hover, bool enabled,
              float scale, bool sideMark, bool mark, bool forceMark)
{
    // The measured width sets both the text box and the marker's position.
    const auto w = font.getStringWidthFloat (text);

    auto x = area.getX();

    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x = area.getX() + (area.getWidth() - w) * 0.5f;
    else if (justification.testFlags (juce::Justification::right))
        x = area.getRight() - w;

    // Every alpha below is scaled by o, so a disabled label and its marker are drawn at 45
    // percent.
    const auto o = enabled ? 1.0f : 0.45f;

    // A lit word must read clearly whatever the light: dark lights are lifted
    // toward white until they are bright enough for text.
    const auto base = warmWhite.withAlpha (norra6::glass::alphaByte ((hover * 0.26f + 0.54f) * o));
    // The base alpha runs from 0.54 at hover 0 to 0.80 at hover 1, times o; the lit colour is
    // fully opaque when enabled.
    const auto litColour = mixedUntilLuminance (light, 0.58f).withAlpha (o);

    g.setColour (base.interpolatedWith (litColour, lit));
    g.setFont (font);
    g.drawText (text, juce::Rectangle<float> (x, area.getY(), w + 1.0f, area.getHeight()),
                juce::Justification::centredLeft, false);

    // A marker is drawn only with `mark`, and then only while the word is lit or `forceMark` is
    // set.
    if (!mark || !(forceMark || lit > 0.0f))
        return;

    const auto markBase = warmWhite.withAlpha (norra6::glass::alphaByte (0.34f * o));
    const auto markLit = mixedUntilLuminance (light, 0.45f).withAlpha (o);
    // Marker thickness is never below 1 pixel; scale 1 gives 1.5, rounded to 2.
    const auto m = (float) juce::jmax (roundHalfAway (1.5f * scale), 1);
    const auto yc = area.getCentreY();

    juce::Rectangle<float> marker;

    if (sideMark)
    {
        // The bar is the shorter of 0.42 of the area height and 7 x scale. It sits 8 x scale left
        // of the text and is centred vertically on the area.
        const auto length = (float) roundHalfAway (juce::jmin (0.42f * area.getHeight(), 7.0f * scale));
        marker = { (float) roundHalfAway (x - 8.0f * scale), (float) roundHalfAway (yc - length * 0.5f), m,
                   length };
    }
    else
    {
        // The underline is the shorter of 0.6 of the text width and 12 x scale. It is centred
        // under the text, 3 x scale below the bottom of a font-height box centred on the area.
        const auto width = (float) roundHalfAway (juce::jmin (0.6f * w, 12.0f * scale));
        marker = { (float) roundHalfAway (x + (w - width) * 0.5f),
                   (float) roundHalfAway (yc + font.getHeight() * 0.5f + 3.0f * scale), width, m };
    }

    g.setColour (markBase.interpolatedWith (markLit, lit));
    g.fillRect (marker);
}
} // namespace morskin::draw
