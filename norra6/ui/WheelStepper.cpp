/*
 * Converts each wheel event into a signed count of grid steps. The partial smooth travel and the
 * time of the last event are kept between calls, so the result depends on the order and timing of
 * events.
 */
#include "norra6/ui/WheelStepper.h"

#include <cmath>

namespace norra6::ui
{
int WheelStepper::step (const juce::MouseWheelDetails& wheel, double timeMs)
{
    // The vertical axis unless the horizontal movement dominates; rightwards
    // counts as downwards, as on a vertical wheel.
    const auto d = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;

    if (d == 0.0f || !std::isfinite (d))
        return 0;

    const auto delta = wheel.isReversed ? -d : d;

    // A gap longer than the pause, including a jump forward of the caller's clock, starts the
    // event from zero travel.
    if (timeMs - lastEventMs > pauseMs)
        remainder = 0.0f;

    lastEventMs = timeMs;

    if (wheel.isSmooth)
    {
        if ((remainder < 0.0f && delta > 0.0f) || (remainder > 0.0f && delta < 0.0f))
            remainder = 0.0f;

        const auto total = delta + remainder;
        const auto exact = total / smoothDeltaPerStep;

        if (std::abs (exact) >= static_cast<float> (maxStepsPerEvent))
        {
            remainder = 0.0f;
            return exact > 0.0f ? maxStepsPerEvent : -maxStepsPerEvent;
        }

        // Truncation toward zero leaves the leftover travel with its own sign. For example, a
        // total of 0.15 gives 2 steps and keeps 0.03 for the next event.
        const auto steps = static_cast<int> (exact);
        remainder = total - static_cast<float> (steps) * smoothDeltaPerStep;
        return steps;
    }

    remainder = 0.0f;
    // The size comes from |d| and the sign from delta below. A delta of 0.1 rounds to 0 notches
    // yet still moves one step.
    const auto rounded = std::round (std::abs (d) / notchDeltaPerStep);
    const auto notches = rounded >= static_cast<float> (maxStepsPerEvent)
                             ? maxStepsPerEvent
                             : std::max (1, static_cast<int> (rounded));
    return delta > 0.0f ? notches : -notches;
}
} // namespace norra6::ui
