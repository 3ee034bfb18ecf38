/*
 * The attachment copies each parameter change into currentValue and repaints, and paint shows that
 * value through valueToText. Typed entries and resets go through completeGesture as one
 * begin–set–end host gesture each. Wheel and arrow-key steps go through the coalescer, which keeps
 * one gesture open across a burst. Each interactive path first calls prepareGesture, whose
 * callback may destroy the box, so callers check a SafePointer before touching members. They also
 * ask canEdit again afterwards, because a callback can change its answer.
 */
#include "norra6/ui/ParameterValueEntry.h"

#include "norra6/glass/BrandFont.h"
#include "norra6/ui/HostModifiers.h"
#include "norra6/ui/NumberParsing.h"

#include <cfloat>
#include <cmath>

namespace norra6::ui
{
namespace
{
const juce::Colour errorColour{ 0xffff8677 };

// Within the smallest normal float, or within float epsilon of the larger magnitude.
bool approximatelyEqual (float a, float b)
{
    // Used on normalised 0..1 values: a typed or reset value that lands this close to the
    // parameter's own value starts no gesture.
    const auto difference = std::abs (a - b);
    return difference <= FLT_MIN || difference <= FLT_EPSILON * std::max (std::abs (a), std::abs (b));
}

std::optional<float> parseBareNumber (const juce::String& text)
{
    // An empty suffix means the text must be a bare number.
    return parseNumberWithSuffix (text, {});
}
} // namespace

// The attachment is the last member, so it is built after the editor and coalescer it repaints
// through, and it is destroyed first, before its callback could touch destroyed members.
ParameterValueEntry::ParameterValueEntry (juce::RangedAudioParameter& p, const juce::String& name,
                                          const juce::String& tooltip, juce::UndoManager* um,
                                          MillisecondClock clock)
    : parameter (p), undoManager (um), valueToText (defaultValueToText()), textToValue (parseBareNumber),
      coalescer (std::move (clock)), attachment (p,
                                                 [this] (float value)
                                                 {
                                                     currentValue = value;
                                                     repaint();
                                                 })
{
    setName (name);
    setTitle (name);
    setTooltip (tooltip);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);

    editor.setMultiLine (false);
    editor.setTooltip (tooltip);
    editor.onReturnKey = [this] { commitEdit(); };
    editor.onEscapeKey = [this] { cancelEdit(); };
    editor.onFocusLost = [this] { onEditorFocusLost(); };
    editor.onTextChange = [this] { onEditorTextChanged(); };
    addChildComponent (editor);
    // Pushes the default colours and the scaled font into the editor.
    setColours (backgroundColour, textColour, accentColour);
    setScale (1.0f);

    coalescer.bind (&parameter);
    // Fills currentValue from the parameter before the first paint.
    attachment.sendInitialUpdate();
}

ParameterValueEntry::~ParameterValueEntry() = default;

ParameterValueEntry::ValueToText ParameterValueEntry::defaultValueToText() const
{
    auto* p = &parameter;
    // Captures the parameter, not the box; the value is converted to 0..1 and the parameter's text
    // is limited to 64 characters.
    return [p] (float value) { return p->getText (p->convertTo0to1 (value), 64); };
}

void ParameterValueEntry::setName (const juce::String& newName)
{
    juce::Component::setName (newName);
    editor.setName (newName + " exact value");
}

void ParameterValueEntry::setFeel (const FeelSpec& spec)
{
    // Any gesture begun under the old spec is closed before the new spec takes effect.
    coalescer.endNow();
    feel = spec;
}

void ParameterValueEntry::setValueTextFunctions (ValueToText newValueToText, TextToValue newTextToValue)
{
    // An open edit is dropped first, so text typed against the old parser is never committed with
    // the new one.
    cancelEdit();
    valueToText = newValueToText ? std::move (newValueToText) : defaultValueToText();
    textToValue = newTextToValue ? std::move (newTextToValue) : TextToValue (parseBareNumber);
    repaint();
}

void ParameterValueEntry::setScale (float newScale)
{
    scale = newScale;
    editor.setFont (norra6::brandFont (static_cast<float> (scaled (14.0f)), false));
    editor.applyFontToAllText (editor.getFont());
    resized();
    repaint();
}

void ParameterValueEntry::setDrawField (bool shouldDrawField)
{
    drawField = shouldDrawField;
    repaint();
}

void ParameterValueEntry::setShowCaption (bool shouldShowCaption)
{
    showCaption = shouldShowCaption;
    resized();
    repaint();
}

void ParameterValueEntry::setValueJustification (juce::Justification newJustification)
{
    justification = newJustification;
    editor.setJustification (justification);
    repaint();
}

void ParameterValueEntry::setColours (juce::Colour background, juce::Colour text, juce::Colour accent)
{
    backgroundColour = background;
    textColour = text;
    accentColour = accent;

    editor.setColour (juce::TextEditor::backgroundColourId, backgroundColour);
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::highlightColourId,
                      accentColour.withAlpha (static_cast<juce::uint8> (0x4c)));
    editor.applyColourToAllText (textColour);
    editor.setJustification (justification);
    repaint();
}

int ParameterValueEntry::scaled (float size) const
{
    // Rounds to the nearest pixel: 14 at scale 1.5 gives 21.
    return static_cast<int> (std::lround (size * scale));
}

bool ParameterValueEntry::canEditAllows() const
{
    // With no canEdit set, everything is allowed.
    return !canEdit || canEdit();
}

bool ParameterValueEntry::prepareGesture()
{
    // Taken before the callback, since onGestureStart may destroy the box.
    juce::Component::SafePointer<ParameterValueEntry> self (this);

    if (onGestureStart)
    {
        // A copy runs, so the callback stays alive even if it reassigns onGestureStart or deletes
        // the box.
        auto callback = onGestureStart;
        callback();
    }

    if (self == nullptr)
        return false;

    return canEditAllows();
}

void ParameterValueEntry::closeGestureAndRepaint()
{
    coalescer.endNow();
    repaint();
}

void ParameterValueEntry::cancelEdit()
{
    editing = false;
    clearError();
    editor.setVisible (false);
    repaint();
}

void ParameterValueEntry::beginEdit()
{
    // Disabled, already editing or refused boxes do nothing.
    if (!isEnabled() || editing || !canEditAllows())
        return;

    juce::Component::SafePointer<ParameterValueEntry> self (this);

    if (!prepareGesture())
        return;

    // Closes any wheel or key burst so the typed entry becomes a gesture of its own; the box may
    // be gone afterwards, hence the second check.
    coalescer.endNow();

    if (self == nullptr || !canEditAllows())
        return;

    clearError();
    editing = true;
    // The text shown at the start is kept so that leaving it unchanged closes the editor without
    // writing anything.
    textAtEditStart = valueToText (currentValue);
    editor.setText (textAtEditStart, false);
    editor.setVisible (true);
    resized();
    editor.grabKeyboardFocus();
    editor.selectAll();
    repaint();
}

bool ParameterValueEntry::commitEdit()
{
    if (!editing)
        return true;

    const auto text = editor.getText();

    // Unchanged text is never parsed, so opening and closing the editor cannot move a value whose
    // text does not read back exactly.
    if (text == textAtEditStart)
    {
        cancelEdit();
        return true;
    }

    // A refused commit leaves the editor open with the text and returns false.
    if (!canEditAllows())
        return false;

    const auto& range = parameter.getNormalisableRange();
    const auto typed = textToValue ? textToValue (text) : std::nullopt;

    // Out-of-range text is refused, not clamped: with a range of −60 to 12, typing 13 shows the
    // error.
    if (!typed.has_value() || !std::isfinite (*typed) || *typed < range.start || *typed > range.end)
    {
        showError (text);
        return false;
    }

    // Snaps to the range's legal values, then clamps again in case snapping leaves the range.
    const auto snapped = juce::jlimit (range.start, range.end, range.snapToLegalValue (*typed));
    // The editor is closed before the host hears of the change.
    cancelEdit();

    // An exact match with the shown value sends nothing; completeGesture also compares against the
    // parameter's own normalised value.
    if (snapped != currentValue)
        completeGesture (parameter, undoManager, snapped, this);

    return true;
}

void ParameterValueEntry::completeGesture (juce::RangedAudioParameter& parameter,
                                           juce::UndoManager* undoManager, float value,
                                           juce::Component::SafePointer<juce::Component> box)
{
    const auto normalised = parameter.convertTo0to1 (value);

    if (approximatelyEqual (normalised, parameter.getValue()))
        return;

    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    if (box == nullptr)
        return;

    // Once begun, the gesture is always ended, whatever the host's callbacks do
    // to the box: the parameter outlives it.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

void ParameterValueEntry::showError (const juce::String& rejected)
{
    const auto& range = parameter.getNormalisableRange();
    const auto message =
        "Invalid value. Enter " + valueToText (range.start) + " to " + valueToText (range.end);

    errorShown = true;
    // Kept so the error stays up until the text differs from what was refused.
    rejectedText = rejected;
    editor.setTooltip (message);
    setDescription (message);
    // Without a caption the "!" mark takes width from the editor, so the layout is redone.
    resized();
    repaint();
}

void ParameterValueEntry::clearError()
{
    const auto wasShown = errorShown;
    errorShown = false;
    rejectedText.clear();
    setDescription ({});
    // Restores the box's own tooltip in place of the error message.
    editor.setTooltip (getTooltip());

    // The layout changes only when the mark was shown.
    if (wasShown)
        resized();

    repaint();
}

void ParameterValueEntry::onEditorFocusLost()
{
    if (!editing)
        return;

    // Changed text that canEdit refuses stays open in the editor rather than being thrown away.
    if (editor.getText() != textAtEditStart && !canEditAllows())
        return;

    // Leaving an invalid entry restores the shown value.
    if (!commitEdit())
        cancelEdit();
}

void ParameterValueEntry::onEditorTextChanged()
{
    // The first edit that changes the refused text clears the error; other changes only repaint.
    if (errorShown && editor.getText() != rejectedText)
        clearError();

    repaint();
}

void ParameterValueEntry::mouseDown (const juce::MouseEvent& e)
{
    // Right, middle and popup-menu clicks and presses on a disabled or refused box are left alone.
    if (!isPlainLeftPress (e.mods) || !isEnabled() || !canEditAllows())
        return;

    // Any left press without exactly the reset modifier opens the editor.
    if (!isResetClick (e.mods))
    {
        beginEdit();
        return;
    }

    juce::Component::SafePointer<ParameterValueEntry> self (this);
    // Its answer is not used; canEdit is asked again below, after the edit and any burst are
    // closed.
    prepareGesture();

    if (self == nullptr)
        return;

    // The open edit is dropped and any burst closed so that the reset is a gesture of its own.
    cancelEdit();
    coalescer.endNow();

    // The reset target is the parameter's default, converted from 0..1 into real units.
    if (canEditAllows())
        completeGesture (parameter, undoManager, parameter.convertFrom0to1 (parameter.getDefaultValue()),
                         this);
}

void ParameterValueEntry::mouseExit (const juce::MouseEvent&)
{
    // Leaving the box ends a burst at once rather than after the idle timeout.
    closeGestureAndRepaint();
}

void ParameterValueEntry::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // No wheel steps while editing or while a mouse button is held.
    if (!isEnabled() || editing || e.mods.isAnyMouseButtonDown() || !canEditAllows())
        return;

    const auto steps = wheelStepper.step (wheel, static_cast<double> (e.eventTime.toMilliseconds()));

    if (steps == 0)
    {
        // Slow trackpad travel keeps an open gesture open.
        coalescer.keepAlive();
        return;
    }

    juce::Component::SafePointer<ParameterValueEntry> self (this);

    if (!prepareGesture() || self == nullptr)
        return;

    // Shift selects the FeelSpec's fine step.
    coalescer.stepBy (steps, feel, e.mods.isShiftDown());
}

bool ParameterValueEntry::keyPressed (const juce::KeyPress& key)
{
    if (!isEnabled())
        return false;

    if (key == juce::KeyPress::returnKey)
    {
        beginEdit();
        return true;
    }

    if (key == juce::KeyPress::escapeKey && editing)
    {
        cancelEdit();
        return true;
    }

    // Mouse buttons are dropped so a held button does not block; only no modifier or Shift alone
    // is taken, and every other combination goes back to the caller.
    const auto mods = key.getModifiers().withoutMouseButtons();

    if (mods != juce::ModifierKeys() && mods != juce::ModifierKeys (juce::ModifierKeys::shiftModifier))
        return false;

    const auto code = key.getKeyCode();
    int direction = 0;

    // Up and Right step up, Down and Left step down.
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        direction = 1;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        direction = -1;
    else
        return false;

    // The key is taken even when the step is refused, so it does not reach the host.
    juce::Component::SafePointer<ParameterValueEntry> self (this);

    if (canEditAllows() && prepareGesture() && self != nullptr)
        coalescer.stepBy (direction, feel, mods.isShiftDown());

    return true;
}

void ParameterValueEntry::focusLost (FocusChangeType)
{
    closeGestureAndRepaint();
}

void ParameterValueEntry::focusOfChildComponentChanged (FocusChangeType)
{
    repaint();
}

void ParameterValueEntry::enablementChanged()
{
    // Disabling drops an open edit and closes any burst.
    if (!isEnabled())
    {
        cancelEdit();
        coalescer.endNow();
    }

    repaint();
}

void ParameterValueEntry::resized()
{
    const auto captionHeight = showCaption ? scaled (15.0f) : 0;
    // The error mark reserves 16 px only without a caption; with one, the mark sits in the caption
    // row.
    const auto errorMark = errorShown && !showCaption ? scaled (16.0f) : 0;

    // The editor is inset 5 px at each side and 3 px top and bottom, below the caption; sizes stop
    // at zero.
    editor.setBounds (scaled (5.0f), scaled (3.0f) + captionHeight,
                      juce::jmax (0, getWidth() - scaled (10.0f) - errorMark),
                      juce::jmax (0, getHeight() - scaled (6.0f) - captionHeight));
}

void ParameterValueEntry::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // Counts focus in the editor child too, so the field shows as focused while typing;
    // focusOfChildComponentChanged repaints for that.
    const auto focused = hasKeyboardFocus (true);
    const auto enabled = isEnabled();
    const auto alpha = [] (juce::Colour c, int a) { return c.withAlpha (static_cast<juce::uint8> (a)); };

    if (drawField)
    {
        // Inset half a pixel so outlines fall on whole pixels.
        const juce::Rectangle<float> field (0.5f, 0.5f, width - 1.0f, height - 1.0f);
        g.setColour (backgroundColour);
        g.fillRoundedRectangle (field, 4.0f);

        // A dark line just inside the top and a faint light one just inside the bottom, both kept
        // clear of the rounded corners.
        g.setColour (alpha (juce::Colours::black, 0x47));
        g.drawLine (4.5f, 1.5f, width - 4.5f, 1.5f, 1.0f);
        g.setColour (alpha (textColour, 0x0d));
        g.drawLine (4.5f, height - 1.5f, width - 4.5f, height - 1.5f, 1.0f);

        // Outline priority: error first, then focus, then hover or idle.
        if (errorShown)
        {
            g.setColour (errorColour);
            g.drawRoundedRectangle (field, 4.0f, 1.4f);
        }
        else if (focused)
        {
            g.setColour (accentColour);
            g.drawRoundedRectangle (field, 4.0f, 1.4f);
        }
        else
        {
            g.setColour (alpha (textColour, isMouseOver (true) ? 0x73 : 0x29));
            g.drawRoundedRectangle (field, 4.0f, 1.0f);
        }
    }
    else if (focused || errorShown)
    {
        // Without a field, an outline appears only for focus or an error.
        g.setColour (errorShown ? errorColour : alpha (accentColour, 0xcc));
        g.drawRoundedRectangle (2.0f, 2.0f, width - 4.0f, height - 4.0f, 3.0f, 1.0f);
    }

    auto textArea = getLocalBounds().reduced (scaled (9.0f), scaled (4.0f));
    auto firstRow = textArea;

    if (showCaption)
    {
        // The caption row is 14 scaled px, or less when the box is shorter.
        firstRow = textArea.removeFromTop (juce::jmin (scaled (14.0f), textArea.getHeight()));
        auto captionArea = firstRow;

        if (errorShown)
            captionArea.removeFromRight (scaled (16.0f));

        g.setColour (alpha (textColour, enabled ? 0xa6 : 0x4c));
        g.setFont (
            norra6::brandFont (static_cast<float> (scaled (10.0f)), false).withExtraKerningFactor (0.06f));
        g.drawText (getName().toUpperCase(), captionArea, juce::Justification::centredLeft, true);
    }

    if (errorShown)
    {
        g.setColour (textColour);
        g.setFont (norra6::brandFont (static_cast<float> (scaled (12.0f)), false));
        // The mark takes the right 14 px of the first row: the caption row when there is one,
        // otherwise the top of the text area, where valueArea leaves 16 px for it.
        g.drawText ("!", firstRow.removeFromRight (scaled (14.0f)), juce::Justification::centred, false);
    }

    // While editing, the editor draws the text, so the value is not painted under it.
    if (!editing)
    {
        auto valueArea = textArea;

        if (errorShown && !showCaption)
            valueArea.removeFromRight (scaled (16.0f));

        g.setColour (enabled ? textColour : alpha (textColour, 0x66));
        g.setFont (norra6::brandFont (static_cast<float> (scaled (14.0f)), false));
        g.drawText (valueToText (currentValue), valueArea, justification, true);
    }
}
} // namespace norra6::ui
