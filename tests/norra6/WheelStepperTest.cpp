#include "norra6/ui/WheelStepper.h"

#include <gtest/gtest.h>

#include <limits>

using norra6::ui::WheelStepper;

namespace
{
juce::MouseWheelDetails wheel (float dx, float dy, bool smooth, bool reversed = false)
{
    juce::MouseWheelDetails w{};
    w.deltaX = dx;
    w.deltaY = dy;
    w.isSmooth = smooth;
    w.isReversed = reversed;
    return w;
}
} // namespace

TEST (WheelStepper, EveryNotchMovesAtLeastOneStep)
{
    const struct
    {
        const char* name;
        juce::MouseWheelDetails details;
        int steps;
    } cases[] = {
        { "small notch", wheel (0.0f, 0.1f, false), 1 },
        { "large notch", wheel (0.0f, 1.0f, false), 2 },
        { "notch down", wheel (0.0f, -0.42f, false), -1 },
        { "reversed wheel", wheel (0.0f, 0.5f, false, true), -1 },
        { "horizontal dominates and counts rightwards as down", wheel (0.9f, 0.1f, false), -2 },
        { "vertical wins a tie", wheel (0.3f, -0.3f, false), -1 },
        { "no movement", wheel (0.0f, 0.0f, false), 0 },
        { "not a number", wheel (0.0f, std::numeric_limits<float>::quiet_NaN(), false), 0 },
        { "smooth not a number", wheel (0.0f, std::numeric_limits<float>::quiet_NaN(), true), 0 },
        { "infinite", wheel (0.0f, -std::numeric_limits<float>::infinity(), true), 0 },
        { "absurd notch", wheel (0.0f, 1.0e30f, false), WheelStepper::maxStepsPerEvent },
        { "absurd smooth travel", wheel (0.0f, -1.0e30f, true), -WheelStepper::maxStepsPerEvent },
    };

    for (const auto& c : cases)
    {
        WheelStepper stepper;
        EXPECT_EQ (stepper.step (c.details, 1000.0), c.steps) << c.name;
    }
}

TEST (WheelStepper, TrackpadTravelAccumulatesUntilReversedOrPaused)
{
    WheelStepper stepper;
    double t = 1000.0;
    const auto step = [&] (float dy, double dt = 16.0)
    { return stepper.step (wheel (0.0f, dy, true), t += dt); };

    // One step per 0.06 of travel: the third 0.025 makes one, 0.015 is left over.
    EXPECT_EQ (step (0.025f), 0);
    EXPECT_EQ (step (0.025f), 0);
    EXPECT_EQ (step (0.025f), 1);
    EXPECT_EQ (step (0.035f), 0);

    // 0.05 up is left over; turning back drops it, so 0.065 down makes a step.
    EXPECT_EQ (step (-0.02f), 0);
    EXPECT_EQ (step (-0.045f), -1);

    // 0.055 down left over; a pause of more than 500 ms drops it, one of exactly 500 ms does not.
    EXPECT_EQ (step (-0.05f), 0);
    EXPECT_EQ (step (-0.01f, 501.0), 0);
    EXPECT_EQ (step (-0.055f, 500.0), -1);

    // A zero delta changes nothing, not even the time of the last event.
    EXPECT_EQ (step (-0.05f), 0);
    EXPECT_EQ (step (0.0f, 400.0), 0);
    EXPECT_EQ (step (-0.01f, 400.0), 0) << "800 ms since the last movement: the travel must be dropped";

    // A large smooth delta makes several steps at once.
    EXPECT_EQ (step (0.2f, 600.0), 3);
}

TEST (WheelStepper, AbsurdTravelLeavesNothingBehind)
{
    WheelStepper stepper;
    EXPECT_EQ (stepper.step (wheel (0.0f, 1.0e30f, true), 1000.0), WheelStepper::maxStepsPerEvent);
    EXPECT_EQ (stepper.step (wheel (0.0f, 0.01f, true), 1010.0), 0);
}

TEST (WheelStepper, NotchClearsTrackpadRemainder)
{
    WheelStepper stepper;
    EXPECT_EQ (stepper.step (wheel (0.0f, 0.05f, true), 1000.0), 0);
    EXPECT_EQ (stepper.step (wheel (0.0f, 0.1f, false), 1010.0), 1);
    EXPECT_EQ (stepper.step (wheel (0.0f, 0.05f, true), 1020.0), 0) << "the notch must have dropped the 0.05";
}
