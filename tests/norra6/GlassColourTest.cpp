/*
 * Checks the glass colour helpers. The light highlight is each colour channel mixed 20/27 of the
 * way toward white and truncated, and GlassLookAndFeel keeps its light colour and highlight paired
 * through setLightColour. Channel scaling, white mixing and the clamping and rounding of alpha to
 * a byte are checked too.
 */
#include "norra6/glass/ColourMaths.h"
#include "norra6/glass/GlassLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Example: c = 0x4a gives (6885 - 20 * 181) / 27 = 3265 / 27 = 120.9, truncated to 120 (0x78).
int highlightChannel (int c)
{
    // 255 - (20/27)(255 - c), truncated, in exact integer arithmetic.
    return (255 * 27 - 20 * (255 - c)) / 27;
}
} // namespace

TEST (GlassColours, LightHighlightIsTheTwentyTwentySeventhsMixForEveryChannelValue)
{
    // Red climbs through 0..255 while green falls, so both ends of the channel range are checked
    // on every pass; alpha 0x80 must come through unchanged.
    for (int c = 0; c < 256; ++c)
    {
        const auto v = (juce::uint8) c;
        const auto hi = norra6::glass::lightHighlightFor (
            juce::Colour (v, (juce::uint8) (255 - c), v, (juce::uint8) 0x80));

        ASSERT_EQ ((int) hi.getRed(), highlightChannel (c)) << "channel value " << c;
        ASSERT_EQ ((int) hi.getGreen(), highlightChannel (255 - c)) << "channel value " << 255 - c;
        ASSERT_EQ ((int) hi.getAlpha(), 0x80);
    }
}

TEST (GlassColours, LookAndFeelKeepsTheLightPairTogether)
{
    norra6::glass::GlassLookAndFeel laf;
    EXPECT_EQ (laf.lightColour.getARGB(), 0xffff4a2bu);
    EXPECT_EQ (laf.lightColourHi.getARGB(), 0xffff7861u);
    EXPECT_EQ (norra6::glass::lightHighlightFor (laf.lightColour).getARGB(), laf.lightColourHi.getARGB());

    // setLightColour recomputes the highlight by the same rule: 0x6b becomes 145 (0x91), 0xd9
    // becomes 226 (0xe2), and 0xff stays 0xff.
    laf.setLightColour (juce::Colour (0xff6bd9ff));
    EXPECT_EQ (laf.lightColour.getARGB(), 0xff6bd9ffu);
    EXPECT_EQ (laf.lightColourHi.getARGB(), 0xff91e2ffu);
}

TEST (GlassColours, ChannelProductsAndWhiteMixesTruncate)
{
    const juce::Colour c (0xc0ff4a2b);

    // 0x4a * 0.8 = 59.2 and 0x2b * 0.8 = 34.4: truncated, alpha untouched.
    EXPECT_EQ (norra6::glass::timesChannels (c, 0.8f).getARGB(), 0xc0cc3b22u);

    // 255 - (50/59)(255 - 0x4a) = 101.6..., 255 - (50/59)(255 - 0x2b) = 75.3...
    EXPECT_EQ (norra6::glass::mixedTowardWhite (c, 50.0f / 59.0f).getARGB(), 0xc0ff654bu);
}

TEST (GlassColours, AlphaBytesClampAndRound)
{
    struct Case
    {
        float alpha;
        int byte;
    };

    // Alpha is scaled by 255, rounded and clamped. 0.002 gives 0.51, rounded to 1; 0.5 gives
    // 127.5, rounded to 128; values outside 0..1 clamp to 0 or 255.
    for (const auto& c : { Case{ -0.5f, 0 }, Case{ 0.0f, 0 }, Case{ 0.002f, 1 }, Case{ 0.2f, 51 },
                           Case{ 0.5f, 128 }, Case{ 0.999f, 255 }, Case{ 1.0f, 255 }, Case{ 7.0f, 255 } })
        EXPECT_EQ ((int) norra6::glass::alphaByte (c.alpha), c.byte) << "alpha " << c.alpha;
}
