#pragma once

#include "norra6/ui/FeelSpec.h"
#include "norra6/ui/GestureCoalescer.h"
#include "norra6/ui/MillisecondClock.h"
#include "norra6/ui/WheelStepper.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace norra6::ui
{
/** The value box under a knob: shows the parameter's value as text, takes a typed
    value (with or without its unit) on click or Return, steps the value with the
    wheel and arrow keys inside one coalesced host gesture per burst, and resets it
    with the host's reset-click.

    A typed value outside the parameter's range, or text that is not a number, is
    refused in place: the editor stays open with the text, a "!" mark and an error
    outline appear, and the message names the valid range. Nothing reaches the
    host until an entry is accepted; one accepted entry or one reset is exactly one
    host gesture.
*/
class ParameterValueEntry : public juce::Component, public juce::SettableTooltipClient
{
public:
    using ValueToText = std::function<juce::String (float)>;
    using TextToValue = std::function<std::optional<float> (const juce::String&)>;

    ParameterValueEntry (juce::RangedAudioParameter& parameter, const juce::String& name,
                         const juce::String& tooltip, juce::UndoManager* undoManager = nullptr,
                         MillisecondClock clock = {});
    ~ParameterValueEntry() override;

    /** Ends the coalesced gesture, then takes the FeelSpec for wheel and key steps. */
    void setFeel (const FeelSpec& spec);
    const FeelSpec& getFeel() const noexcept { return feel; }

    /** Drops an open edit without applying it and takes both functions. An empty
        function stands for the default (the parameter's own text; a bare number).
    */
    void setValueTextFunctions (ValueToText valueToText, TextToValue textToValue);

    void setScale (float newScale);
    void setDrawField (bool shouldDrawField);
    void setShowCaption (bool shouldShowCaption);
    void setValueJustification (juce::Justification newJustification);
    void setColours (juce::Colour background, juce::Colour text, juce::Colour accent);

    /** May refuse any interaction (wheel, keys, click, edit). */
    std::function<bool()> canEdit;

    /** Run before every gesture the box starts. */
    std::function<void()> onGestureStart;

    /** Opens the text editor with the shown value, all of it selected. */
    void beginEdit();

    /** Applies the typed text. Returns false when the entry is refused (the
        editor then stays open with an error) or canEdit refuses.
    */
    bool commitEdit();

    /** Closes an open edit without applying it: editing off, error cleared,
        editor hidden (as Escape does). Used when an edit starts elsewhere.
    */
    void cancelEdit();

    void clearError();

    /** Runs onGestureStart; returns canEdit's answer, or false when the box is gone. */
    bool prepareGesture();

    void closeGestureAndRepaint();

    /** Sets value as one complete host gesture, starting a new undo transaction
        when an undo manager is given; nothing happens when the value equals the
        parameter's current one or the box is gone.
    */
    static void completeGesture (juce::RangedAudioParameter& parameter, juce::UndoManager* undoManager,
                                 float value, juce::Component::SafePointer<juce::Component> box);

    float getCurrentValue() const noexcept { return currentValue; }
    bool isEditing() const noexcept { return editing; }
    bool isErrorShown() const noexcept { return errorShown; }
    juce::TextEditor& getTextEditor() noexcept { return editor; }

    /** Also names the text editor: name + " exact value". */
    void setName (const juce::String& newName) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusLost (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    void enablementChanged() override;

private:
    bool canEditAllows() const;
    void showError (const juce::String& rejected);
    void onEditorFocusLost();
    void onEditorTextChanged();
    int scaled (float size) const;
    ValueToText defaultValueToText() const;

    juce::RangedAudioParameter& parameter;
    juce::UndoManager* undoManager = nullptr;
    juce::TextEditor editor;
    float currentValue = 0.0f;
    float scale = 1.0f;
    bool drawField = true;
    juce::Justification justification = juce::Justification::centredLeft;
    bool showCaption = true;
    bool editing = false;
    bool errorShown = false;
    juce::String textAtEditStart, rejectedText;
    ValueToText valueToText;
    TextToValue textToValue;
    FeelSpec feel;
    juce::Colour backgroundColour{ 0xff14161a }, textColour{ 0xffe0e3e8 }, accentColour{ 0xffff684e };
    GestureCoalescer coalescer;
    WheelStepper wheelStepper;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterValueEntry)
};
} // namespace norra6::ui
