/*
 * Checks when FrameWatchdog's timer begins reporting frames itself and what interval it reports.
 * The fixture points its clock at now and collects every onTick interval. tickAt and vblankAt set
 * the time before a timer callback or an external frame, so each test is a scripted timeline in
 * seconds. isLive, rateHz and the getters for the last tick, the start and the last external frame
 * expose the state the tests assert on.
 */
#include "norra6/ui/FrameWatchdog.h"

#include <gtest/gtest.h>

namespace
{
/*  A watchdog on a clock the test moves by hand, ticking when told to: each
    tickAt(t) is one timer callback at time t seconds.
*/
class Watchdog : public ::testing::Test
{
protected:
    Watchdog()
    {
        // Set before any callback, because the watchdog reads the clock on every tick and frame.
        watchdog.clock = [this] { return now; };
        watchdog.onTick = [this] (float ms) { intervals.push_back (ms); };
    }

    void tickAt (double seconds)
    {
        now = seconds;
        watchdog.timerCallback();
    }

    void vblankAt (double seconds)
    {
        now = seconds;
        watchdog.noteExternalFrame();
    }

    norra6::ui::FrameWatchdog watchdog;
    double now = 100.0;
    std::vector<float> intervals;
};
} // namespace

TEST_F (Watchdog, TakesOverAQuarterSecondAfterWatchingBeginsWithOneNominalFrame)
{
    // The first live tick starts the 0.25 s grace, and ticks before 100.25 report nothing.
    tickAt (100.0);
    tickAt (100.1);
    tickAt (100.249);
    EXPECT_TRUE (intervals.empty()) << "grace period";

    tickAt (100.25);
    ASSERT_EQ (intervals.size(), 1u);
    // The first reported frame is a nominal one at the default 30 Hz, 33.33 ms, not the time since
    // the start.
    EXPECT_NEAR (intervals[0], 1000.0f / 30.0f, 1e-3f);
    EXPECT_EQ (watchdog.getTicks(), 1);
}

TEST_F (Watchdog, LaterFramesReportTheMeasuredIntervalCapped)
{
    tickAt (100.0);
    tickAt (100.3);
    tickAt (100.34); // 40 ms
    tickAt (100.6);  // 260 ms, capped
    tickAt (100.55); // the clock went back: 0
    tickAt (100.5833);

    // Five intervals: the nominal first one at 100.3, then 40 ms, 260 ms capped to 100, a
    // backwards step clamped to 0, and 33.3 ms.
    ASSERT_EQ (intervals.size(), 5u);
    EXPECT_NEAR (intervals[1], 40.0f, 1e-3f);
    EXPECT_FLOAT_EQ (intervals[2], 100.0f);
    EXPECT_FLOAT_EQ (intervals[3], 0.0f);
    EXPECT_NEAR (intervals[4], 33.3f, 1e-3f);
}

TEST_F (Watchdog, StaysSilentWhileVerticalBlanksArriveAndTakesOverWhenTheyStop)
{
    tickAt (100.0);

    // Vertical blanks every 0.1 s, each followed 50 ms later by a tick, keep the watchdog silent.
    for (double t = 100.2; t < 101.0; t += 0.1)
    {
        vblankAt (t);
        tickAt (t + 0.05);
    }

    EXPECT_TRUE (intervals.empty());

    const auto lastVblank = watchdog.getLastExternalFrame();
    // Still silent 0.2 s after the last blank. By 0.26 s it has taken over, and the tick 30 ms
    // later is a second frame.
    tickAt (lastVblank + 0.2);
    EXPECT_TRUE (intervals.empty());
    tickAt (lastVblank + 0.26);
    tickAt (lastVblank + 0.29);
    ASSERT_EQ (intervals.size(), 2u);
    EXPECT_NEAR (intervals[0], 1000.0f / 30.0f, 1e-3f);

    // Vertical blanks resume: silent again, and the next takeover starts with
    // a nominal frame rather than the long gap.
    vblankAt (lastVblank + 0.3);
    tickAt (lastVblank + 0.31);
    // A resumed blank clears the last tick, which is why the next takeover begins with a nominal
    // frame.
    EXPECT_EQ (watchdog.getLastTick(), -1.0);
    tickAt (lastVblank + 0.6);
    ASSERT_EQ (intervals.size(), 3u);
    EXPECT_NEAR (intervals[2], 1000.0f / 30.0f, 1e-3f);
}

TEST_F (Watchdog, NeverTicksWhileNotLiveAndWaitsAFreshGraceAfterwards)
{
    bool live = false;
    watchdog.isLive = [&] { return live; };

    for (double t = 100.0; t < 105.0; t += 0.033)
        tickAt (t);

    EXPECT_TRUE (intervals.empty());
    // While not live, the grace never starts, and the start time stays at -1.
    EXPECT_EQ (watchdog.getStartedAt(), -1.0);

    live = true;
    tickAt (105.0);
    tickAt (105.2);
    EXPECT_TRUE (intervals.empty()) << "a fresh 0.25 s from showing again";
    tickAt (105.25);
    EXPECT_EQ (intervals.size(), 1u);

    live = false;
    tickAt (105.3);
    // Going non-live again clears both the start and the last tick.
    EXPECT_EQ (watchdog.getStartedAt(), -1.0);
    EXPECT_EQ (watchdog.getLastTick(), -1.0);
    EXPECT_EQ (intervals.size(), 1u);
}

TEST_F (Watchdog, RatesBelowTwoCountAsOneFrameASecond)
{
    // Rates of 0, 1 and -5 all give a nominal first interval of 1000 ms, as for 1 Hz. The 1 s step
    // passes the grace, so the second callback reports.
    for (const auto rate : { 0, 1, -5 })
    {
        norra6::ui::FrameWatchdog slow;
        float first = -1.0f;
        double t = 0.0;
        slow.clock = [&] { return t; };
        slow.rateHz = rate;
        slow.onTick = [&] (float ms) { first = ms; };
        slow.timerCallback();
        t = 1.0;
        slow.timerCallback();
        EXPECT_FLOAT_EQ (first, 1000.0f) << rate;
    }
}

TEST (FrameWatchdogTimer, RunsAtThirtyHertzOnTheRealClock)
{
    norra6::ui::FrameWatchdog watchdog;
    watchdog.start();
    EXPECT_TRUE (watchdog.isTimerRunning());
    // 1000 / 30 is integer division, so the interval is 33 ms.
    EXPECT_EQ (watchdog.getTimerInterval(), 1000 / 30);

    // The default clock is the framework's high-resolution counter in seconds.
    const auto before = juce::Time::getMillisecondCounterHiRes() / 1000.0;
    watchdog.noteExternalFrame();
    const auto after = juce::Time::getMillisecondCounterHiRes() / 1000.0;
    EXPECT_GE (watchdog.getLastExternalFrame(), before);
    EXPECT_LE (watchdog.getLastExternalFrame(), after);
}
