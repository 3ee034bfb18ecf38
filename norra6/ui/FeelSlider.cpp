#include "norra6/ui/FeelSlider.h"

#include "norra6/ui/GridStepping.h"
#include "norra6/ui/HostModifiers.h"

#include <cmath>

namespace norra6::ui
{
FeelSlider::FeelSlider (MillisecondClock c) : clock (orSystemClock (std::move (c)))
{
    // The fine-drag modifier belongs to this class; the framework must not also
    // switch drag modes when Command or Alt is held.
    setVelocityModeParameters (1.0, 1, 0.0, false);
    applyResetValues();
}

FeelSlider::~FeelSlider()
{
    detachFromParameter();
}

void FeelSlider::attachToParameter (juce::RangedAudioParameter& parameter, juce::UndoManager* undoManager)
{
    detachFromParameter();
    attachment = std::make_unique<juce::SliderParameterAttachment> (parameter, *this, undoManager);
}

void FeelSlider::detachFromParameter()
{
    endWheelOrKeyGesture();
    attachment.reset();
}

void FeelSlider::setFeel (const FeelSpec& spec)
{
    feel = spec;
    applyResetValues();
}

// Double-click resets to the feel's default; the framework's own modifier-click
// reset is switched off because the host decides which click resets.
void FeelSlider::applyResetValues()
{
    setDoubleClickReturnValue (feel.resetOnDoubleClick, feel.defaultValue, juce::ModifierKeys());
}

void FeelSlider::endWheelOrKeyGesture()
{
    stopTimer();

    // Moved out first, so that a host callback from the end sees no open gesture.
    auto gesture = std::move (openGesture);
    gesture.reset();
}

bool FeelSlider::prepareGesture (bool endOpenGesture)
{
    if (preparing)
        return false;

    juce::Component::SafePointer<FeelSlider> self (this);
    preparing = true;

    if (endOpenGesture)
        endWheelOrKeyGesture();

    if (self != nullptr && onGestureStart)
    {
        auto callback = onGestureStart;
        callback();
    }

    if (self == nullptr)
        return false;

    preparing = false;
    return isEnabled();
}

void FeelSlider::mouseDown (const juce::MouseEvent& e)
{
    if (!isPlainLeftPress (e.mods))
    {
        endWheelOrKeyGesture();
        juce::Slider::mouseDown (e);
        return;
    }

    juce::Component::SafePointer<FeelSlider> self (this);

    if (!prepareGesture (true))
        return;

    if (feel.resetOnDoubleClick && isResetClick (e.mods))
    {
        const juce::ScopedValueSetter<bool> own (ownChange, true);
        const juce::Slider::ScopedDragNotification drag (*this);
        setValue (feel.defaultValue, juce::sendNotificationSync);
        return;
    }

    virtualPosition = lastRawPosition = e.position;
    fineDragging = isFineDrag (e.mods);
    applyResetValues();

    // The framework starts its drag on the press; this press already ran the
    // preparation, so that start is not a gesture of its own.
    handlingPress = true;
    juce::Slider::mouseDown (e);

    if (self != nullptr)
        handlingPress = false;
}

void FeelSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;

    // Re-read on every event: the modifier may be pressed or released mid-drag,
    // and the virtual position makes the change of speed free of jumps.
    fineDragging = isFineDrag (e.mods);
    const auto movement = e.position - lastRawPosition;
    lastRawPosition = e.position;
    virtualPosition += fineDragging ? movement * static_cast<float> (feel.fineDragScale) : movement;

    juce::Slider::mouseDrag (e.withNewPosition (virtualPosition));
}

void FeelSlider::mouseUp (const juce::MouseEvent& e)
{
    fineDragging = false;
    juce::Slider::mouseUp (e);
}

void FeelSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (!isPlainLeftPress (e.mods))
    {
        juce::Slider::mouseDoubleClick (e);
        return;
    }

    if (!prepareGesture (true))
        return;

    // The second press of the double-click has opened the framework's drag
    // gesture; it is closed first so that the reset is one gesture of its own,
    // not one nested inside another. (Once its drag has ended the framework
    // ignores further movement until the next press, so the reset value holds.)
    juce::Slider::mouseUp (e);
    applyResetValues();

    const juce::ScopedValueSetter<bool> own (ownChange, true);
    juce::Slider::mouseDoubleClick (e);
}

void FeelSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!(isEnabled() && isScrollWheelEnabled() && !isTwoValue() && !isThreeValue()))
    {
        juce::Slider::mouseWheelMove (e, wheel);
        return;
    }

    // Some hosts deliver one wheel event twice.
    if (e.eventTime == lastWheelTime)
        return;

    lastWheelTime = e.eventTime;

    if (e.mods.isAnyMouseButtonDown() || !(getMaximum() > getMinimum()))
        return;

    const auto steps = wheelStepper.step (wheel, static_cast<double> (e.eventTime.toMilliseconds()));

    if (steps == 0)
    {
        // Slow trackpad travel that has not made a step yet still keeps the gesture open.
        if (openGesture != nullptr)
            lastStepMs = clock();

        return;
    }

    hideTextBox (false);
    applyGridSteps (steps, e.mods.isShiftDown());
}

bool FeelSlider::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers().withoutMouseButtons();
    const auto plainOrShift =
        mods == juce::ModifierKeys() || mods == juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    if (isEnabled() && plainOrShift)
    {
        const auto code = key.getKeyCode();

        if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        {
            applyGridSteps (1, mods.isShiftDown());
            return true;
        }

        if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        {
            applyGridSteps (-1, mods.isShiftDown());
            return true;
        }
    }

    return juce::Slider::keyPressed (key);
}

double FeelSlider::snapValue (double attemptedValue, DragMode dragMode)
{
    if (dragMode == notDragging || fineDragging || !(feel.detentStep > 0.0))
        return attemptedValue;

    if (feel.centreRadius > 0.0 && std::abs (attemptedValue - feel.centreValue) <= feel.centreRadius)
        return feel.centreValue;

    const auto detent = std::round (attemptedValue / feel.detentStep) * feel.detentStep;
    return std::abs (attemptedValue - detent) <= feel.detentWindow ? detent : attemptedValue;
}

void FeelSlider::startedDragging()
{
    // A drag the framework starts by itself (its text box, accessibility) is a
    // user gesture too; the slider's own changes and the press that was just
    // prepared are not.
    if (!ownChange && !handlingPress)
        prepareGesture (true);
}

void FeelSlider::applyGridSteps (int steps, bool fine)
{
    if (preparing || !isEnabled() || steps == 0)
        return;

    juce::Component::SafePointer<FeelSlider> self (this);

    if (openGesture == nullptr && !prepareGesture (false))
        return;

    lastStepMs = clock();

    if (openGesture == nullptr)
    {
        const juce::ScopedValueSetter<bool> own (ownChange, true);
        auto gesture = std::make_unique<juce::Slider::ScopedDragNotification> (*this);

        if (self == nullptr)
        {
            // A host callback deleted the slider: its end can no longer be sent,
            // and the notification must not touch the slider that is gone.
            gesture.release();
            return;
        }

        openGesture = std::move (gesture);
    }

    if (!isTimerRunning())
        startTimer (tickMs);

    const auto target = steppedValue (steps, fine);
    const juce::ScopedValueSetter<bool> own (ownChange, true);
    setValue (target, juce::sendNotificationSync);
}

double FeelSlider::steppedValue (int steps, bool fine)
{
    const auto direction = steps > 0 ? 1 : -1;
    const auto count = std::abs (steps);
    auto value = getValue();

    for (int i = 0; i < count; ++i)
    {
        if (feel.grid == FeelSpec::Grid::proportional)
        {
            const auto step = fine ? feel.fineStep : feel.coarseStep;

            if (!(step > 0.0))
                break;

            value = proportionOfLengthToValue (
                stepProportion (valueToProportionOfLength (value), direction, step));
        }
        else
        {
            value = stepOnGrid (value, direction, feel, fine, getMinimum(), getMaximum());
        }
    }

    return value;
}

void FeelSlider::timerCallback()
{
    if (clock() - lastStepMs >= idleTimeoutMs)
        endWheelOrKeyGesture();
}
} // namespace norra6::ui
