/*
 * Checks luminousTail, which tints a tail colour toward a lead colour's hue when the lead is warm.
 * Cool, grey and black leads return the tail unchanged. Warm leads give an opaque colour with the
 * lead's hue, the tail's brightness, and a saturation scaled by how warm and how saturated the
 * lead is.
 */
#include "norra6/glass/LuminousTail.h"

#include <gtest/gtest.h>

namespace
{
struct TailCase
{
    const char* name;
    juce::Colour lead;
    juce::Colour tail;
    float saturation; // expected saturation of the result
};
} // namespace

TEST (LuminousTail, CoolOrGreyLeadsLeaveTheTailAlone)
{
    // The tail's alpha of 0x80 comes back untouched, so cool leads do not even force opacity.
    const juce::Colour tail (0x80406080);

    for (const auto lead : { juce::Colour (0xff2b6fff),   // blue, hue about 220 degrees
                             juce::Colour (0xff2bff4a),   // green, 128 degrees
                             juce::Colour (0xff808080),   // grey: no saturation
                             juce::Colour (0xff000000) }) // black: no brightness
        EXPECT_EQ (norra6::glass::luminousTail (lead, tail), tail) << lead.toDisplayString (true);
}

TEST (LuminousTail, WarmLeadsPullTheTailByWarmthAndSaturation)
{
    // The grey tail has saturation 0, so the result's saturation shows the pull alone: hues of 85
    // and 340 degrees each get half the pull of pure red.
    const juce::Colour grey (0xff808080); // brightness 0.502, saturation 0

    for (const auto& c : {
             TailCase{ "pure red: full pull", juce::Colour (0xffff0000), grey, 1.0f },
             TailCase{ "hue 85 degrees: half warmth",
                       juce::Colour::fromHSV (85.0f / 360.0f, 1.0f, 1.0f, 1.0f), grey, 0.5f },
             TailCase{ "hue 340 degrees: half warmth",
                       juce::Colour::fromHSV (340.0f / 360.0f, 1.0f, 1.0f, 1.0f), grey, 0.5f },
             // lead saturation s = 25/255: t = 4 s, reach = 1.35 s
             TailCase{ "pale red: weak pull", juce::Colour (0xffffe6e6), grey,
                       (4.0f * 25.0f / 255.0f) * (1.35f * 25.0f / 255.0f) },
             // the reach starts from the larger of the two saturations
             TailCase{ "saturated tail", juce::Colour (0xffff0000), juce::Colour (0xff804040), 1.0f },
         })
    {
        const auto result = norra6::glass::luminousTail (c.lead, c.tail);

        EXPECT_EQ (result.getAlpha(), 0xff) << c.name;
        EXPECT_NEAR (result.getSaturation(), c.saturation, 0.01f) << c.name;
        EXPECT_NEAR (result.getBrightness(), c.tail.getBrightness(), 0.005f) << c.name;
        EXPECT_NEAR (result.getHue(), c.lead.getHue(), 0.01f) << c.name;
    }
}

TEST (LuminousTail, TranslucentTailComesBackOpaque)
{
    // An alpha 0x40 tail still comes back at 0xff, so a warm lead always yields an opaque colour
    // whatever the tail's alpha.
    const auto result = norra6::glass::luminousTail (juce::Colour (0xffff4a2b), juce::Colour (0x40808080));
    EXPECT_EQ (result.getAlpha(), 0xff);
}
