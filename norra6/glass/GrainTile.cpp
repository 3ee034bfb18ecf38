/*
 * Generates a 128 × 128 tile of black and white pixels with random alpha. A fixed seed makes every
 * call return the same pattern.
 */
#include "norra6/glass/GrainTile.h"

namespace norra6::glass
{
juce::Image grainTile()
{
    static constexpr int size = 128;
    static constexpr juce::int64 seed = 0x6e6f727261364772; // fixed: the grain must not change between runs

    juce::Image tile (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    juce::Random random (seed);

    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const auto colour = random.nextBool() ? juce::Colours::white : juce::Colours::black;
            const auto a = random.nextFloat();
            const auto b = random.nextFloat();
            // Each pixel draws one bool and then two floats, in this order. The alpha (a + b) / 4
            // + 0.25 lies in 0.25 … 0.75, most often near 0.5.
            tile.setPixelAt (x, y, colour.withAlpha ((a + b) * 0.25f + 0.25f));
        }
    }

    return tile;
}
} // namespace norra6::glass
