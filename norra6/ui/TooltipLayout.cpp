/*
 * Splits a tooltip into a title and a description, then builds one wrapped text layout with the
 * title bold and bright and the description regular and dimmer. makeTooltipLayout calls
 * splitTooltip and keeps no state between calls.
 */
#include "norra6/ui/TooltipLayout.h"

#include "norra6/glass/BrandFont.h"
#include "norra6/glass/Palette.h"

namespace norra6::ui::detail
{
namespace
{
const juce::String separator =
    juce::String (" ") + juce::String::charToString ((juce::juce_wchar) 0x2014) + " ";
constexpr int lastTitleEnd = 47;
} // namespace

TooltipParts splitTooltip (const juce::String& text)
{
    const auto at = text.indexOf (separator);

    // An index of -1 means the separator was not found, and 0 would give an empty title, so both
    // cases fall through. For example, "GAIN — level" finds the separator at 4, giving the title
    // "GAIN" and the description " — level".
    if (at >= 1 && at <= lastTitleEnd)
        return { text.substring (0, at), text.substring (at) };

    return { {}, text };
}

juce::TextLayout makeTooltipLayout (const juce::String& text, float maxWidth)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::topLeft);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.setLineSpacing (0.0f);

    const auto parts = splitTooltip (text);

    if (parts.title.isNotEmpty())
        attributed.append (parts.title, brandFont (13.0f, true), glass::textHi);

    attributed.append (parts.description, brandFont (13.0f, false), glass::textMid);

    juce::TextLayout layout;
    layout.createLayout (attributed, maxWidth);
    return layout;
}
} // namespace norra6::ui::detail
