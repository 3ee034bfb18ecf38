#include "FakeSkin.h"

#include <gtest/gtest.h>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

float radians (float degrees)
{
    return degrees * juce::MathConstants<float>::pi / 180.0f;
}

// A 41 x 41 dial whose centre is the middle of pixel (20, 20): the column above
// it lies at exactly 0 degrees, the row to its right at 90.
class DialLit : public ::testing::Test
{
protected:
    DialLit()
    {
        skin.addText ("r2.json", R"({ "assets": {
            "dial_t":    { "frame": [41, 41], "centre": [20.5, 20.5] },
            "dial_tilt": { "frame": [41, 41], "centre": [20.5, 20.5], "tilt": -16 },
            "dial_bare": { "frame": [41, 41] } } })");

        const auto white = makeImage (41, 41, [] (int, int) { return juce::Colours::white; });
        skin.addImage ("r2_dial_t_light@1x.png", white);
        skin.addImage ("r2_dial_tilt_light@1x.png", white);
        art = skin.makeArt();
        art->loadContract (morskin::Look::r2);
    }

    juce::Image lit (const char* name, float fromDegrees, float toDegrees,
                     juce::Colour colour = juce::Colours::white, float gain = 1.0f)
    {
        // Callers pass angles one turn up, in pi .. 3 pi.
        return art->dialLit (name, 41, twoPi + radians (fromDegrees), twoPi + radians (toDegrees), colour,
                             gain, "_light");
    }

    static int red (const juce::Image& image, int x, int y) { return rawPixel (image, x, y).getRed(); }

    FakeSkin skin;
    std::unique_ptr<morskin::Art> art;
};
} // namespace

TEST_F (DialLit, EqualEndsLightOnlyAHalfWeightSliver)
{
    const auto image = lit ("dial_t", 0.0f, 0.0f);
    ASSERT_TRUE (image.isValid());

    for (int y = 0; y < 41; ++y)
    {
        for (int x = 0; x < 41; ++x)
        {
            // White quantises to 248; the pixels exactly on the angle get weight 0.5.
            const auto expected = (x == 20 && y < 20) ? 124 : 0; // the centre pixel counts as 180 degrees
            ASSERT_EQ (red (image, x, y), expected) << x << ", " << y;
            ASSERT_EQ ((int) rawPixel (image, x, y).getAlpha(), expected) << x << ", " << y;
        }
    }
}

TEST_F (DialLit, EdgesAreSoftOverThreeQuartersOfADegree)
{
    const auto image = lit ("dial_t", 0.0f, 90.0f);

    EXPECT_EQ (red (image, 20, 5), 124);  // on the start: half weight
    EXPECT_EQ (red (image, 30, 20), 124); // on the end: half weight
    EXPECT_EQ (red (image, 30, 10), 248); // 45 degrees: fully inside
    EXPECT_EQ (red (image, 21, 0), 248);  // 2.9 degrees inside
    EXPECT_EQ (red (image, 19, 0), 0);    // 2.9 degrees outside
    EXPECT_EQ (red (image, 30, 21), 0);   // just past the end
}

TEST_F (DialLit, PassedAnglesAreOneTurnUp)
{
    // The whole travel, 2 pi x 0.6 .. 2 pi x 1.4, is -144 .. +144 degrees.
    const auto image = art->dialLit ("dial_t", 41, 3.769911527633667f, 8.796459197998047f,
                                     juce::Colours::white, 1.0f, "_light");

    EXPECT_EQ (red (image, 20, 2), 248); // 12 o'clock
    EXPECT_EQ (red (image, 2, 20), 248); // 9 o'clock
    EXPECT_EQ (red (image, 20, 38), 0);  // 6 o'clock lies outside the travel
}

TEST_F (DialLit, AnglesAreMeasuredOnTheUntiltedDial)
{
    // (30, 10) sits at 45 degrees in the picture but at atan(cos 16) = 43.87
    // degrees on the dial itself, once its foreshortening is undone.
    EXPECT_EQ (red (lit ("dial_tilt", 0.0f, 44.5f), 30, 10), 248);
    EXPECT_EQ (red (lit ("dial_tilt", 0.0f, 43.0f), 30, 10), 0);

    // Without a tilt the same pixel is at 45 degrees.
    EXPECT_EQ (red (lit ("dial_t", 0.0f, 44.5f), 30, 10), 0);
}

TEST_F (DialLit, ColourIsQuantisedAndScaledByTheGain)
{
    const auto image = lit ("dial_t", 0.0f, 90.0f, juce::Colour (0xffff8007), 0.5f);
    const auto p = rawPixel (image, 30, 10);

    EXPECT_EQ ((int) p.getRed(), 124);  // 248 x 0.5
    EXPECT_EQ ((int) p.getGreen(), 64); // 128 x 0.5
    EXPECT_EQ ((int) p.getBlue(), 0);   // 7 quantises to 0
    EXPECT_EQ ((int) p.getAlpha(), 124);
}

TEST_F (DialLit, QuantisedInputsShareOneCachedImage)
{
    const auto base = lit ("dial_t", 0.0f, 90.0f, juce::Colour (0xffff8007));

    EXPECT_EQ (lit ("dial_t", 0.1f, 90.05f, juce::Colour (0xfff98001)).getPixelData(), base.getPixelData());
    EXPECT_EQ (lit ("dial_t", 0.0f, 90.0f, juce::Colour (0xffff8007), 1.004f).getPixelData(),
               base.getPixelData());

    EXPECT_NE (lit ("dial_t", 0.2f, 90.0f, juce::Colour (0xffff8007)).getPixelData(), base.getPixelData());
    EXPECT_NE (lit ("dial_t", 0.0f, 90.0f, juce::Colour (0xfff08007)).getPixelData(), base.getPixelData());
    EXPECT_NE (lit ("dial_t", 0.0f, 90.0f, juce::Colour (0xffff8007), 1.01f).getPixelData(),
               base.getPixelData());
}

TEST_F (DialLit, NothingToLightGivesANullImageAndCachesNothing)
{
    EXPECT_FALSE (art->dialLit ("dial_t", 0, twoPi, twoPi, juce::Colours::white, 1.0f, "_light").isValid());
    EXPECT_FALSE (
        art->dialLit ("dial_none", 41, twoPi, twoPi, juce::Colours::white, 1.0f, "_light").isValid());

    const auto before = art->cacheSizes().litDials;
    EXPECT_FALSE (
        art->dialLit ("dial_bare", 41, twoPi, twoPi, juce::Colours::white, 1.0f, "_light").isValid());
    EXPECT_EQ (art->cacheSizes().litDials, before);
}

TEST_F (DialLit, CachesClearWhenFull)
{
    for (int i = 0; i < morskin::Art::litDialLimit; ++i)
        lit ("dial_t", 0.0f, 90.0f, juce::Colours::white, 1.0f + (float) i / 100.0f);

    EXPECT_EQ (art->cacheSizes().litDials, morskin::Art::litDialLimit);
    lit ("dial_t", 0.0f, 90.0f, juce::Colours::white, 0.5f);
    EXPECT_EQ (art->cacheSizes().litDials, 1);

    // One angle table per dial and pixel size, seventeen at most.
    int px = 1;

    for (; art->cacheSizes().dialAngleTables < morskin::Art::dialAngleTableLimit; ++px)
        art->dialLit ("dial_t", px, twoPi, twoPi, juce::Colours::white, 1.0f, "_light");

    EXPECT_EQ (art->cacheSizes().dialAngleTables, morskin::Art::dialAngleTableLimit);
    art->dialLit ("dial_t", px, twoPi, twoPi, juce::Colours::white, 1.0f, "_light");
    EXPECT_EQ (art->cacheSizes().dialAngleTables, 1);
}
