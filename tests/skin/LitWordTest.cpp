/*
 * Tests draw::litWord, which draws the word "FET" in a fixed area of a 200 x 70 image. Each case
 * varies a Word of defaults (light, lit amount, hover, enabled, scale, marks, justification) and
 * draw() passes them on in order. The helpers read back the most opaque pixel for the text colour,
 * the bounds of pixels that differ between two renderings for the marks, and the leftmost inked
 * column for placement.
 */
#include "FakeSkin.h"

#include "skin/Draw.h"
#include "skin/LightMaths.h"

#include <gtest/gtest.h>

namespace
{
// The area spans x 20..180 and y 10..50, so its centre line is y 30.
const juce::Rectangle<float> area{ 20.0f, 10.0f, 160.0f, 40.0f };

struct Word
{
    juce::Colour light{ 0xffff4a2b };
    float lit = 0.0f;
    float hover = 0.0f;
    bool enabled = true;
    float scale = 1.0f;
    bool sideMark = false;
    bool mark = false;
    bool forceMark = false;
    juce::Justification justification = juce::Justification::centred;
};

juce::Font wordFont()
{
    return juce::Font (24.0f, juce::Font::bold);
}

juce::Image draw (const Word& w)
{
    juce::Image image (juce::Image::ARGB, 200, 70, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    morskin::draw::litWord (g, "FET", area, wordFont(), w.justification, w.light, w.lit, w.hover, w.enabled,
                            w.scale, w.sideMark, w.mark, w.forceMark);
    return image;
}

// The most opaque pixel: the inside of a glyph stroke, drawn in the full text colour.
juce::Colour strongest (const juce::Image& image)
{
    // The scan starts from transparent and replaces only on a strictly greater alpha, so the first
    // pixel of the highest alpha in row order wins.
    juce::Colour best = juce::Colours::transparentBlack;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > best.getAlpha())
                best = c;

    return best;
}

// The bounds of the pixels that differ between two images.
juce::Rectangle<int> differences (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> bounds;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (rawPixel (a, x, y).getNativeARGB() != rawPixel (b, x, y).getNativeARGB())
                bounds =
                    bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

    return bounds;
}

int leftmostInk (const juce::Image& image)
{
    // Scans column by column, so the first hit is the leftmost inked column; a blank image gives
    // -1.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return x;

    return -1;
}

void expectColourNear (juce::Colour actual, juce::Colour expected, const char* what)
{
    // Alpha may differ by 1 and each channel by 3, to absorb antialiasing and rounding in the
    // glyph edges.
    EXPECT_NEAR ((int) actual.getAlpha(), (int) expected.getAlpha(), 1) << what;
    EXPECT_NEAR ((int) actual.getRed(), (int) expected.getRed(), 3) << what;
    EXPECT_NEAR ((int) actual.getGreen(), (int) expected.getGreen(), 3) << what;
    EXPECT_NEAR ((int) actual.getBlue(), (int) expected.getBlue(), 3) << what;
}
} // namespace

TEST (LitWord, TextColourBlendsFromWarmWhiteToTheReadableLight)
{
    struct Case
    {
        const char* name;
        Word word;
        juce::Colour expected;
    };

    Word rest;
    Word hovered;
    hovered.hover = 1.0f;
    Word disabled;
    disabled.enabled = false;
    Word litRed;
    litRed.lit = 1.0f;
    Word litPale = litRed;
    litPale.light = juce::Colour (0xfff0f0d0); // already above luminance 0.58
    Word litDisabled = litRed;
    litDisabled.enabled = false;

    // The expected lit colour comes from the same helper and target luminance, so the case follows
    // any change to that helper.
    const auto readableRed = morskin::mixedUntilLuminance (juce::Colour (0xffff4a2b), 0.58f);

    // The alphas are the comments' factors times 255: 0.54 gives 0x8a, 0.80 gives 0xcc, 0.54 x
    // 0.45 gives 0x3e, and 0.45 gives 115.
    for (const auto& c :
         { Case{ "at rest", rest, juce::Colour (0x8ae4dfd3) },      // 0.54
           Case{ "hovered", hovered, juce::Colour (0xcce4dfd3) },   // 0.80
           Case{ "disabled", disabled, juce::Colour (0x3ee4dfd3) }, // 0.54 x 0.45
           Case{ "lit", litRed, readableRed },
           Case{ "lit by a pale light", litPale, juce::Colour (0xfff0f0d0) },
           Case{ "lit but disabled", litDisabled, readableRed.withAlpha ((juce::uint8) 115) } })
        expectColourNear (strongest (draw (c.word)), c.expected, c.name);

    // Guards the lit case: were the red already readable, it would pass without any lifting.
    ASSERT_NE (readableRed, juce::Colour (0xffff4a2b)); // the red was lifted
}

TEST (LitWord, MarkerShowsOnlyWhenLitOrForced)
{
    Word plain;
    Word marked = plain;
    marked.mark = true;
    Word forced = marked;
    forced.forceMark = true;
    Word lit = marked;
    lit.lit = 0.5f;
    Word litUnmarked = lit;
    litUnmarked.mark = false;

    // A mark that is neither lit nor forced must leave the pixels untouched.
    EXPECT_TRUE (samePixels (draw (marked), draw (plain)));
    EXPECT_FALSE (differences (draw (forced), draw (plain)).isEmpty());
    EXPECT_FALSE (differences (draw (lit), draw (litUnmarked)).isEmpty());
}

TEST (LitWord, MarkerGeometryFollowsTheScale)
{
    const auto font = wordFont();
    const auto w = font.getStringWidthFloat ("FET");
    // Left edge of the centred text; the area's centre line yc is 30.
    const auto x = area.getX() + (area.getWidth() - w) * 0.5f;
    const auto yc = area.getCentreY();

    Word under;
    under.mark = under.forceMark = true;
    under.scale = 2.0f;
    Word underPlain = under;
    underPlain.mark = false;

    // Underline: 3 thick (1.5 x 2), min(0.6 w, 24) wide, centred under the text,
    // its top 6 below the font's half height under the centre line.
    const auto u = (float) morskin::roundHalfAway (juce::jmin (0.6f * w, 24.0f));
    // The width is rounded before the left edge is placed, so the underline stays centred on whole
    // pixels.
    const juce::Rectangle<int> underline (morskin::roundHalfAway (x + (w - u) * 0.5f),
                                          morskin::roundHalfAway (yc + font.getHeight() * 0.5f + 6.0f),
                                          (int) u, 3);
    // Comparing the whole bounds of the differences shows the mark adds exactly this rectangle and
    // nothing else.
    EXPECT_EQ (differences (draw (under), draw (underPlain)), underline);

    Word side = under;
    side.sideMark = true;
    side.justification = juce::Justification::centredRight;
    Word sidePlain = side;
    sidePlain.mark = false;

    // Side bar: 3 wide, min(0.42 x 40, 14) long, 16 left of the right-aligned text.
    const auto xr = area.getRight() - w;
    // The bar's top is at yc - 7, row 23, so its 14 rows are centred on the centre line.
    const juce::Rectangle<int> bar (morskin::roundHalfAway (xr - 16.0f), morskin::roundHalfAway (yc - 7.0f),
                                    3, 14);
    EXPECT_EQ (differences (draw (side), draw (sidePlain)), bar);
}

TEST (LitWord, JustificationPlacesTheMeasuredText)
{
    Word left;
    left.justification = juce::Justification::centredLeft;
    Word centred;
    Word right;
    right.justification = juce::Justification::right;

    const auto w = wordFont().getStringWidthFloat ("FET");
    // Offsets are taken from the left-justified ink, so any side bearing of the glyphs cancels
    // out; the centred text must sit half the spare width to the right and the right-justified
    // text the whole spare width, within one pixel.
    const auto l = leftmostInk (draw (left));

    EXPECT_NEAR (leftmostInk (draw (centred)) - l, (area.getWidth() - w) * 0.5f, 1.0f);
    EXPECT_NEAR (leftmostInk (draw (right)) - l, area.getWidth() - w, 1.0f);
}
