/*
 * Tests Art::addLight, which adds a light image, tinted by a colour and scaled by an amount, onto
 * a premultiplied ARGB destination pixel by pixel. A table of single-pixel cases covers tinting,
 * clamping, alpha, a zero amount and transparent light. A second test checks that pixels where the
 * light is transparent keep their exact value.
 */
#include "FakeSkin.h"

#include <gtest/gtest.h>

namespace
{
// The bytes are written raw with setARGB, so each case controls exactly what premultiplied values
// addLight sees.
juce::Image onePixel (juce::uint8 a, juce::uint8 r, juce::uint8 g, juce::uint8 b)
{
    juce::Image image (juce::Image::ARGB, 1, 1, true, juce::SoftwareImageType());
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (0, 0))->setARGB (a, r, g, b);
    return image;
}

// dest and light are raw pixels and expected is the raw result; colour tints the light and amount
// scales it.
struct LightCase
{
    const char* name;
    juce::PixelARGB dest;
    juce::PixelARGB light;
    juce::Colour colour;
    float amount;
    juce::PixelARGB expected;
};
} // namespace

TEST (AddLight, AddsTintedPremultipliedLightAndKeepsThePixelValid)
{
    using P = juce::PixelARGB;

    // Across these cases the result alpha is the larger of the destination alpha and the largest
    // result channel, which keeps every channel at or below alpha; for example, in the third case
    // alpha stays 255 while the channels become 10 + 40 = 50.
    for (const auto& c : {
             // r: 100 + 200 * 1 * 0.5; g: 0 + round(100 * 128/255 * 0.5) = 25; alpha from the largest channel
             LightCase{ "tinted add", P (128, 100, 0, 0), P (200, 200, 100, 0), juce::Colour (0xffff8000),
                        0.5f, P (200, 200, 25, 0) },
             LightCase{ "limited to 255", P (255, 250, 250, 250), P (255, 255, 255, 255),
                        juce::Colours::white, 1.3f, P (255, 255, 255, 255) },
             LightCase{ "alpha kept when larger", P (255, 10, 10, 10), P (40, 40, 40, 40),
                        juce::Colours::white, 1.0f, P (255, 50, 50, 50) },
             LightCase{ "colour alpha ignored", P (0, 0, 0, 0), P (100, 100, 100, 100),
                        juce::Colour (0x00ffffff), 1.0f, P (100, 100, 100, 100) },
             LightCase{ "amount 0", P (90, 30, 60, 90), P (255, 255, 255, 255), juce::Colours::white, 0.0f,
                        P (90, 30, 60, 90) },
             // Light of alpha 0 is skipped whatever its channels hold.
             LightCase{ "transparent light", P (90, 30, 60, 90), P (0, 200, 200, 200), juce::Colours::white,
                        1.0f, P (90, 30, 60, 90) },
         })
    {
        // The table's pixels are rewritten into real images because addLight works on images.
        auto dest = onePixel (c.dest.getAlpha(), c.dest.getRed(), c.dest.getGreen(), c.dest.getBlue());
        const auto light =
            onePixel (c.light.getAlpha(), c.light.getRed(), c.light.getGreen(), c.light.getBlue());

        morskin::Art::addLight (dest, light, c.colour, c.amount);

        const auto result = rawPixel (dest, 0, 0);
        // Comparing the packed native value makes all four channels match at once; the message
        // lists them when they do not.
        EXPECT_EQ (result.getNativeARGB(), c.expected.getNativeARGB())
            << c.name << ": got " << (int) result.getAlpha() << " " << (int) result.getRed() << " "
            << (int) result.getGreen() << " " << (int) result.getBlue();
    }
}

TEST (AddLight, TouchesOnlyPixelsUnderLight)
{
    // The grey is opaque, so its premultiplied and straight values are the same 0x20.
    auto dest = makeImage (4, 1, [] (int, int) { return juce::Colour (0xff202020); });
    const auto light = makeImage (
        4, 1, [] (int x, int) { return x == 2 ? juce::Colours::white : juce::Colours::transparentBlack; });

    morskin::Art::addLight (dest, light, juce::Colours::white, 1.0f);

    // The neighbours of the lit column keep their grey, while the lit pixel clamps to white
    // because 0x20 + 255 exceeds 255.
    EXPECT_EQ (rawPixel (dest, 1, 0).getNativeARGB(),
               juce::PixelARGB (255, 0x20, 0x20, 0x20).getNativeARGB());
    EXPECT_EQ (rawPixel (dest, 2, 0).getNativeARGB(), juce::PixelARGB (255, 255, 255, 255).getNativeARGB());
    EXPECT_EQ (rawPixel (dest, 3, 0).getNativeARGB(),
               juce::PixelARGB (255, 0x20, 0x20, 0x20).getNativeARGB());
}
