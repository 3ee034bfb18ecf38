/*
 * Exercises GestureCoalescer, which turns a burst of stepBy calls on one bound parameter into a
 * single host gesture: a begin, one value per step, and an end once the injected clock shows 400
 * ms without a step or a keepAlive. A HostRecorder listening to the processor logs begin, value
 * and end events in order. Its onEvent hook lets tests call back into the coalescer from inside
 * those events to probe re-entrancy, early ending and destruction mid-call. The ManualClock only
 * moves when a test adds to clock.now, so every quiet-time decision depends on the test alone.
 */
#include "norra6/ui/GestureCoalescer.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using norra6::ui::FeelSpec;
using norra6::ui::GestureCoalescer;
using uitest::HostRecorder;

namespace
{
// Builds a linear-grid feel whose fine step is a tenth of the coarse one, so linearGrid (1.0)
// steps by 1 normally and by 0.1 when fine.
FeelSpec linearGrid (double step)
{
    FeelSpec spec;
    spec.grid = FeelSpec::Grid::linear;
    spec.coarseStep = step;
    spec.fineStep = step / 10.0;
    return spec;
}

// A real processor, a host listening to it, and a coalescer bound to "threshold"
// on a clock that moves only when the test moves it.
struct CoalescerFixture : ::testing::Test
{
    CompressorAudioProcessor processor;
    HostRecorder host{ processor };
    uitest::ManualClock clock;
    // Built on the fixture's clock function, so every quiet-time check reads clock.now. It is held
    // in a unique_ptr so tests can destroy it part way through.
    std::unique_ptr<GestureCoalescer> coalescer = std::make_unique<GestureCoalescer> (clock.fn());
    juce::RangedAudioParameter& threshold = uitest::parameter (processor, "threshold");
    juce::RangedAudioParameter& knee = uitest::parameter (processor, "knee");

    // Sets known starting values before binding, then clears the recorder so the setup
    // notifications never show up in a test's expected event string.
    void SetUp() override
    {
        uitest::setPlain (processor, "threshold", -18.0f);
        uitest::setPlain (processor, "knee", 6.0f);
        coalescer->bind (&threshold);
        host.clear();
    }

    // Lets the coalescer's 60 ms timer tick a few times at the current clock.
    static void tick() { uitest::pump (200); }
};
} // namespace

TEST_F (CoalescerFixture, OneGesturePerBurstEndingAfterTheQuietTime)
{
    // Five steps 100 ms apart, each well inside the 400 ms quiet time, so one gesture spans the
    // whole burst. With the default proportional feel each step moves threshold by 3, taking it
    // from -18 to -3.
    for (int i = 0; i < 5; ++i)
    {
        if (i > 0)
        {
            clock.now += 100.0;
            tick();
        }

        coalescer->stepBy (1, FeelSpec{}, false);
    }

    EXPECT_EQ (host.describe ("threshold"), "begin -15.0 -12.0 -9.0 -6.0 -3.0");

    // 399 ms after the last step is one short of the quiet time, so the gesture must still be
    // open; the next millisecond reaches 400 and the end arrives.
    clock.now += 399.0;
    tick();
    EXPECT_TRUE (coalescer->isGestureOpen()) << "ended before 400 ms of quiet";

    clock.now += 1.0;
    ASSERT_TRUE (uitest::pumpUntil ([&] { return !coalescer->isGestureOpen(); }));
    EXPECT_EQ (host.describe ("threshold"), "begin -15.0 -12.0 -9.0 -6.0 -3.0 end");
    EXPECT_TRUE (host.wellFormed());
}

TEST_F (CoalescerFixture, StepsFollowTheGridAndTheFineFlag)
{
    // Each row sets threshold to from and applies steps. The default feel moves a twentieth of the
    // travel, here 3, which implies a 60-wide range, or a hundredth, 0.6, when fine. Off grid, -17
    // lies between the lines -18 and -15, and one step up lands on -15. In the last row, -2 plus
    // three steps of 5 would be 13, which is clamped to 0.
    const struct
    {
        const char* name;
        FeelSpec spec;
        int steps;
        bool fine;
        float from;
        float expected;
    } cases[] = {
        { "proportional twentieths", FeelSpec{}, 1, false, -18.0f, -15.0f },
        { "proportional hundredths", FeelSpec{}, 1, true, -18.0f, -17.4f },
        { "proportional several", FeelSpec{}, -2, false, -18.0f, -24.0f },
        { "proportional off grid", FeelSpec{}, 1, false, -17.0f, -15.0f },
        { "linear", linearGrid (1.0), 1, false, -17.5f, -17.0f },
        { "linear fine", linearGrid (1.0), -1, true, -17.5f, -17.6f },
        { "clamped at the end", linearGrid (5.0), 3, false, -2.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        uitest::setPlain (processor, "threshold", c.from);
        coalescer->stepBy (c.steps, c.spec, c.fine);
        EXPECT_NEAR (uitest::plain (processor, "threshold"), c.expected, 1e-4) << c.name;
        // Closes each row's gesture so the next row opens its own rather than continuing an open
        // one.
        coalescer->endNow();
    }
}

// Proportional steps move the normalised value: a twentieth of 0..1 takes 0.5 to 0.55, whatever
// the skew does to the plain value in between.
TEST_F (CoalescerFixture, ProportionalStepsFollowTheParametersSkew)
{
    auto& ratio = uitest::parameter (processor, "ratio");
    coalescer->bind (&ratio);
    ratio.setValueNotifyingHost (0.5f);
    coalescer->stepBy (1, FeelSpec{}, false);
    EXPECT_NEAR (ratio.getValue(), 0.55f, 0.001f);
}

TEST_F (CoalescerFixture, EndNowInsideTheBeginCompletesTheBeginThenEnds)
{
    // Ends the gesture from inside the host's begin callback. The coalescer must let the begin
    // finish, send the end, and skip the value it was about to send, so threshold stays at -18.
    host.onEvent = [&] (const HostRecorder::Event& e)
    {
        if (e.kind == HostRecorder::Kind::begin)
            coalescer->endNow();
    };

    coalescer->stepBy (1, FeelSpec{}, false);

    EXPECT_EQ (host.describe ("threshold"), "begin end");
    EXPECT_FLOAT_EQ (uitest::plain (processor, "threshold"), -18.0f) << "the step must be dropped";
    EXPECT_FALSE (coalescer->isGestureOpen());

    // The next burst opens a fresh gesture.
    host.onEvent = nullptr;
    coalescer->stepBy (1, FeelSpec{}, false);
    EXPECT_EQ (host.describe ("threshold"), "begin end begin -15.0");
}

TEST_F (CoalescerFixture, StepsFromInsideHostCallbacksAreDropped)
{
    // Every host event tries a re-entrant stepBy of 5. All of these are ignored, so only the two
    // outer steps of 3 reach the host.
    host.onEvent = [&] (const HostRecorder::Event&) { coalescer->stepBy (5, FeelSpec{}, false); };

    coalescer->stepBy (1, FeelSpec{}, false);
    coalescer->stepBy (1, FeelSpec{}, false);
    coalescer->endNow();

    EXPECT_EQ (host.describe ("threshold"), "begin -15.0 -12.0 end");
}

TEST_F (CoalescerFixture, EndAskedForDuringTheValueCallFollowsIt)
{
    // An end asked for during the value notification comes after that value, giving begin, value,
    // end rather than an end ahead of its value.
    host.onEvent = [&] (const HostRecorder::Event& e)
    {
        if (e.kind == HostRecorder::Kind::value)
            coalescer->endNow();
    };

    coalescer->stepBy (1, FeelSpec{}, false);
    EXPECT_EQ (host.describe ("threshold"), "begin -15.0 end");
    EXPECT_FALSE (coalescer->isGestureOpen());
}

TEST_F (CoalescerFixture, GestureStartCallbackThatEndsGesturesDropsTheStep)
{
    int calls = 0;
    // The start callback runs before the host sees any begin. Ending the gesture there cancels the
    // step entirely, so the recorder stays empty.
    coalescer->setOnGestureStart (
        [&]
        {
            ++calls;
            coalescer->endNow();
        });

    coalescer->stepBy (1, FeelSpec{}, false);
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (host.events.empty());

    // A callback that only looks on lets the gesture begin, once per gesture.
    coalescer->setOnGestureStart ([&] { ++calls; });
    coalescer->stepBy (1, FeelSpec{}, false);
    coalescer->stepBy (1, FeelSpec{}, false);
    // calls reaches 2: one from the cancelled attempt above and one for the new gesture. The
    // second step adds none, since the callback runs once per gesture, not once per step.
    EXPECT_EQ (calls, 2);
    EXPECT_EQ (host.describe ("threshold"), "begin -15.0 -12.0");
}

TEST_F (CoalescerFixture, BindingAnotherParameterEndsTheOpenGestureFirst)
{
    // Rebinding threshold while its gesture is open changes nothing. Binding knee closes
    // threshold's gesture first, so the six events run begin, -15, end for threshold, then begin,
    // 7.0, end for knee. That puts threshold's end at index 2 and knee's begin at 3; knee goes
    // from 6 by one linear step of 1.
    coalescer->stepBy (1, FeelSpec{}, false);
    coalescer->bind (&threshold);
    EXPECT_TRUE (coalescer->isGestureOpen()) << "rebinding the same parameter must change nothing";

    coalescer->bind (&knee);
    coalescer->stepBy (1, linearGrid (1.0), false);
    coalescer->endNow();

    const auto t = threshold.getParameterIndex();
    const auto k = knee.getParameterIndex();
    ASSERT_EQ (host.events.size(), 6u);
    EXPECT_EQ (host.events[2].kind, HostRecorder::Kind::end);
    EXPECT_EQ (host.events[2].index, t);
    EXPECT_EQ (host.events[3].kind, HostRecorder::Kind::begin);
    EXPECT_EQ (host.events[3].index, k);
    EXPECT_EQ (host.describe ("knee"), "begin 7.0 end");
    EXPECT_TRUE (host.wellFormed());
}

TEST_F (CoalescerFixture, NonFiniteResultSendsNothing)
{
    // An infinite reference makes the stepped value non-finite, and the coalescer drops it before
    // opening any gesture.
    auto spec = linearGrid (1.0);
    spec.reference = std::numeric_limits<double>::infinity();

    coalescer->stepBy (1, spec, false);
    EXPECT_TRUE (host.events.empty());
    EXPECT_FALSE (coalescer->isGestureOpen());
}

TEST_F (CoalescerFixture, NothingHappensWithoutParameterOrSteps)
{
    // Zero steps and a null binding are both no-ops; neither sends a begin.
    coalescer->stepBy (0, FeelSpec{}, false);
    coalescer->bind (nullptr);
    coalescer->stepBy (1, FeelSpec{}, false);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (CoalescerFixture, DestructionWithAnOpenGestureEndsItOnce)
{
    // Destroying the coalescer with a gesture open sends the end at once. The later tick past the
    // quiet time must not send a second one.
    coalescer->stepBy (1, FeelSpec{}, false);
    coalescer.reset();

    clock.now += 1000.0;
    tick();
    EXPECT_EQ (host.describe ("threshold"), "begin -15.0 end");
}

TEST_F (CoalescerFixture, OwnerDestroyedByTheHostDuringTheBeginStillEndsTheGesture)
{
    // The host destroys the coalescer during the begin, so the call goes through raw, because the
    // unique_ptr is reset mid-call. The step's value is dropped, yet an end still follows, so the
    // begin is paired.
    host.onEvent = [&] (const HostRecorder::Event& e)
    {
        if (e.kind == HostRecorder::Kind::begin)
            coalescer.reset();
    };

    // The coalescer is destroyed from inside its own call; the shared state
    // carries the call to its end.
    auto* raw = coalescer.get();
    raw->stepBy (1, FeelSpec{}, false);

    clock.now += 1000.0;
    tick();
    EXPECT_EQ (host.describe ("threshold"), "begin end");
    EXPECT_TRUE (host.wellFormed());
}

TEST_F (CoalescerFixture, KeepAliveHoldsAnOpenGestureOpen)
{
    // keepAlive at 300 ms restarts the quiet time, so at 600 ms only 300 ms have passed since it
    // and the gesture stays open. 100 ms more makes 400 and the gesture ends. A keepAlive with no
    // gesture open must not open one.
    coalescer->stepBy (1, FeelSpec{}, false);
    clock.now += 300.0;
    coalescer->keepAlive();
    clock.now += 300.0;
    tick();
    EXPECT_TRUE (coalescer->isGestureOpen());

    clock.now += 100.0;
    ASSERT_TRUE (uitest::pumpUntil ([&] { return !coalescer->isGestureOpen(); }));
    EXPECT_EQ (host.describe ("threshold"), "begin -15.0 end");

    coalescer->keepAlive();
    EXPECT_FALSE (coalescer->isGestureOpen()) << "keeping alive must not open a gesture";
}
