#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norra6::ui::detail
{
/** A tooltip split into its bold title and the description that follows.

    A tooltip is "TITLE — description": when the separator " — " (em dash
    between spaces) starts at character 1 to 47, the text before it is the
    title and the rest, separator included, the description. Otherwise the
    whole text is description.
*/
struct TooltipParts
{
    juce::String title;
    juce::String description;
};

TooltipParts splitTooltip (const juce::String& text);

/** The tooltip as one wrapped paragraph at `maxWidth`: the title bold in the
    bright text colour, the description regular in the mid text colour.
*/
juce::TextLayout makeTooltipLayout (const juce::String& text, float maxWidth);
} // namespace norra6::ui::detail
