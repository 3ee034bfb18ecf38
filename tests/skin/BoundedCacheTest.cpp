/*
 * Tests BoundedCache's policy of clearing everything when full, and Art's separate bounded caches
 * for knob composites and tints. These caches call their build callback only on a miss and do not
 * store failed builds.
 */
#include "skin/Art.h"
#include "skin/BoundedCache.h"

#include <gtest/gtest.h>

TEST (BoundedCache, ANewKeyIntoAFullCacheClearsEverythingFirst)
{
    // A limit of three entries.
    morskin::BoundedCache<int> cache (3);
    cache.store ("a", 1);
    cache.store ("b", 2);
    cache.store ("c", 3);
    ASSERT_EQ (cache.size(), 3);

    // Replacing a key that is already there never clears.
    cache.store ("b", 20);
    EXPECT_EQ (cache.size(), 3);
    EXPECT_EQ (*cache.find ("b"), 20);

    // d is a new key and the cache is full, so a, b and c are all dropped before d is stored.
    cache.store ("d", 4);
    EXPECT_EQ (cache.size(), 1);
    EXPECT_EQ (cache.find ("a"), nullptr);
    EXPECT_EQ (*cache.find ("d"), 4);
}

TEST (BoundedCache, NoLimitMeansUnbounded)
{
    // A limit of 0 turns the bound off.
    morskin::BoundedCache<int> cache (0);

    for (int i = 0; i < 1000; ++i)
        cache.store (juce::String (i), i);

    EXPECT_EQ (cache.size(), 1000);
}

TEST (ArtCaches, KnobCompositesAndTintsHaveTheirOwnLimits)
{
    // The resource function returns nothing, so only the caches are exercised.
    morskin::Art art ([] { return std::vector<morskin::Art::NamedResource>(); });
    const juce::Image pixel (juce::Image::ARGB, 1, 1, true);

    int builds = 0;
    // Counting calls tells hits from misses.
    const auto build = [&]
    {
        ++builds;
        return pixel;
    };

    for (int i = 0; i < morskin::Art::knobCompositeLimit; ++i)
        art.knobComposite ("k" + juce::String (i), build);

    art.knobComposite ("k0", build); // a hit: no build, no clearing
    EXPECT_EQ (builds, morskin::Art::knobCompositeLimit);
    EXPECT_EQ (art.cacheSizes().knobComposites, morskin::Art::knobCompositeLimit);

    // A new key into the full composite cache clears it first.
    art.knobComposite ("one more", build);
    EXPECT_EQ (art.cacheSizes().knobComposites, 1);

    for (int i = 0; i < morskin::Art::tintedLimit; ++i)
        art.tinted ("t" + juce::String (i), build);

    EXPECT_EQ (art.cacheSizes().tinted, morskin::Art::tintedLimit);
    art.tinted ("one more", build);
    EXPECT_EQ (art.cacheSizes().tinted, 1);

    // A build that fails is not remembered, so it is tried again.
    art.knobComposite ("failing", [] { return juce::Image(); });
    // The failed build stores nothing, so only "one more" remains.
    EXPECT_EQ (art.cacheSizes().knobComposites, 1);
}
