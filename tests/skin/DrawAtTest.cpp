/*
 * Checks that draw::at puts one layer of an asset on a Graphics context where expected, using a
 * fake skin whose pixels are known exactly. The fixture registers a contract with a 10 x 10 "chip"
 * asset and its face layer at both densities, then builds a private art store and loads the r2
 * contract into it. Each test renders through draw() into a transparent 30-point square image,
 * optionally scaled to two device pixels per point, and reads back pixels or cache sizes.
 */
#include "FakeSkin.h"

#include "skin/Draw.h"

#include <gtest/gtest.h>

namespace
{
// A 10 x 10 layer, grey with a white pixel in its top row, and a 20 x 20 @2x
// version of it.
class DrawAt : public ::testing::Test
{
protected:
    DrawAt()
    {
        skin.addText ("r2.json", R"({ "assets": { "chip": { "frame": [10, 10] } } })");

        // The lambda divides by the scale, so the white pixel covers scale x scale device pixels
        // at frame position (5, 0): at 2x that is x 10..11, y 0..1.
        for (const int scale : { 1, 2 })
            skin.addImage ("r2_chip_face@" + juce::String (scale) + "x.png",
                           makeImage (10 * scale, 10 * scale,
                                      [scale] (int x, int y) {
                                          return (x / scale == 5 && y / scale == 0)
                                                     ? juce::Colours::white
                                                     : juce::Colour (0xff808080);
                                      }));

        // The store is built only after every file is registered, and the contract is loaded here
        // once, so each test draws against the r2 look.
        art = skin.makeArt();
        art->loadContract (morskin::Look::r2);
    }

    juce::Image draw (juce::Colour tint, float angle = 0.0f, int physicalScale = 1,
                      juce::Point<float> position = { 15.0f, 15.0f })
    {
        // The image is 30 points times the physical scale in device pixels, cleared to
        // transparent; the scale transform maps points to device pixels.
        juce::Image image (juce::Image::ARGB, 30 * physicalScale, 30 * physicalScale, true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) physicalScale));
        // Both {5, 5} points are the layer's centre, so with position (15, 15) the 10 x 10 layer
        // covers points 10..19 on each axis.
        morskin::draw::at (*art, g, morskin::Look::r2, "chip_face", art->asset ("chip"), position,
                           { 5.0f, 5.0f }, 1.0f, tint, 1.0f, angle, { 5.0f, 5.0f });
        return image;
    }

    FakeSkin skin;
    std::unique_ptr<morskin::Art> art;
};
} // namespace

TEST_F (DrawAt, PlacesTheAnchorOnThePosition)
{
    const auto image = draw (juce::Colours::transparentBlack);

    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colour (0xff808080)); // top-left of the layer
    EXPECT_EQ (image.getPixelAt (15, 10), juce::Colours::white);
    // (9, 10) lies just left of the layer and (20, 20) just past its bottom-right corner, so both
    // stay empty.
    EXPECT_EQ (image.getPixelAt (9, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 0);

    // At two device pixels per point, the @2x layer lands on whole device pixels.
    const auto sharp = draw (juce::Colours::transparentBlack, 0.0f, 2);
    // Frame pixel (5, 0) is point (15, 10), which at scale 2 is device pixels (30, 20) to (31,
    // 21); (29, 20) is its grey neighbour.
    EXPECT_EQ (sharp.getPixelAt (30, 20), juce::Colours::white);
    EXPECT_EQ (sharp.getPixelAt (31, 21), juce::Colours::white);
    EXPECT_EQ (sharp.getPixelAt (29, 20), juce::Colour (0xff808080));
}

TEST_F (DrawAt, RoundsTheOriginHalfAwayFromZero)
{
    // 10.5 rounds up to 11 (round-half-even would give 10).
    const auto image = draw (juce::Colours::transparentBlack, 0.0f, 1, { 15.5f, 15.0f });
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (16, 10), juce::Colours::white);
}

TEST_F (DrawAt, RotatesAboutThePivot)
{
    // Rotating the white pixel's centre (15.5, 10.5) a quarter turn about (15, 15) takes it to
    // (19.5, 15.5); the bounds are loose because a rotated layer is resampled.
    const auto image = draw (juce::Colours::transparentBlack, juce::MathConstants<float>::halfPi);

    // The white pixel at the top turns to the right edge.
    EXPECT_GT (image.getPixelAt (19, 15).getBrightness(), 0.9f);
    EXPECT_LT (image.getPixelAt (15, 10).getBrightness(), 0.6f);
}

TEST_F (DrawAt, TintsStraightColourAndSharesQuantisedTints)
{
    // A tint with zero alpha leaves the layer untinted and adds nothing to the tinted cache.
    const auto plain = draw (juce::Colour (0x00ff0000)); // alpha 0: no tint
    EXPECT_EQ (plain.getPixelAt (15, 10), juce::Colours::white);
    EXPECT_EQ (art->cacheSizes().tinted, 0);

    const auto tinted = draw (juce::Colour (0xffff8000));
    EXPECT_EQ (tinted.getPixelAt (15, 10), juce::Colour (0xfff88000)); // white x (248, 128, 0)
    EXPECT_EQ (art->cacheSizes().tinted, 1);

    // A nearby tint must reuse the cached tinted copy rather than adding a second one.
    const auto near = draw (juce::Colour (0xfffa8507));
    EXPECT_TRUE (samePixels (near, tinted));
    EXPECT_EQ (art->cacheSizes().tinted, 1);
}

TEST_F (DrawAt, InvalidAssetsDrawNothing)
{
    juce::Image image (juce::Image::ARGB, 30, 30, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // "none" is not in the contract, so the drawn image must match a freshly cleared one of the
    // same size.
    morskin::draw::at (*art, g, morskin::Look::r2, "chip_face", art->asset ("none"), { 15.0f, 15.0f }, {},
                       1.0f, {}, 1.0f, 0.0f, {});

    EXPECT_TRUE (
        samePixels (image, juce::Image (juce::Image::ARGB, 30, 30, true, juce::SoftwareImageType())));
}
