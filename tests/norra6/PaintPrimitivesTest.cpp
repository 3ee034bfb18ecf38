/*
 * Checks three glass painting helpers by drawing into software ARGB images and comparing pixels.
 * It covers the grain tile's size, repeatability and alpha range, the corner vignette's strength
 * cap and corner-only darkening, and the wet pill's corner-radius cap, drop shadow and lighting.
 */
#include "norra6/glass/CornerVignette.h"
#include "norra6/glass/GrainTile.h"
#include "norra6/glass/WetPill.h"

#include <gtest/gtest.h>

namespace
{
juce::Image blankImage (int w, int h, juce::Colour fill = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    // Filled so drawing starts from a known background; the pill draws over white, so shading
    // shows up as lower brightness.
    image.clear (image.getBounds(), fill);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes never match, so the pixel loop only runs over equal bounds.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

juce::Image vignette (float strength)
{
    auto image = blankImage (200, 120);
    juce::Graphics g (image);
    norra6::glass::paintCornerVignette (g, image.getBounds().toFloat(), strength);
    return image;
}

juce::Image pill (float cornerRadius, bool pressed)
{
    auto image = blankImage (120, 50, juce::Colours::white);
    juce::Graphics g (image);
    // The pill body spans x 10..110 and y 10..40, so it is 30 high and any corner radius over 15
    // changes nothing.
    norra6::glass::drawWetPill (g, { 10.0f, 10.0f, 100.0f, 30.0f }, juce::Colour (0xffff4a2b),
                                juce::Colour (0xffff7861), cornerRadius, pressed);
    return image;
}
} // namespace

TEST (GrainTile, IsTheSameEveryCallWithinItsAlphaRange)
{
    const auto first = norra6::glass::grainTile();
    const auto second = norra6::glass::grainTile();

    ASSERT_EQ (first.getWidth(), 128);
    ASSERT_EQ (first.getHeight(), 128);
    EXPECT_TRUE (samePixels (first, second));

    int white = 0;
    int lowest = 255, highest = 0;

    for (int y = 0; y < 128; ++y)
    {
        for (int x = 0; x < 128; ++x)
        {
            const auto c = first.getPixelAt (x, y);
            lowest = juce::jmin (lowest, (int) c.getAlpha());
            highest = juce::jmax (highest, (int) c.getAlpha());
            white += c.getBrightness() > 0.5f ? 1 : 0;
        }
    }

    // Alphas must stay within 63..192, and the brightness split needs about half the 16384 pixels
    // white, within 819 of 8192.
    EXPECT_GE (lowest, 63);
    EXPECT_LE (highest, 192);
    EXPECT_NEAR (white, 128 * 128 / 2, 128 * 128 / 20); // about half white, half black
}

TEST (CornerVignette, StrengthIsCappedAtTwoTenths)
{
    // 0.8 draws the same as 0.2, so strength above 0.2 is capped; 0.1 must differ, showing the cap
    // is not a fixed strength.
    EXPECT_TRUE (samePixels (vignette (0.8f), vignette (0.2f)));
    EXPECT_FALSE (samePixels (vignette (0.1f), vignette (0.2f)));
}

TEST (CornerVignette, DarkensOnlyTheCorners)
{
    const auto image = vignette (0.2f);

    // At the image corners alpha is about 51, which is 0.2 of 255, while the centre and the top
    // middle stay clear.
    EXPECT_NEAR ((int) image.getPixelAt (0, 0).getAlpha(), 51, 2);
    EXPECT_NEAR ((int) image.getPixelAt (199, 119).getAlpha(), 51, 2);
    EXPECT_EQ (image.getPixelAt (100, 60).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 0).getAlpha(), 0); // top middle: beyond every corner's radius

    // Zero and negative strengths paint nothing, and an area of zero width paints nothing even at
    // strength 1.
    for (const auto strength : { 0.0f, -1.0f })
        EXPECT_TRUE (samePixels (vignette (strength), blankImage (200, 120))) << strength;

    auto untouched = blankImage (20, 20);
    juce::Graphics g (untouched);
    norra6::glass::paintCornerVignette (g, { 0.0f, 0.0f, 0.0f, 20.0f }, 1.0f);
    EXPECT_TRUE (samePixels (untouched, blankImage (20, 20)));
}

TEST (WetPill, CornerRadiusIsCappedAtHalfTheHeight)
{
    // A radius beyond half the height still draws the same full pill.
    EXPECT_TRUE (samePixels (pill (15.0f, false), pill (400.0f, false)));
    EXPECT_FALSE (samePixels (pill (4.0f, false), pill (15.0f, false)));
}

TEST (WetPill, PressedFaceHasNoDropShadow)
{
    const auto raised = pill (15.0f, false);
    const auto pressed = pill (15.0f, true);

    // Just below the body only the halo and, when raised, the shadow paint.
    const auto below = [] (const juce::Image& image) { return image.getPixelAt (60, 40).getBrightness(); };
    EXPECT_LT (below (raised), below (pressed) - 0.05f);

    // Just above the body only the halo paints, the same either way.
    EXPECT_EQ (raised.getPixelAt (60, 9), pressed.getPixelAt (60, 9));
}

TEST (WetPill, TopIsLitAndPressedIsDarker)
{
    const auto raised = pill (15.0f, false);
    const auto pressed = pill (15.0f, true);

    // Row 14 near the top of the body is brighter than row 36 near its bottom, and the pressed
    // body's middle row, 25, is darker than the raised one's.
    EXPECT_GT (raised.getPixelAt (60, 14).getBrightness(), raised.getPixelAt (60, 36).getBrightness());
    EXPECT_LT (pressed.getPixelAt (60, 25).getBrightness(), raised.getPixelAt (60, 25).getBrightness());
}
