#pragma once

#include "norra6/ui/FeelSpec.h"
#include "norra6/ui/MillisecondClock.h"
#include "norra6/ui/WheelStepper.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace norra6::ui
{
/** A slider that applies a FeelSpec: fine dragging with the host's fine-drag
    modifier, drag detents, reset by double-click or the host's reset-click, and
    wheel and arrow-key steps on the FeelSpec's grid.

    Every user action that changes the value is one host gesture, carried by the
    framework's drag start and end (a parameter attachment turns them into the
    begin and end of a change gesture). Wheel and key steps share one gesture that
    ends 400 ms after the last step; a press, a double-click, the start of a drag
    and destruction end it first.

    The slider owns its parameter attachment (attachToParameter) so that the end
    of a gesture still open at destruction reaches the host before the attachment
    goes.
*/
class FeelSlider : public juce::Slider, private juce::Timer
{
public:
    static constexpr int idleTimeoutMs = 400;
    static constexpr int tickMs = 60;

    explicit FeelSlider (MillisecondClock clock = {});
    ~FeelSlider() override;

    /** Connects the slider to parameter through the framework's slider attachment,
        which turns drags into host gestures. Call setFeel afterwards: the
        attachment sets the framework's own double-click value.
    */
    void attachToParameter (juce::RangedAudioParameter& parameter, juce::UndoManager* undoManager = nullptr);

    /** Ends the open wheel or key gesture and lets go of the parameter. */
    void detachFromParameter();

    void setFeel (const FeelSpec& spec);
    const FeelSpec& getFeel() const noexcept { return feel; }

    /** Steps the value by a signed number of grid steps (fine steps when fine is
        true) inside the shared wheel-and-key gesture, opening it when needed.
    */
    void applyGridSteps (int steps, bool fine);

    /** Ends the open wheel or key gesture, if any. */
    void endWheelOrKeyGesture();

    bool isWheelOrKeyGestureOpen() const noexcept { return openGesture != nullptr; }

    /** Run once at the start of every user gesture (press, double-click, first
        wheel or key step, a drag the framework starts), never for changes the
        slider makes itself. It may replace itself, disable the slider or delete it.
    */
    std::function<void()> onGestureStart;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    double snapValue (double attemptedValue, DragMode dragMode) override;
    void startedDragging() override;

private:
    void timerCallback() override;
    bool prepareGesture (bool endOpenGesture);
    double steppedValue (int steps, bool fine);
    void applyResetValues();

    MillisecondClock clock;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    FeelSpec feel;
    WheelStepper wheelStepper;
    juce::Point<float> virtualPosition, lastRawPosition;
    bool fineDragging = false;
    std::unique_ptr<juce::Slider::ScopedDragNotification> openGesture;
    double lastStepMs = 0.0;
    juce::Time lastWheelTime;
    bool preparing = false;
    bool ownChange = false;
    bool handlingPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FeelSlider)
};
} // namespace norra6::ui
