#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norra6
{
/*  A small description of a font: typeface name, style name and height.

    The kit describes its fonts this way so that the brand font rule reads the
    same on every framework version; toFont() turns the description into the
    juce::Font that this framework version draws with. An empty name means the
    platform's default sans-serif typeface.
*/
struct FontOptions
{
    juce::String name;
    juce::String style{ "Regular" };
    float height = 14.0f;

    [[nodiscard]] FontOptions withName (const juce::String& newName) const
    {
        auto copy = *this;
        copy.name = newName;
        return copy;
    }

    [[nodiscard]] FontOptions withStyle (const juce::String& newStyle) const
    {
        auto copy = *this;
        copy.style = newStyle;
        return copy;
    }

    [[nodiscard]] FontOptions withHeight (float newHeight) const
    {
        auto copy = *this;
        copy.height = newHeight;
        return copy;
    }

    [[nodiscard]] juce::Font toFont() const
    {
        const auto typeface = name.isEmpty() ? juce::Font::getDefaultSansSerifFontName() : name;
        return juce::Font (typeface, style, height);
    }
};
} // namespace norra6
