/*
 * Builds and lays out one knob unit: a caption label, a CoordinatedSlider attached to a parameter,
 * and a ParameterValueEntry for the same parameter. The gesture-start callbacks of the slider and
 * the value box each close the other side first and then run onInteraction. CoordinatedSlider
 * keeps the latest press so that endDragFromOutside can replay it as a release. endInteraction
 * uses that together with the value box's cancel, and it runs from setFeel, the destructor, hiding
 * and disabling. resized places the three parts in the stacked or the utility row layout, with
 * every size scaled by uiScale.
 */
#include "editor/PrecisionKnob.h"

#include "norra6/glass/BrandFont.h"

namespace compui
{
namespace
{
const juce::Colour captionColour{ 0x9ee4dfd3 };
const juce::Colour valueBackground{ 0xff15181d };
const juce::Colour valueText{ 0xffede6d6 };
const juce::Colour utilityValueText{ 0xffbeb8ab };

juce::RangedAudioParameter& parameterFor (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // The id must name a parameter of the state; the assertion catches an unknown one in debug
    // builds.
    auto* parameter = state.getParameter (id);
    jassert (parameter != nullptr);
    return *parameter;
}
} // namespace

//==============================================================================
void PrecisionKnob::CoordinatedSlider::mouseDown (const juce::MouseEvent& e)
{
    // Keeps a copy of the press so that endDragFromOutside can later release with a real event.
    lastMouseEvent.emplace (e);
    pressed = true;
    norra6::ui::FeelSlider::mouseDown (e);
}

void PrecisionKnob::CoordinatedSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Once endDragFromOutside has cleared pressed, the rest of the physical drag is ignored, so
    // the ended gesture stays ended until the next press.
    if (!pressed)
        return;

    lastMouseEvent.emplace (e);
    norra6::ui::FeelSlider::mouseDrag (e);
}

void PrecisionKnob::CoordinatedSlider::mouseUp (const juce::MouseEvent& e)
{
    // Cleared before forwarding, so a repeated endDragFromOutside, or one made while no button is
    // down, does nothing.
    pressed = false;
    norra6::ui::FeelSlider::mouseUp (e);
}

bool PrecisionKnob::CoordinatedSlider::hitTest (int x, int y)
{
    // Only a hit rectangle with positive width and height restricts clicks; otherwise the
    // component's default hit test applies.
    if (hitRectangle.getWidth() > 0 && hitRectangle.getHeight() > 0)
        return hitRectangle.contains (x, y);

    return juce::Component::hitTest (x, y);
}

void PrecisionKnob::CoordinatedSlider::endDragFromOutside()
{
    // Replays the last recorded press or drag event as the release, so the base slider ends its
    // drag through its normal mouse-up path.
    if (pressed && lastMouseEvent.has_value())
    {
        const auto event = *lastMouseEvent;
        mouseUp (event);
    }
}

//==============================================================================
PrecisionKnob::PrecisionKnob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                              const juce::String& captionText, double defaultValue, norra6::ui::FeelSpec feel,
                              bool isUtility)
    : valueBox (std::make_unique<norra6::ui::ParameterValueEntry> (parameterFor (state, parameterId),
                                                                   captionText, juce::String())),
      utility (isUtility)
{
    // The knob's own default replaces whatever the caller's feel carried, so double-click resets
    // to this value.
    feel.defaultValue = defaultValue;

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setVelocityBasedMode (true);
    // Velocity drag is on from the start, and the last two arguments let holding Ctrl, Alt or
    // Command swap the mode.
    slider.setVelocityModeParameters (0.85, 1, 0.05, true,
                                      (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier |
                                                                   juce::ModifierKeys::altModifier |
                                                                   juce::ModifierKeys::commandModifier));
    slider.getProperties().set ("morvaneUtility", utility);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setWantsKeyboardFocus (true);
    slider.setTitle (captionText);

    // A knob gesture first cancels any typed edit and closes the value box's gesture, so the two
    // never hold a host gesture at once.
    slider.onGestureStart = [this]
    {
        closeValueBoxEdit();

        if (onInteraction)
            onInteraction();
    };

    // In the other direction, a value-box gesture ends any wheel, key or drag gesture on the
    // slider before the box's own gesture begins.
    valueBox->onGestureStart = [this]
    {
        slider.endWheelOrKeyGesture();
        slider.endDragFromOutside();

        if (onInteraction)
            onInteraction();
    };

    valueBox->setComponentID (parameterId);
    valueBox->setName (captionText);
    valueBox->setTitle (captionText);
    // The box hides its own caption because the label above it or beside it already shows the
    // text.
    valueBox->setShowCaption (false);

    caption.setText (captionText, juce::dontSendNotification);
    caption.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (slider);
    addAndMakeVisible (*valueBox);
    addAndMakeVisible (caption);

    // The attachment sets the framework's double-click value from the parameter's
    // default, so the feel (with this knob's own default) goes in after it.
    slider.attachToParameter (parameterFor (state, parameterId));
    setFeel (feel);
    // Sets the caption font and does a first layout at scale 1.
    setUiScale (1.0f);
}

PrecisionKnob::~PrecisionKnob()
{
    // Open gestures are ended while the slider is still attached, and the slider is detached
    // before the value box is destroyed.
    endInteraction();
    slider.detachFromParameter();
    valueBox.reset();
}

void PrecisionKnob::setFeel (norra6::ui::FeelSpec feel)
{
    // The gesture ends before the feel changes, so no drag carries on under different settings.
    endInteraction();
    slider.setFeel (feel);
    valueBox->setFeel (feel);
}

void PrecisionKnob::setCaption (const juce::String& captionText)
{
    caption.setText (captionText, juce::dontSendNotification);
    slider.setTitle (captionText);
    valueBox->setName (captionText);
    valueBox->setTitle (captionText);
}

void PrecisionKnob::closeValueBoxEdit()
{
    valueBox->cancelEdit();
    valueBox->closeGestureAndRepaint();
}

void PrecisionKnob::endInteraction()
{
    closeValueBoxEdit();
    slider.endWheelOrKeyGesture();
    slider.endDragFromOutside();
}

//==============================================================================
void PrecisionKnob::setUiScale (float newScale)
{
    uiScale = newScale;

    // The caption font stays at 11 points at every UI scale.
    auto font = norra6::brandFont (11.0f, false);
    font.setExtraKerningFactor (0.06f);
    caption.setFont (font);

    // Clamped to 1.0 … 2.5, so at a UI scale of 0.72 the box keeps its scale-1 rendering while the
    // knob's geometry shrinks.
    valueBox->setScale (juce::jmin (2.5f, juce::jmax (1.0f, uiScale)));
    valueBox->resized();
    valueBox->repaint();
    resized();
}

void PrecisionKnob::setLight (juce::Colour light)
{
    caption.setColour (juce::Label::textColourId, captionColour);
    // The caption colour is fixed; the light colour only reaches the value box.
    valueBox->setColours (valueBackground, utility ? utilityValueText : valueText, light);
    valueBox->setDrawField (false);
    valueBox->setValueJustification (utility ? juce::Justification::centredLeft
                                             : juce::Justification::centred);
    valueBox->repaint();
}

void PrecisionKnob::setCaptionInset (int inset)
{
    // Setting the same inset again skips the relayout.
    if (inset == captionInset)
        return;

    captionInset = inset;
    resized();
}

int PrecisionKnob::captionTextWidth() const
{
    // getLabelFont takes a non-const Label, hence the cast; the label is only read.
    auto& label = const_cast<juce::Label&> (caption);
    const auto font = label.getLookAndFeel().getLabelFont (label);
    // Rounded up so that a width taken from this always fits the whole text.
    return (int) std::ceil (font.getStringWidthFloat (caption.getText()));
}

//==============================================================================
void PrecisionKnob::resized()
{
    const auto s = uiScale;
    const auto W = getWidth();
    const auto H = getHeight();
    // r scales a design size in pixels and rounds it; at s = 1.35, r (36) = 49.
    const auto r = [s] (float v) { return juce::roundToInt (v * s); };

    if (utility)
    {
        caption.setJustificationType (juce::Justification::centredRight);
        // Utility row: the caption takes up to 49 scaled pixels on the left, less the inset, and
        // right-aligns its text.
        const auto lw = juce::jmin (W, r (49.0f));
        caption.setBounds (0, 0, juce::jmax (0, lw - captionInset), H);

        // The knob cell k is never under 36 px. The slider art z is larger and is centred on the
        // cell by margin m. At s = 1: k = 36, z = 60, m = 18 − 30 = −12, so the art overhangs the
        // cell by 12 px on each side.
        const auto k = juce::jmax (36, r (36.0f));
        const auto c = juce::jmin (W - lw, k);
        const auto z = r (60.0f);
        const auto m = k / 2 - z / 2;
        slider.setBounds (lw + m + (c - k) / 2, (H - k) / 2 + m, z, z);
        // In slider coordinates, offset −m picks out the k × k cell inside the larger art; with m
        // = −12 it is (12, 12, 36, 36), so only the cell takes clicks.
        slider.setHitRectangle ({ -m, -m, k, k });

        // A gap of up to 5 scaled px follows the cell; the value box takes the rest of the width,
        // is at least 24 px high and is centred vertically.
        const auto g = juce::jmin (W - lw - c, r (5.0f));
        const auto e = juce::jmax (24, r (28.0f));
        valueBox->setBounds (lw + c + g, (H - e) / 2, W - lw - c - g, e);
    }
    else
    {
        caption.setJustificationType (juce::Justification::centred);
        const auto ch = juce::jmin (H, r (16.0f));
        caption.setBounds (0, 0, W, ch);

        // Stacked layout: the box sits at the bottom, up to 24 scaled px high and 96 wide, and is
        // centred horizontally.
        const auto e = juce::jmin (H - ch, r (24.0f));
        const auto b = juce::jmin (r (96.0f), W);
        valueBox->setBounds ((W - b) / 2, H - e, b, e);

        const auto rest = H - ch - e;
        // The slider fills the space between caption and box, less a gap of up to 2 scaled px; the
        // jmin keeps its height from going negative.
        slider.setBounds (0, ch, W, rest - juce::jmin (rest, r (2.0f)));
    }
}

void PrecisionKnob::visibilityChanged()
{
    if (!isVisible())
        endInteraction();
}

void PrecisionKnob::enablementChanged()
{
    // Walks up from this knob because a disabled ancestor counts too; the first disabled component
    // found ends the interaction.
    for (auto* c = static_cast<juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (!c->isEnabled())
        {
            endInteraction();
            return;
        }
}
} // namespace compui
