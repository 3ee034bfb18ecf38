/*
 * Tests Art::master and Art::sized. A master is decoded once per density. sized prefers the 2x
 * master over the 1x one, halves it while both sides stay at least twice the request, then
 * resamples once. Each expected image is built with the same JUCE rescale calls, so identical
 * pixels prove which path was taken. Results, including missing layers, are kept in a bounded
 * cache.
 */
#include "FakeSkin.h"

#include <gtest/gtest.h>

namespace
{
// A layer with single-pixel detail, so that every resampling path leaves its
// own fingerprint in the pixels.
juce::Image checker (int size, juce::Colour a, juce::Colour b)
{
    // Adjacent pixels always differ, so every resample leaves a visible trace.
    return makeImage (size, size, [=] (int x, int y) { return ((x + y) % 2 == 0) ? a : b; });
}

// Integer division, so 264 becomes 132.
juce::Image halved (const juce::Image& image)
{
    return image.rescaled (image.getWidth() / 2, image.getHeight() / 2,
                           juce::Graphics::highResamplingQuality);
}

juce::Image resampled (const juce::Image& image, int w, int h)
{
    return image.rescaled (w, h, juce::Graphics::highResamplingQuality);
}

// The 1x and 2x masters use different colours, so the colours of a result show which master it
// came from. only_one exists at 1x only.
class ArtSized : public ::testing::Test
{
protected:
    ArtSized()
    {
        skin.addImage ("r2_knob_t_body@1x.png", checker (132, juce::Colours::red, juce::Colours::blue));
        skin.addImage ("r2_knob_t_body@2x.png", checker (264, juce::Colours::white, juce::Colours::black));
        skin.addImage ("r2_only_one@1x.png", checker (40, juce::Colours::green, juce::Colours::yellow));
        art = skin.makeArt();

        // The third argument is the density; the files are found as look prefix, layer name and
        // @Nx.png.
        one = art->master (morskin::Look::r2, "knob_t_body", 1);
        two = art->master (morskin::Look::r2, "knob_t_body", 2);
    }

    FakeSkin skin;
    std::unique_ptr<morskin::Art> art;
    juce::Image one, two;
};
} // namespace

TEST_F (ArtSized, MastersDecodeOnceAsArgb)
{
    ASSERT_TRUE (one.isValid());
    EXPECT_EQ (one.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (two.getWidth(), 264);

    // A second request hands out the same pixels, not a second decode.
    EXPECT_EQ (art->master (morskin::Look::r2, "knob_t_body", 1).getPixelData(), one.getPixelData());
    // There is no @3x file, so this master is invalid.
    EXPECT_FALSE (art->master (morskin::Look::r2, "knob_t_body", 3).isValid());
}

TEST_F (ArtSized, ExactMastersAreHandedOutAsTheyAre)
{
    // An exact size returns the master itself and shares its pixel data.
    EXPECT_EQ (art->sized (morskin::Look::r2, "knob_t_body", 132, 132).getPixelData(), one.getPixelData());
    EXPECT_EQ (art->sized (morskin::Look::r2, "knob_t_body", 264, 264).getPixelData(), two.getPixelData());
}

TEST_F (ArtSized, ReductionsHalveTheLargerMasterBeforeTheLastResample)
{
    struct Case
    {
        int size;
        juce::Image expected;
    };

    const auto twoHalved = halved (two);

    for (const auto& c : {
             // For 100 the 1x master already measures 132, yet the expected pixels come from the
             // halved 2x master, so the 2x master is the source.
             Case{ 150, resampled (two, 150, 150) },            // 264 < 300: resampled once
             Case{ 100, resampled (twoHalved, 100, 100) },      // 264 -> 132 -> 100
             Case{ 50, resampled (halved (twoHalved), 50, 50) } // 264 -> 132 -> 66 -> 50
         })
    {
        const auto result = art->sized (morskin::Look::r2, "knob_t_body", c.size, c.size);
        EXPECT_TRUE (samePixels (result, c.expected)) << c.size;
    }

    // The fixture tells the paths apart: one direct reduction looks different.
    EXPECT_FALSE (samePixels (resampled (two, 50, 50), resampled (halved (twoHalved), 50, 50)));
}

TEST_F (ArtSized, HalvesOnlyWhileBothSidesAreTwiceTheRequest)
{
    // 300 x 100: the width rules out halving, so the master is resampled once.
    const auto result = art->sized (morskin::Look::r2, "knob_t_body", 140, 100);
    // The height, 264, would allow halving against 200, but the width, 264, is less than 280.
    EXPECT_TRUE (samePixels (result, resampled (two, 140, 100)));
}

TEST_F (ArtSized, UsesTheOneXMasterWhenThereIsNoTwoX)
{
    // 40 is at least 30, so it is halved to 20; 20 is less than 30, so it is then resampled to 15.
    const auto master = art->master (morskin::Look::r2, "only_one", 1);
    EXPECT_TRUE (
        samePixels (art->sized (morskin::Look::r2, "only_one", 15, 15), resampled (halved (master), 15, 15)));
}

TEST_F (ArtSized, NonPositiveSizesAreOnePixel)
{
    // Width and height are each clamped to at least 1 on their own.
    for (const auto& size : { std::pair{ 0, 0 }, std::pair{ -5, 3 }, std::pair{ 4, -1 } })
    {
        const auto result = art->sized (morskin::Look::r2, "knob_t_body", size.first, size.second);
        EXPECT_EQ (result.getWidth(), juce::jmax (1, size.first));
        EXPECT_EQ (result.getHeight(), juce::jmax (1, size.second));
    }
}

TEST_F (ArtSized, MissingLayersAreNullAndRememberedAsMissing)
{
    // cacheSizes reports the entry counts of the sized and master caches.
    const auto before = art->cacheSizes();

    EXPECT_FALSE (art->sized (morskin::Look::r2, "knob_t_nothing", 20, 20).isValid());
    const auto after = art->cacheSizes();
    // A layer that does not exist still takes one sized entry.
    EXPECT_EQ (after.sized, before.sized + 1);
    EXPECT_EQ (after.masters, before.masters + 2); // both densities, remembered as null

    // The second request hits the stored null, so no count grows.
    EXPECT_FALSE (art->sized (morskin::Look::r2, "knob_t_nothing", 20, 20).isValid());
    EXPECT_EQ (art->cacheSizes().sized, after.sized);
    EXPECT_EQ (art->cacheSizes().masters, after.masters);
}

TEST_F (ArtSized, ClearsAllSizesOnceFourHundredAndOneAreHeld)
{
    // This entry is made first, so it counts toward the limit and can be watched when the cache
    // clears.
    const auto first = art->sized (morskin::Look::r2, "only_one", 1, 1);

    // Fill up to the limit with distinct sizes (null layers count as entries too).
    for (int i = art->cacheSizes().sized; i < morskin::Art::sizedLimit; ++i)
        art->sized (morskin::Look::r2, "knob_t_nothing", i, 1);

    // Reaching the limit does not clear the cache; only a new key arriving into a full cache does.
    EXPECT_EQ (art->cacheSizes().sized, morskin::Art::sizedLimit);
    EXPECT_EQ (art->sized (morskin::Look::r2, "only_one", 1, 1).getPixelData(),
               first.getPixelData()); // still cached

    // 9999 is a new key, so the whole cache is cleared before it is stored, leaving one entry.
    art->sized (morskin::Look::r2, "knob_t_nothing", 9999, 1);
    EXPECT_EQ (art->cacheSizes().sized, 1);
    // Different pixel data shows the image was rebuilt.
    EXPECT_NE (art->sized (morskin::Look::r2, "only_one", 1, 1).getPixelData(),
               first.getPixelData()); // made again
}
