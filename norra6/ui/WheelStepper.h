#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norra6::ui
{
/** Turns wheel and trackpad movement into whole grid steps.

    A notched mouse wheel moves at least one step per event (one per 0.42 of
    delta, rounded). Smooth trackpad deltas accumulate, one step per 0.06 of
    travel in one direction; turning back drops the partial travel, and so does a
    pause of more than 500 ms.
*/
class WheelStepper
{
public:
    static constexpr float smoothDeltaPerStep = 0.06f;
    static constexpr float notchDeltaPerStep = 0.42f;
    static constexpr double pauseMs = 500.0;
    /** No event moves further than this: a guard against absurd deltas, far
        beyond what any wheel or trackpad produces in one event.
    */
    static constexpr int maxStepsPerEvent = 1000;

    /** The signed number of whole steps for one wheel event at timeMs
        (milliseconds, any clock that the caller keeps to); 0 for none. A
        delta that is not a finite number is no movement.
    */
    int step (const juce::MouseWheelDetails& wheel, double timeMs);

private:
    float remainder = 0.0f;
    double lastEventMs = 0.0;
};
} // namespace norra6::ui
