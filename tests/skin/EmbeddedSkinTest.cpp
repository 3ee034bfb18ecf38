/*
 * Checks the art compiled into the plug-in through the shared store instance. The test loads the
 * r2 contract, checks its byte size, then for each row of the table below checks that asset's
 * frame, cap centre and tilt and fetches every layer at 1x and 2x, requiring a valid ARGB image of
 * frame times scale pixels. It counts the layers it sees and checks that an asset missing from the
 * table is reported invalid.
 */
#include "skin/Art.h"

#include <gtest/gtest.h>

// The art compiled into the plug-in, read through the shared store as the
// editor reads it: the contract, every layer at both densities, and the
// registration the drawing relies on.

namespace
{
// One row per embedded asset: its contract name, its layer suffixes, the side of its square frame
// in frame units, and the cap centre's expected y.
struct EmbeddedAsset
{
    const char* name;
    std::vector<const char*> layers;
    int frame;
    float capCentreY; // the centre's y for dials
};

// Three knobs of five layers and two dials of four give 23 layers; at two densities that is the 46
// checked at the end.
const EmbeddedAsset embeddedAssets[] = {
    { "knob_hero", { "body", "env", "light", "ptr_dark", "ptr_idle" }, 132, 58.72323274612427f },
    { "knob_secondary", { "body", "env", "light", "ptr_dark", "ptr_idle" }, 96, 42.70782279968262f },
    { "knob_small", { "body", "env", "light", "ptr_dark", "ptr_idle" }, 57, 25.357793569564816f },
    { "dial_hero", { "base", "hi", "light", "shade" }, 132, 66.00006294250488f },
    { "dial_secondary", { "base", "hi", "light", "shade" }, 96, 48.000060081481934f },
};
} // namespace

TEST (EmbeddedSkin, ContractAndEveryLayerAreCompiledIn)
{
    auto& art = morskin::Art::instance();
    art.loadContract (morskin::Look::r2);

    const auto* contract = art.resourceFor ("r2.json");
    ASSERT_NE (contract, nullptr);
    // The exact byte size of the embedded contract, so any edit to it must update this number.
    EXPECT_EQ (contract->size, 1536);

    int layers = 0;

    for (const auto& a : embeddedAssets)
    {
        const auto& asset = art.asset (a.name);
        ASSERT_TRUE (asset.valid) << a.name;
        EXPECT_FLOAT_EQ (asset.frame[0], (float) a.frame) << a.name;
        EXPECT_FLOAT_EQ (asset.frame[1], (float) a.frame) << a.name;
        EXPECT_FLOAT_EQ (asset.capCentre.y, a.capCentreY) << a.name;
        EXPECT_FLOAT_EQ (asset.tilt, -16.0f) << a.name;

        for (const auto* layer : a.layers)
        {
            // Master layer names join the asset name and the layer suffix, e.g. "knob_hero_body".
            const auto name = juce::String (a.name) + "_" + layer;

            for (const int scale : { 1, 2 })
            {
                const auto image = art.master (morskin::Look::r2, name, scale);
                ASSERT_TRUE (image.isValid()) << name << " @" << scale << "x";
                EXPECT_EQ (image.getFormat(), juce::Image::ARGB) << name;
                EXPECT_EQ (image.getWidth(), a.frame * scale) << name << " @" << scale << "x";
                EXPECT_EQ (image.getHeight(), a.frame * scale) << name << " @" << scale << "x";
                ++layers;
            }
        }
    }

    EXPECT_EQ (layers, 46);
    // The contract has no small dial, so asking for one yields an invalid asset instead of
    // failing.
    EXPECT_FALSE (art.asset ("dial_small").valid);
}
