/*
 * Draws the editor's controls by reading properties set on each child and scaling every measure by
 * uiScale. Small helpers read those properties (an absent one reads as false or as the given
 * fallback), test whether any ancestor is disabled, and draw a focus ring just inside the bounds.
 * Buttons draw their word inside drawButtonBackground, so drawButtonText draws nothing. Labels
 * inside sliders get the value font from valueSizeFor, the preset box's label keeps the font
 * positionComboBoxText gave it, and other labels are scaled and shrunk to fit. Knobs are handed to
 * the skin's knob2 with their size, light, hover and focus.
 */
#include "editor/CompLookAndFeel.h"

#include "norra6/glass/BrandFont.h"
#include "norra6/glass/Palette.h"
#include "skin/Draw.h"

#include <cmath>

namespace compui
{
namespace
{
const juce::Colour captionColour{ 0x9ee4dfd3 };
const juce::Colour brightMarkColour{ 0xf2e4dfd3 };
const juce::Colour underlineColour{ 0x29e4dfd3 };
const juce::Colour underlineHoverColour{ 0x4ce4dfd3 };
const juce::Colour focusRingColour{ 0x80e4dfd3 };
const juce::Colour bypassWordColour{ 0xfff4eee2 };

// Walks from the component up through its parents and returns true at the first disabled one, so a
// control inside a disabled parent reads as disabled even when its own flag is on.
bool isDisabledInTree (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (!c->isEnabled())
            return true;

    return false;
}

// An absent property reads as false; a present one goes through var's bool conversion.
bool boolProperty (const juce::Component& component, const char* key)
{
    const auto* value = component.getProperties().getVarPointer (juce::Identifier (key));
    return value != nullptr && static_cast<bool> (*value);
}

// An absent property gives the fallback; a present one is turned into text, so a non-string value
// still compares as its string form.
juce::String textProperty (const juce::Component& component, const char* key, const char* fallback)
{
    const auto* value = component.getProperties().getVarPointer (juce::Identifier (key));
    return value != nullptr ? value->toString() : juce::String (fallback);
}

// The font is taken by value and the altered copy is returned, so the caller's font is untouched.
juce::Font withKerning (juce::Font font, float kerning)
{
    font.setExtraKerningFactor (kerning);
    return font;
}

// The ring sits one pixel inside each edge, so a 40 by 20 component gives a 38 by 18 rectangle at
// (1, 1); jmax keeps the size at zero for anything under 2 pixels.
void drawFocusRing (juce::Graphics& g, int width, int height)
{
    g.setColour (focusRingColour);
    g.drawRoundedRectangle (juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, width - 2),
                                                    (float) juce::jmax (0, height - 2)),
                            3.0f, 1.0f);
}

// Passing true counts children too, so the ring stays while focus is on something inside the box,
// such as its text label.
bool keyboardFocusOnOrInside (juce::Component& component)
{
    return component.hasKeyboardFocus (true);
}
} // namespace

// Example: uiScale 2 without "n6TightValue" gives 13.5 × 2 = 27.
float CompLookAndFeel::valueSizeFor (const juce::Component& component) const
{
    return (boolProperty (component, "n6TightValue") ? 10.5f : 13.5f) * uiScale;
}

//==============================================================================
void CompLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool highlighted, bool down)
{
    const auto s = uiScale;
    // With no "morskin" property the style is "push"; any style other than "dots" takes the
    // lit-word branch, where "bypass" only changes the colour.
    const auto style = textProperty (button, "morskin", "push");
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    if (style == "dots")
    {
        g.setColour (highlighted || down ? brightMarkColour : captionColour);
        // Three dots of diameter 2.5 × scale, spaced 4.6 × scale apart; each is shifted by half
        // its diameter so its centre lands on the point.
        const auto d = 2.5f * s;
        const auto cx = (float) width * 0.5f;
        const auto cy = (float) height * 0.5f;

        for (auto offset : { -4.6f, 0.0f, 4.6f })
            g.fillEllipse (cx + offset * s - d * 0.5f, cy - d * 0.5f, d, d);
    }
    else
    {
        const auto colour = style == "bypass" ? bypassWordColour : lightColour;
        // The toggle state and the hover are each passed as 1.0 or 0.0, with the kerned brand font
        // at 11.5 × scale.
        morskin::draw::litWord (
            g, button.getButtonText(), juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height),
            withKerning (norra6::brandFont (11.5f * s, false), 0.1f), juce::Justification::centred, colour,
            button.getToggleState() ? 1.0f : 0.0f, highlighted ? 1.0f : 0.0f, true, s, false, true, true);
    }

    // Only the button's own focus draws the ring, unlike the combo box, which also counts its
    // children.
    if (button.hasKeyboardFocus (false))
        drawFocusRing (g, width, height);
}

juce::Font CompLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return withKerning (norra6::brandFont (10.5f * uiScale, true), 0.08f);
}

void CompLookAndFeel::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
    // The word is part of the background: drawButtonBackground lights it.
}

//==============================================================================
void CompLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                    juce::ComboBox& box)
{
    const auto s = uiScale;
    const auto over = box.isMouseOver (true);

    // The underline runs 9 × scale below the vertical centre, inset 2 pixels on each side and one
    // pixel tall; isMouseOver(true) counts children, so hovering the text label also brightens it.
    g.setColour (over ? underlineHoverColour : underlineColour);
    g.fillRect (juce::Rectangle<float> (2.0f, (float) height / 2.0f + 9.0f * s, (float) (width - 4), 1.0f));

    // The chevron is a downward V, 7 × scale wide, whose tip is 10 × scale from the right edge.
    const auto x0 = (float) width - 10.0f * s;
    const auto y0 = (float) height / 2.0f + 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath (x0 - 3.5f * s, y0 - 2.2f * s);
    chevron.lineTo (x0, y0 + 2.2f * s);
    chevron.lineTo (x0 + 3.5f * s, y0 - 2.2f * s);
    g.setColour (over ? brightMarkColour : captionColour);
    g.strokePath (chevron,
                  juce::PathStrokeType (1.2f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    if (keyboardFocusOnOrInside (box))
        drawFocusRing (g, width, height);
}

juce::Font CompLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return withKerning (norra6::brandFont (10.5f * uiScale, true), 0.06f);
}

void CompLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label is inset 24 × scale on both sides, clear of the chevron: at scale 1 a 200-wide box
    // gives a 152-wide label at x 24. The font set here is already scaled, which getLabelFont
    // relies on.
    const auto inset = juce::roundToInt (24.0f * uiScale);
    label.setBounds (inset, 1, box.getWidth() - 2 * inset, box.getHeight() - 2);
    label.setFont (norra6::brandFont (12.5f * uiScale, false));
}

//==============================================================================
juce::Font CompLookAndFeel::getLabelFont (juce::Label& label)
{
    // A slider's value label gets the same value font that drawLabel paints it with.
    if (auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent()))
        return norra6::brandFont (valueSizeFor (*slider), true);

    // The preset box's text was sized for the scale when it was placed
    // (positionComboBoxText); scaling it again would grow it twice.
    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) != nullptr)
        return label.getFont();

    // Heights, not point sizes: a font given in points is converted first so the
    // scale applies to what is drawn.
    auto font = label.getFont();
    // jmax keeps a scale below 1 from shrinking labels: at 0.8 the height stays as given, at 1.5 a
    // 12-pixel font becomes 18.
    return font.withHeight (font.getHeight() * juce::jmax (uiScale, 1.0f));
}

void CompLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (label.getParentComponent()))
    {
        // While the value is being typed nothing is drawn here, so only the text editor shows.
        if (label.isBeingEdited())
            return;

        // Pressed needs the slider enabled and the mouse down; otherwise the glass high text
        // colour is used, dimmed when any ancestor is disabled.
        const auto pressed = slider->isEnabled() && slider->isMouseButtonDown();
        const auto colour =
            pressed
                ? lightColourHi
                : norra6::glass::textHi.withAlpha ((juce::uint8) (isDisabledInTree (label) ? 0x66 : 0xff));
        g.setColour (colour);
        g.setFont (norra6::brandFont (valueSizeFor (*slider), true));
        // A single line: drawFittedText may squash or shorten text that does not fit.
        g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1);
        return;
    }

    if (label.isBeingEdited())
    {
        // An edited label outside a slider is drawn by the glass look.
        norra6::glass::GlassLookAndFeel::drawLabel (g, label);
        return;
    }

    auto colour = label.findColour (juce::Label::textColourId);

    // A label disabled anywhere up the tree keeps 60 % of its alpha: 255 becomes 153.
    if (isDisabledInTree (label))
        colour =
            colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * 0.6f)));

    auto font = getLabelFont (label);
    // One pixel of slack is kept. A label 1 pixel wide or less gives zero or less room and skips
    // the shrink; otherwise 120 pixels of text in 99 of room scales the height by 99/120, never
    // below 1.
    const auto available = (float) label.getWidth() - 1.0f;
    const auto textWidth = font.getStringWidthFloat (label.getText());

    // A caption too long for its place shrinks rather than losing letters.
    if (available > 0.0f && textWidth > available)
        font = font.withHeight (juce::jmax (1.0f, font.getHeight() * available / textWidth));

    g.setColour (colour);
    g.setFont (font);
    // Ellipses are off, so after the shrink the text is drawn whole.
    g.drawText (label.getText(), label.getLocalBounds(), label.getJustificationType(), false);
}

//==============================================================================
void CompLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float position, float startAngle, float endAngle,
                                        juce::Slider& slider)
{
    // "morvaneUtility" overrides any "morSize" and picks the small art; with neither, the size is
    // "secondary".
    const auto size = boolProperty (slider, "morvaneUtility") ? juce::String ("small")
                                                              : textProperty (slider, "morSize", "secondary");
    // Hover is 1 while pressed, 0.55 while the mouse is over the slider or a child, else 0.
    const auto hover = slider.isMouseButtonDown() ? 1.0f : (slider.isMouseOver (true) ? 0.55f : 0.0f);

    // The enabled flag covers the whole parent chain, the focus flag only the slider itself;
    // "morBipolar" is false when absent.
    morskin::draw::knob2 (g, juce::Rectangle<int> (x, y, width, height).toFloat(), position, startAngle,
                          endAngle, size, lightColour, !isDisabledInTree (slider), hover,
                          slider.hasKeyboardFocus (false), uiScale, boolProperty (slider, "morBipolar"));
}
} // namespace compui
