/*
 * Pulls a tail colour toward a warm lead's hue. The lead's saturation, which reaches full weight
 * at 0.25, times its warmth gives a weight t. The tail's saturation moves by t toward 1.35 times
 * the larger of the two saturations, capped at 1. The result takes the lead's hue, the tail's
 * brightness and full alpha.
 */
#include "norra6/glass/LuminousTail.h"

namespace norra6::glass
{
namespace
{
struct HueSat
{
    float hue = 0.0f;
    float saturation = 0.0f;
    float brightness = 0.0f;
};

HueSat hueSatOf (juce::Colour c)
{
    const auto r = (int) c.getRed();
    const auto g = (int) c.getGreen();
    const auto b = (int) c.getBlue();
    const auto hi = juce::jmax (r, g, b);
    const auto lo = juce::jmin (r, g, b);

    HueSat result;
    result.brightness = (float) hi / 255.0f;

    // Black returns hue 0 and saturation 0; grey returns hue 0 with saturation 0 as well.
    if (hi == 0)
        return result;

    result.saturation = (float) (hi - lo) / (float) hi;

    if (hi == lo)
        return result;

    const auto range = (float) (hi - lo);
    float hue;

    if (r == hi)
        hue = (float) (g - b) / range;
    else if (g == hi)
        hue = 2.0f + (float) (b - r) / range;
    else
        hue = 4.0f + (float) (r - g) / range;

    hue /= 6.0f;

    if (hue < 0.0f)
        hue += 1.0f;

    result.hue = hue;
    return result;
}

float warmthOf (float hue)
{
    const auto d = hue * 360.0f;

    // Warmth is 1 up to 70 degrees, falls linearly to 0 at 100, stays 0 through 320, then rises to
    // 1 at 360; for example 85 degrees gives 0.5.
    if (d <= 70.0f)
        return 1.0f;

    if (d < 100.0f)
        return 1.0f - (d - 70.0f) / 30.0f;

    if (d <= 320.0f)
        return 0.0f;

    return (d - 320.0f) / 40.0f;
}
} // namespace

juce::Colour luminousTail (juce::Colour lead, juce::Colour tail)
{
    const auto leadHs = hueSatOf (lead);
    const auto tailHs = hueSatOf (tail);

    // For example, lead saturation 0.1 at 30 degrees gives t = min(0.4, 1) × 1 = 0.4.
    const auto t = juce::jmin (4.0f * leadHs.saturation, 1.0f) * warmthOf (leadHs.hue);

    if (t <= 0.0f)
        return tail;

    const auto st = tailHs.saturation;
    const auto reach = juce::jlimit (0.0f, 1.0f, juce::jmax (st, leadHs.saturation) * 1.35f);

    return juce::Colour (leadHs.hue, st + (reach - st) * t, tailHs.brightness, 1.0f);
}
} // namespace norra6::glass
