#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace norra6::ui
{
/** Keeps the editor's animation running when vertical blanks stop arriving.

    The owner stamps every frame of its vertical-blank source with
    noteExternalFrame() and starts the watchdog with start(). While those frames
    keep coming the watchdog stays silent; once they have been missing for
    `stallSeconds` it delivers frames itself at `rateHz`, passing each the
    milliseconds since the previous one (the first frame of a takeover gets one
    nominal period, later ones the measured interval, at most 100 ms). While
    `isLive` says no frames are wanted it resets, and after that waits a fresh
    `stallSeconds` before it may take over again.
*/
class FrameWatchdog : public juce::Timer
{
public:
    /** The frame step, given the milliseconds since the previous frame. */
    std::function<void (float)> onTick;

    /** Whether frames are wanted at all; taken as yes when empty. */
    std::function<bool()> isLive;

    /** The clock, in seconds. All times of the watchdog come from here; by
        default the framework's monotonic high-resolution counter.
    */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes() / 1000.0; };

    double stallSeconds = 0.25;
    int rateHz = 30;

    /** Starts the timer at `rateHz`. */
    void start() { startTimerHz (rateHz); }

    /** Records that the vertical-blank source delivered a frame now. */
    void noteExternalFrame() { lastExternalFrame = clock(); }

    void timerCallback() override;

    double getLastExternalFrame() const noexcept { return lastExternalFrame; }
    double getStartedAt() const noexcept { return startedAt; }
    double getLastTick() const noexcept { return lastTick; }
    int getTicks() const noexcept { return ticks; }

    static constexpr float longestIntervalMs = 100.0f;

private:
    double lastExternalFrame = -1.0;
    double startedAt = -1.0;
    double lastTick = -1.0;
    int ticks = 0;
};
} // namespace norra6::ui
