/*
 * Unit tests for the light helpers. They cover rounding halves away from zero, quantising a light
 * to five bits per channel with opaque alpha, linear luminance through the sRGB curve, a light
 * gain clamped to 0.7..1.3, and mixing a colour toward white in steps of 0.05 until it reaches a
 * target luminance.
 */
#include "skin/LightMaths.h"

#include <gtest/gtest.h>

TEST (LightMaths, RoundsHalfAwayFromZero)
{
    struct Case
    {
        float value;
        int rounded;
    };

    // Halves go away from zero on both sides, so -2.5 gives -3; 0.48 and 0.64 check either side of
    // a half.
    for (const auto& c : { Case{ 0.5f, 1 }, Case{ 1.5f, 2 }, Case{ 2.5f, 3 }, Case{ -2.5f, -3 },
                           Case{ 0.48f, 0 }, Case{ 0.64f, 1 }, Case{ -0.49f, 0 } })
        EXPECT_EQ (morskin::roundHalfAway (c.value), c.rounded) << c.value;
}

TEST (LightMaths, LightsQuantiseToFiveBitsOpaque)
{
    // Half alpha comes out opaque and each channel keeps only its top five bits, so ff, 4a and 2b
    // become f8, 48 and 28.
    EXPECT_EQ (morskin::quantisedLight (juce::Colour (0x80ff4a2b)).getARGB(), 0xfff84828u);
    // Two different pale colours must land on the same five-bit light.
    EXPECT_EQ (morskin::quantisedLight (juce::Colour (0xfff9f9ff)),
               morskin::quantisedLight (juce::Colour (0xfffefcf8)));
}

TEST (LightMaths, LuminanceUsesTheSrgbCurve)
{
    EXPECT_NEAR (morskin::linearLuminance (juce::Colours::white), 1.0f, 1.0e-5f);
    EXPECT_NEAR (morskin::linearLuminance (juce::Colours::black), 0.0f, 1.0e-6f);

    // Mid grey 128 is 0.2158 linear, not 0.5.
    EXPECT_NEAR (morskin::linearLuminance (juce::Colour (0xff808080)), 0.2158f, 1.0e-3f);

    // 10/255 lies on the linear toe of the curve.
    EXPECT_NEAR (morskin::linearLuminance (juce::Colour (0xff0a0a0a)), (10.0f / 255.0f) / 12.92f, 1.0e-6f);

    // Green weighs most.
    EXPECT_NEAR (morskin::linearLuminance (juce::Colour (0xff00ff00)), 0.7152f, 1.0e-5f);
}

TEST (LightMaths, GainBoostsDarkLightsAndDampsBrightOnes)
{
    struct Case
    {
        juce::uint32 light;
        float gain;
    };

    // The expected gain is 0.42 over the light's linear luminance, with black counted as 0.05,
    // limited to 0.7..1.3; grey 0x80 gives 0.42 / 0.21586 = 1.946, clamped to 1.3.
    for (const auto& c : { Case{ 0xffffffff, 0.7f },                // 0.42 / 1 is below the floor
                           Case{ 0xff000000, 1.3f },                // 0.42 / 0.05 is above the ceiling
                           Case{ 0xff808080, 0.42f / 0.21586f },    // in range: 1.946 -> limited
                           Case{ 0xffb4b4b4, 0.42f / 0.456411f } }) // in range: 0.920
        EXPECT_NEAR (morskin::lightGainFor (juce::Colour (c.light)), juce::jlimit (0.7f, 1.3f, c.gain),
                     2.0e-3f)
            << std::hex << c.light;
}

TEST (LightMaths, MixesTowardWhiteInTwentiethsUntilBrightEnough)
{
    // Already bright enough: unchanged (opaque).
    const juce::Colour pale (0xfff0f0d0);
    ASSERT_GE (morskin::linearLuminance (pale), 0.58f);
    // A colour already at the target comes back unchanged but opaque, even from alpha 0x40.
    EXPECT_EQ (morskin::mixedUntilLuminance (pale.withAlpha ((juce::uint8) 0x40), 0.58f), pale);

    // Dark red: the first twentieth that reaches the target, and not one before.
    const juce::Colour red (0xffff4a2b);
    const auto mixed = morskin::mixedUntilLuminance (red, 0.58f);
    EXPECT_GE (morskin::linearLuminance (mixed), 0.58f);

    int step = 0;
    // Walks the twentieths to find the mix equal to the result; the asserts then require it to be
    // on the grid, past step 0, and the step before it to be below the target.
    while (step <= 20 && red.interpolatedWith (juce::Colours::white, (float) step * 0.05f) != mixed)
        ++step;

    ASSERT_LE (step, 20) << "the result is not on the 0.05 grid";
    ASSERT_GT (step, 0);
    EXPECT_LT (
        morskin::linearLuminance (red.interpolatedWith (juce::Colours::white, (float) (step - 1) * 0.05f)),
        0.58f);
}
