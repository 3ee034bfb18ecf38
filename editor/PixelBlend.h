#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdint>

namespace compui::pixels
{
// Premultiplied colours blended over the pixels of an RGB image, byte by byte
// with the framework's own rounding (a source of alpha a keeps 256 - a
// 256ths of what lies below), in loops the compiler can keep tight. The
// framework's pixel classes do the same one packed pixel at a time, which
// costs several times more over whole rows.

/** Blends `colour` at `level` 256ths (0 … 256) over one RGB pixel. */
inline void blendColour (std::uint8_t* rgb, const juce::PixelARGB& colour, std::uint32_t level) noexcept
{
    const auto keep = 256u - ((colour.getAlpha() * level) >> 8);
    const auto mix = [&] (int index, std::uint32_t c)
    { rgb[index] = (std::uint8_t) std::min (255u, ((c * level) >> 8) + ((rgb[index] * keep) >> 8)); };

    mix (juce::PixelRGB::indexB, colour.getBlue());
    mix (juce::PixelRGB::indexG, colour.getGreen());
    mix (juce::PixelRGB::indexR, colour.getRed());
}

/** Blends `colour` fully over the RGB pixels [from, to) of a row. Sixteen
    pixels (48 bytes, where the colour's byte pattern repeats) at a time, a
    shape the compiler turns into vector code. */
inline void blendColourOverRow (std::uint8_t* row, int from, int to, const juce::PixelARGB& colour) noexcept
{
    std::uint8_t pattern[48];

    for (int i = 0; i < 16; ++i)
    {
        pattern[3 * i + juce::PixelRGB::indexB] = colour.getBlue();
        pattern[3 * i + juce::PixelRGB::indexG] = colour.getGreen();
        pattern[3 * i + juce::PixelRGB::indexR] = colour.getRed();
    }

    const auto keep = (std::uint16_t) (256u - colour.getAlpha());
    auto* p = row + 3 * from;
    auto* const end = row + 3 * to;

    for (; end - p >= 48; p += 48)
        for (int j = 0; j < 48; ++j)
            p[j] = (std::uint8_t) std::min (255, pattern[j] + ((p[j] * keep) >> 8));

    for (int j = 0; p + j < end; ++j)
        p[j] = (std::uint8_t) std::min (255, pattern[j] + ((p[j] * keep) >> 8));
}

/** Blends an image prepared as two planes laid out like the RGB row (its
    premultiplied colour bytes, and its alpha repeated for each of a pixel's
    three bytes) over `numBytes` bytes of a row. */
inline void blendPlanesOverRow (std::uint8_t* row, const std::uint8_t* colour, const std::uint8_t* alpha,
                                int numBytes) noexcept
{
    for (int i = 0; i < numBytes; ++i)
        row[i] = (std::uint8_t) std::min (255, colour[i] + ((row[i] * (256 - alpha[i])) >> 8));
}
} // namespace compui::pixels
