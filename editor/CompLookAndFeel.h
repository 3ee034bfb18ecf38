#pragma once

#include "norra6/glass/GlassLookAndFeel.h"

namespace compui
{
/** The editor's look and feel. On top of the glass look it draws rotary
    sliders with the skin's photographic knobs, text buttons as lit words (or
    the three dots of the options button), the preset box as an underline with
    a chevron, and scales every size it draws by the editor's UI scale.

    It reads per-component properties that the editor sets on its children:
    "morvaneUtility" and "morSize" (knob art size), "morBipolar" (value arc
    from the middle), "morskin" (button style: "push", "bypass" or "dots") and
    "n6TightValue" (smaller value text).
*/
class CompLookAndFeel : public norra6::glass::GlassLookAndFeel
{
public:
    CompLookAndFeel() = default;

    /** The scale of every size drawn here; written by the editor's layout. */
    float uiScale = 1.0f;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The height of a slider's value text: 10.5 when its "n6TightValue" is
        true, else 13.5, times the UI scale.
    */
    float valueSizeFor (const juce::Component& component) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompLookAndFeel)
};
} // namespace compui
