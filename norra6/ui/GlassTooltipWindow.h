#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norra6::ui
{
/** Lays tooltips out as title and description and draws them in a dark glass
    bubble that opens away from the nearer edges of the editor.
*/
class GlassTooltipLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The width tooltip text is wrapped at. */
    static constexpr float wrapWidth = 316.0f;

    /** The bubble for `text` with the pointer at `screenPos` (in the
        coordinates of `parentArea`): below and right of the pointer, to its
        left when the pointer is in the right half of the area, above it when
        in the lower half; kept inside the area.
    */
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
};

/** The framework's tooltip window in the glass look; not opaque. */
class GlassTooltipWindow : public juce::TooltipWindow
{
public:
    GlassTooltipWindow (juce::Component* parent, int delayMs);
    ~GlassTooltipWindow() override;

private:
    GlassTooltipLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlassTooltipWindow)
};
} // namespace norra6::ui
