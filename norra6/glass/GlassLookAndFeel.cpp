/*
 * Sets up the glass look. The constructor installs the palette as the V4 colour scheme and then
 * overrides single colour IDs, and the label overrides draw slider values in the bold brand font
 * at a height chosen per slider. setLightColour() keeps the two light colours paired. The accent
 * used for menu highlights, text selection and the caret is fixed in the constructor and does not
 * follow it. A label counts as a value label only when its direct parent is a Slider, and that
 * slider decides its text height.
 */
#include "norra6/glass/GlassLookAndFeel.h"

#include "norra6/glass/BrandFont.h"
#include "norra6/glass/ColourMaths.h"
#include "norra6/glass/Palette.h"

namespace norra6::glass
{
namespace
{
// This property is read from the slider, not the label; set it true on a slider for the smaller
// 10.5 value text.
const juce::Identifier tightValueProperty{ "n6TightValue" };

// The walk starts at the component itself, so disabling the label or any ancestor dims the value.
bool isDisabledInTree (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (!c->isEnabled())
            return true;

    return false;
}

juce::LookAndFeel_V4::ColourScheme glassColourScheme()
{
    // The base class paints widgets we never restyle from this scheme, so it
    // is drawn from the palette too.
    return { glassBg, chip, chip, line, textMid, chipHi, textOnLight, juce::Colour (0xffff4a2b), textMid };
}
} // namespace

GlassLookAndFeel::GlassLookAndFeel() : juce::LookAndFeel_V4 (glassColourScheme())
{
    // Transparent outlines and text-box backgrounds remove the framework's boxes around values,
    // combo boxes and text editors.
    const auto none = juce::Colours::transparentBlack;

    setColour (juce::ResizableWindow::backgroundColourId, field);
    setColour (juce::Label::textColourId, textMid);
    setColour (juce::Label::textWhenEditingColourId, textHi);
    setColour (juce::Slider::textBoxBackgroundColourId, none);
    setColour (juce::Slider::textBoxOutlineColourId, none);
    setColour (juce::Slider::textBoxTextColourId, textHi);
    setColour (juce::TextEditor::backgroundColourId, chip);
    setColour (juce::TextEditor::outlineColourId, none);
    setColour (juce::TextEditor::focusedOutlineColourId, none);
    setColour (juce::TextEditor::textColourId, textHi);
    setColour (juce::ComboBox::backgroundColourId, chip);
    setColour (juce::ComboBox::outlineColourId, none);
    setColour (juce::ComboBox::textColourId, textMid);
    setColour (juce::ComboBox::arrowColourId, textDim);
    setColour (juce::PopupMenu::backgroundColourId, chip);
    setColour (juce::PopupMenu::textColourId, textMid);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xe6ff4a2b));
    setColour (juce::PopupMenu::highlightedTextColourId, textOnLight);
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0x59ff4a2b));
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffff4a2b));
}

void GlassLookAndFeel::setLightColour (juce::Colour newLight) noexcept
{
    lightColour = newLight;
    // lightColourHi is recomputed only here; writing the public lightColour directly leaves the
    // old highlight in place.
    lightColourHi = lightHighlightFor (newLight);
}

float GlassLookAndFeel::valueTypeFor (const juce::Component& component)
{
    const auto* tight = component.getProperties().getVarPointer (tightValueProperty);
    // A missing property, or a value that converts to false, gives 13.5.
    return (tight != nullptr && static_cast<bool> (*tight)) ? 10.5f : 13.5f;
}

juce::Font GlassLookAndFeel::getPopupMenuFont()
{
    return brandFont (13.0f, false);
}

juce::Label* GlassLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);

    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, textHi);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::backgroundWhenEditingColourId, chip);
    // The editing outline copies lightColour as it is when the text box is created; a later
    // setLightColour() does not reach existing labels.
    label->setColour (juce::Label::outlineWhenEditingColourId, lightColour.withAlpha ((juce::uint8) 0x99));

    return label;
}

juce::Font GlassLookAndFeel::getLabelFont (juce::Label& label)
{
    // Only labels directly inside a Slider get the brand font; any other label keeps its own font.
    if (auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent()))
        return brandFont (valueTypeFor (*slider), true);

    return label.getFont();
}

void GlassLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent());

    // Labels being edited, and labels outside sliders, take the base drawing, so text that is
    // being typed is not restyled.
    if (slider == nullptr || label.isBeingEdited())
    {
        juce::LookAndFeel_V2::drawLabel (g, label);
        return;
    }

    // Disabled values draw at alpha 0x66, about 40 %, instead of fully opaque.
    g.setColour (textHi.withAlpha ((juce::uint8) (isDisabledInTree (label) ? 0x66 : 0xff)));
    g.setFont (brandFont (valueTypeFor (*slider), true));
    // The text is fitted onto a single line within the label's bounds.
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1);
}
} // namespace norra6::glass
