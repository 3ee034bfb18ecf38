#include "FakeSkin.h"

#include "skin/Draw.h"

#include <gtest/gtest.h>

namespace
{
constexpr float startAngle = 3.769911527633667f; // 2 pi x 0.6
constexpr float endAngle = 8.796459197998047f;   // 2 pi x 1.4

juce::Colour discOr (float cx, float cy, float from, float to, juce::Colour inside, int x, int y)
{
    const auto d = std::hypot ((float) x + 0.5f - cx, (float) y + 0.5f - cy);
    return (d >= from && d < to) ? inside : juce::Colours::transparentBlack;
}

/*  Knobs 40 frame units wide with a grey disc body of radius 16 and a pointer
    dot at 12 o'clock (the "bare" knob lacks its body); dials 60 wide, shaded blue outside radius 17, with a
   ring of marks at radius 25..28 and a base ring at 20..23 (both outside the knob body). The
    @2x body carries a fine checker that no resampled @1x image could produce.
*/
class KnobDraw : public ::testing::Test
{
protected:
    KnobDraw()
    {
        skin.addText ("r2.json", R"({ "assets": {
            "knob_hero":  { "frame": [40, 40], "skirtR": 10 },
            "knob_small": { "frame": [40, 40], "skirtR": 10 },
            "knob_bare":  { "frame": [40, 40], "skirtR": 10 },
            "knob_tilted": { "frame": [81, 81], "tilt": -16 },
            "dial_hero":  { "frame": [60, 60] },
            "dial_small": { "frame": [60, 60] },
            "dial_bare":  { "frame": [60, 60] } } })");

        // "bare" has its dial and pointer layers but no body.
        for (const juce::String size : { "hero", "small", "bare" })
        {
            for (const int scale : { 1, 2 })
            {
                const auto k = (float) scale;
                const auto n = 40 * scale;
                const auto at = [=] (const juce::String& layer)
                { return "r2_knob_" + size + "_" + layer + "@" + juce::String (scale) + "x.png"; };

                if (size != "bare")
                    skin.addImage (at ("body"),
                                   makeImage (n, n,
                                              [=] (int x, int y)
                                              {
                                                  const auto grey = (scale == 2 && (x + y) % 2 == 0)
                                                                        ? juce::Colour (0xff505050)
                                                                        : juce::Colour (0xff404040);
                                                  return discOr (20 * k, 20 * k, 0.0f, 16 * k, grey, x, y);
                                              }));

                const auto dot = [=] (juce::Colour c) {
                    return makeImage (
                        n, n, [=] (int x, int y) { return discOr (20 * k, 8 * k, 0.0f, 2.5f * k, c, x, y); });
                };

                skin.addImage (at ("ptr_idle"), dot (juce::Colours::white));
                skin.addImage (at ("ptr_dark"), dot (juce::Colours::red));
                skin.addImage (at ("light"), dot (juce::Colours::white));

                const auto dialAt = [=] (const juce::String& layer)
                { return "r2_dial_" + size + "_" + layer + "@" + juce::String (scale) + "x.png"; };
                const auto m = 60 * scale;
                skin.addImage (dialAt ("shade"), makeImage (m, m,
                                                            [=] (int x, int y) {
                                                                return discOr (30 * k, 30 * k, 17 * k, 99 * k,
                                                                               juce::Colours::blue, x, y);
                                                            }));
                skin.addImage (dialAt ("light"), makeImage (m, m,
                                                            [=] (int x, int y) {
                                                                return discOr (30 * k, 30 * k, 25 * k, 28 * k,
                                                                               juce::Colours::white, x, y);
                                                            }));
                skin.addImage (dialAt ("base"), makeImage (m, m,
                                                           [=] (int x, int y) {
                                                               return discOr (30 * k, 30 * k, 20 * k, 23 * k,
                                                                              juce::Colours::white, x, y);
                                                           }));
            }
        }

        skin.addImage ("r2_knob_tilted_body@1x.png",
                       makeImage (81, 81, [] (int, int) { return juce::Colours::transparentBlack; }));
        skin.addImage ("r2_knob_tilted_ptr_idle@1x.png",
                       makeImage (81, 81,
                                  [] (int x, int y)
                                  {
                                      return (x >= 39 && x <= 41 && y >= 9 && y <= 11)
                                                 ? juce::Colours::white
                                                 : juce::Colours::transparentBlack;
                                  }));

        art = skin.makeArt();
    }

    struct Knob
    {
        juce::String size = "hero";
        float position = 0.25f;
        juce::Colour light{ 0xffff4a2b };
        bool enabled = true;
        float hover = 0.0f;
        bool focused = false;
        bool bipolar = false;
        float start = startAngle;
        float end = endAngle;
        int physicalScale = 1;
        int cell = 80;
    };

    juce::Image draw (const Knob& k)
    {
        const auto p = k.physicalScale;
        juce::Image image (juce::Image::ARGB, k.cell * p, k.cell * p, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) p));
        morskin::draw::knob2 (*art, g, { 0.0f, 0.0f, (float) k.cell, (float) k.cell }, k.position, k.start,
                              k.end, k.size, k.light, k.enabled, k.hover, k.focused, 1.0f, k.bipolar);
        return image;
    }

    // The pixel at `degrees` (0 at 12 o'clock, clockwise) and `radius` from the
    // knob centre, which is the cell centre dropped by `drop`.
    static juce::PixelARGB at (const juce::Image& image, float degrees, float radius, float drop)
    {
        const auto a = juce::degreesToRadians (degrees);
        const auto x = 40.0f + radius * std::sin (a);
        const auto y = 40.0f + drop - radius * std::cos (a);
        return rawPixel (image, (int) std::floor (x), (int) std::floor (y));
    }

    FakeSkin skin;
    std::unique_ptr<morskin::Art> art;
};
} // namespace

TEST_F (KnobDraw, SmallKnobsHaveNoDialRingNorValueArc)
{
    Knob hero;
    hero.position = 1.0f;
    Knob small = hero;
    small.size = "small";

    const auto heroImage = draw (hero);
    const auto smallImage = draw (small);

    EXPECT_GT (at (heroImage, 200.0f, 26.0f, 4.0f).getAlpha(), 0); // dial shade below the travel
    EXPECT_GT (at (heroImage, 90.0f, 21.5f, 4.0f).getRed(), 200);  // lit base ring

    for (const auto degrees : { 0.0f, 90.0f, 200.0f, 270.0f })
        for (const auto radius : { 21.5f, 26.5f })
            EXPECT_EQ (at (smallImage, degrees, radius, 0.0f).getAlpha(), 0) << degrees << " at " << radius;

    EXPECT_GT (at (smallImage, 90.0f, 10.0f, 0.0f).getAlpha(), 0); // the knob itself is there
}

TEST_F (KnobDraw, FocusRingDiameterDependsOnSize)
{
    struct Case
    {
        const char* size;
        float drop;
        float radius; // skirt + 15 for hero and secondary, + 11 for small
    };

    for (const auto& c : { Case{ "hero", 4.0f, 25.0f }, Case{ "small", 0.0f, 21.0f } })
    {
        Knob plain;
        plain.size = c.size;
        Knob focused = plain;
        focused.focused = true;

        const auto a = draw (plain);
        const auto b = draw (focused);

        double sum = 0.0;
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (rawPixel (a, x, y).getNativeARGB() != rawPixel (b, x, y).getNativeARGB())
                {
                    sum += std::hypot (x + 0.5 - 40.0, y + 0.5 - (40.0 + c.drop));
                    ++count;
                }

        ASSERT_GT (count, 50) << c.size;
        EXPECT_NEAR (sum / count, c.radius, 0.5) << c.size;
    }
}

TEST_F (KnobDraw, DisabledKnobsDimAndIgnoreHoverAndValue)
{
    Knob off;
    off.enabled = false;
    off.position = 1.0f;
    const auto image = draw (off);

    EXPECT_NEAR ((int) at (image, 0.0f, 0.0f, 4.0f).getAlpha(), 158, 1);    // composite at 0.62
    EXPECT_NEAR ((int) at (image, 200.0f, 26.0f, 4.0f).getAlpha(), 153, 1); // dial ring at 0.6

    // No value arc: the base ring shows only the shade below it.
    const auto ring = at (image, 90.0f, 21.5f, 4.0f);
    EXPECT_EQ ((int) ring.getRed(), 0);

    Knob hovered = off;
    hovered.hover = 1.0f;
    EXPECT_TRUE (samePixels (draw (hovered), image));
}

TEST_F (KnobDraw, PositionsBeyondTheRangeAreClamped)
{
    Knob full;
    full.position = 1.0f;
    Knob over = full;
    over.position = 1.3f;
    EXPECT_TRUE (samePixels (draw (over), draw (full)));

    Knob empty;
    empty.position = 0.0f;
    Knob under = empty;
    under.position = -0.4f;
    EXPECT_TRUE (samePixels (draw (under), draw (empty)));
}

TEST_F (KnobDraw, ValueArcStartsAtTheStartOrTheMiddle)
{
    Knob unipolar;
    unipolar.position = 0.5f;
    Knob bipolar = unipolar;
    bipolar.bipolar = true;

    const auto uni = draw (unipolar);
    const auto bi = draw (bipolar);

    EXPECT_GT (at (uni, -30.0f, 21.5f, 4.0f).getRed(), 200);
    EXPECT_EQ (at (bi, -30.0f, 21.5f, 4.0f).getRed(), 0);

    // At the middle a bipolar knob shows only the sliver of +-0.022 radians.
    EXPECT_GT (at (bi, 0.0f, 21.5f, 4.0f).getRed(), 100); // the pixel is 1.3 degrees off, near the soft edge
    EXPECT_EQ (at (bi, 4.0f, 21.5f, 4.0f).getRed(), 0);
    EXPECT_EQ (at (bi, -4.0f, 21.5f, 4.0f).getRed(), 0);
}

TEST_F (KnobDraw, HoverIsQuantisedToSixteenths)
{
    Knob rest;
    Knob faint = rest;
    faint.hover = 0.03f; // 0.48 sixteenths rounds to none
    Knob first = rest;
    first.hover = 0.04f; // 0.64 rounds to one sixteenth

    const auto restImage = draw (rest);
    EXPECT_TRUE (samePixels (draw (faint), restImage));
    EXPECT_FALSE (samePixels (draw (first), restImage));
}

TEST_F (KnobDraw, CompositesAreKeyedOnTenthsOfADegreeAndFiveBitColours)
{
    const auto travel = juce::radiansToDegrees (endAngle - startAngle);
    const auto degreesToPosition = [travel] (float degrees) { return degrees / travel; };

    Knob base;
    base.position = 0.5f;
    const auto image = draw (base);
    const auto count = art->cacheSizes().knobComposites;

    Knob nudged = base;
    nudged.position = 0.5f + degreesToPosition (0.03f);
    nudged.light = juce::Colour (0xfffc4d2f); // same as 0xffff4a2b in five bits
    EXPECT_TRUE (samePixels (draw (nudged), image));
    EXPECT_EQ (art->cacheSizes().knobComposites, count);

    Knob turned = base;
    turned.position = 0.5f + degreesToPosition (0.1f);
    draw (turned);
    EXPECT_EQ (art->cacheSizes().knobComposites, count + 1);

    Knob recoloured = base;
    recoloured.light = juce::Colour (0xfff04a2b);
    draw (recoloured);
    EXPECT_EQ (art->cacheSizes().knobComposites, count + 2);
}

TEST_F (KnobDraw, ArtIsMadeAtTheDevicePixelSize)
{
    // At two device pixels per point the body is the @2x layer itself, pixel
    // for pixel: its checker survives, which no resampled image would keep.
    Knob k;
    k.size = "small";
    k.position = 0.5f; // pointer at 12 o'clock
    k.physicalScale = 2;
    const auto image = draw (k);

    const auto body = art->master (morskin::Look::r2, "knob_small_body", 2);
    const auto idle = art->master (morskin::Look::r2, "knob_small_ptr_idle", 2);

    juce::Image expected (juce::Image::ARGB, 80, 80, true, juce::SoftwareImageType());
    {
        juce::Graphics g (expected);
        g.drawImageAt (body, 0, 0);
        g.drawImageAt (idle, 0, 0);
    }

    // The 40-unit knob in an 80-unit cell sits at (20, 20) points, (40, 40) pixels.
    EXPECT_TRUE (samePixels (image.getClippedImage ({ 40, 40, 80, 80 }).createCopy(), expected));
}

TEST_F (KnobDraw, PointerTurnsInTheTiltedPlaneOfTheFace)
{
    // A dot 30 units above the cap turned to 3 o'clock lands 30 / cos 16 to the
    // right: the face is drawn squashed by the tilt, so a quarter turn stretches.
    Knob k;
    k.size = "tilted";
    k.start = 0.0f;
    k.end = juce::MathConstants<float>::halfPi;
    k.position = 1.0f;
    k.cell = 81;
    k.light = juce::Colours::white;

    const auto image = draw (k);

    double sumX = 0.0, sumY = 0.0, weight = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto a = (double) rawPixel (image, x, y).getAlpha();
            sumX += a * (x + 0.5);
            sumY += a * (y + 0.5);
            weight += a;
        }

    ASSERT_GT (weight, 0.0);
    EXPECT_NEAR (sumX / weight, 40.5 + 30.0 / std::cos (juce::degreesToRadians (16.0)), 0.3);
    EXPECT_NEAR (sumY / weight, 40.5, 0.3);
}

TEST_F (KnobDraw, KnobWithoutBodyLeavesOnlyTheDialRing)
{
    // Focused, hovered and at full value: were anything but the dial ring
    // drawn, the value arc, the pointer or the focus ring would show.
    Knob busy;
    busy.size = "bare";
    busy.position = 1.0f;
    busy.hover = 1.0f;
    busy.focused = true;

    Knob quiet = busy;
    quiet.position = 0.0f;
    quiet.hover = 0.0f;
    quiet.focused = false;

    const auto image = draw (busy);

    EXPECT_GT (at (image, 200.0f, 26.0f, 0.0f).getAlpha(), 0); // the dial ring is there
    EXPECT_EQ (at (image, 90.0f, 21.5f, 0.0f).getRed(), 0);    // no value arc on the base ring
    EXPECT_EQ (at (image, 0.0f, 12.0f, 0.0f).getAlpha(), 0);   // no pointer
    EXPECT_TRUE (samePixels (image, draw (quiet)));
}
