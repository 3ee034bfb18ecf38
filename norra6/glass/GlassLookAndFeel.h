#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norra6::glass
{
/** The kit's dark glass look: the palette as the framework's colour scheme, the
    brand font for menus and slider values, and the pair of light colours that
    the editor's light animation rewrites.

    The editor's own look and feel derives from this one and replaces the
    drawing of buttons, combo boxes and rotary sliders; what is left here is
    plain rendering in the palette.
*/
class GlassLookAndFeel : public juce::LookAndFeel_V4
{
public:
    GlassLookAndFeel();

    /** The light colour of knobs and lit words. */
    juce::Colour lightColour{ 0xffff4a2b };

    /** lightColour brightened by 0.35; used for a value while its knob is held. */
    juce::Colour lightColourHi{ 0xffff7861 };

    /** Writes lightColour and, from it, lightColourHi, so the pair cannot disagree. */
    void setLightColour (juce::Colour newLight) noexcept;

    /** The height of value text for a component: 10.5 when its "n6TightValue"
        property is true, otherwise 13.5.
    */
    static float valueTypeFor (const juce::Component& component);

    juce::Font getPopupMenuFont() override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getLabelFont (juce::Label&) override;

    /** Slider value labels are drawn here in the brand font, dimmed when the
        label or a parent is disabled; every other label is drawn by the base.
    */
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlassLookAndFeel)
};
} // namespace norra6::glass
