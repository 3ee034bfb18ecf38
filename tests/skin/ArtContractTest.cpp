/*
 * Tests how Art reads a look's JSON asset contract through a fake skin. It checks per-asset
 * geometry and the defaults used for absent fields, and a review file that replaces whole entries.
 * It also checks that a broken or missing contract leaves assets invalid, and that resource lookup
 * matches names exactly from one listing.
 */
#include "FakeSkin.h"

#include <gtest/gtest.h>

namespace
{
// In "odd" every array has three elements, so all its points count as absent. "given" shows that a
// centre that is present is used even when the frame is malformed. "swap" is replaced by the
// review file.
const char* mainContract = R"({
  "look": "r2",
  "assets": {
    "knob_a": { "frame": [132, 132], "centre": [66, 66.5], "capCentre": [66, 58.7], "skirtR": 44, "tilt": -16, "px": 88 },
    "dial_a": { "frame": [96, 80], "tilt": -16 },
    "odd":    { "frame": [10, 20, 30], "capCentre": [1, 2, 3] },
    "given":  { "frame": [10, 20, 30], "centre": [3, 4] },
    "swap":   { "frame": [50, 50], "skirtR": 12, "tilt": 5 }
  }
})";

// Only a frame is given for swap, so after the overlay its centre defaults to half of 60 by 40,
// and its other numbers fall back to 0.
const char* reviewContract = R"({ "assets": { "swap": { "frame": [60, 40] } } })";
} // namespace

TEST (ArtContract, ReadsGeometryWithItsDefaults)
{
    FakeSkin skin;
    skin.addText ("r2.json", mainContract);
    auto art = skin.makeArt();
    // The r2 look reads r2.json, and also r2_review.json when that file exists.
    art->loadContract (morskin::Look::r2);

    const auto& knob = art->asset ("knob_a");
    ASSERT_TRUE (knob.valid);
    EXPECT_FLOAT_EQ (knob.frame[0], 132.0f);
    EXPECT_FLOAT_EQ (knob.centre.y, 66.5f);
    EXPECT_FLOAT_EQ (knob.capCentre.y, 58.7f);
    EXPECT_FLOAT_EQ (knob.skirtR, 44.0f);
    EXPECT_FLOAT_EQ (knob.tilt, -16.0f);

    // Absent centre: half the frame; absent cap centre: the centre; absent numbers: 0.
    const auto& dial = art->asset ("dial_a");
    ASSERT_TRUE (dial.valid);
    EXPECT_EQ (dial.centre, juce::Point<float> (48.0f, 40.0f));
    EXPECT_EQ (dial.capCentre, dial.centre);
    EXPECT_FLOAT_EQ (dial.skirtR, 0.0f);

    // A frame or point that is not a pair is absent.
    const auto& odd = art->asset ("odd");
    // Malformed fields do not invalidate an entry. With no frame, the default centre is half of
    // (0, 0), so it is zero too.
    EXPECT_TRUE (odd.valid);
    EXPECT_FLOAT_EQ (odd.frame[0], 0.0f);
    EXPECT_FLOAT_EQ (odd.frame[1], 0.0f);
    EXPECT_EQ (odd.centre, juce::Point<float>());
    EXPECT_EQ (odd.capCentre, juce::Point<float>());
    EXPECT_EQ (art->asset ("given").centre, juce::Point<float> (3.0f, 4.0f));

    // A name absent from the contract yields an invalid asset rather than an error.
    EXPECT_FALSE (art->asset ("knob_missing").valid);
}

TEST (ArtContract, ReviewOverlayReplacesWholeEntries)
{
    FakeSkin skin;
    skin.addText ("r2.json", mainContract);
    skin.addText ("r2_review.json", reviewContract);
    auto art = skin.makeArt();
    art->loadContract (morskin::Look::r2);

    const auto& swapped = art->asset ("swap");
    EXPECT_FLOAT_EQ (swapped.frame[0], 60.0f);
    EXPECT_EQ (swapped.centre, juce::Point<float> (30.0f, 20.0f));
    EXPECT_FLOAT_EQ (swapped.skirtR, 0.0f); // not merged with the main entry
    EXPECT_FLOAT_EQ (swapped.tilt, 0.0f);
    // Entries that the overlay does not mention are kept from the main contract.
    EXPECT_TRUE (art->asset ("knob_a").valid);
}

TEST (ArtContract, BrokenOrMissingContractLeavesAssetsInvalid)
{
    FakeSkin broken;
    // The JSON is cut off mid-object, so parsing fails.
    broken.addText ("r2.json", "{ \"assets\": { \"knob_a\": ");
    auto art = broken.makeArt();
    art->loadContract (morskin::Look::r2);
    EXPECT_FALSE (art->asset ("knob_a").valid);

    FakeSkin empty;
    auto none = empty.makeArt();
    none->loadContract (morskin::Look::r2);
    EXPECT_FALSE (none->asset ("knob_a").valid);
}

TEST (ArtResources, LookupIsExactAndTheIndexIsBuiltOnce)
{
    FakeSkin skin;
    skin.addText ("r2.json", mainContract);
    auto art = skin.makeArt();

    const auto* contract = art->resourceFor ("r2.json");
    ASSERT_NE (contract, nullptr);
    // size is the byte length of the stored text.
    EXPECT_EQ (contract->size, (int) strlen (mainContract));
    EXPECT_EQ (art->resourceFor ("R2.json"), nullptr);
    EXPECT_EQ (art->resourceFor ("r2_json"), nullptr);
    // Three lookups caused only one listing of the skin's resources.
    EXPECT_EQ (skin.listings(), 1);
}
