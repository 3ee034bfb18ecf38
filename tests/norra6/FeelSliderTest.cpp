/*
 * Drives a FeelSlider bound to a real processor parameter with made-up key, wheel and mouse
 * events, and checks what the host sees through HostRecorder: the plain values sent and the begin
 * and end brackets around them. The fixture owns a manual clock that the slider reads. The quiet
 * time that closes a wheel or key gesture is tested by moving clock.now and then letting timers
 * run. attach must run before any event, since it binds the slider, sets the feel and clears the
 * recorder. Each test then reads the recorded sequence with describe and checks nesting with
 * wellFormed.
 */
#include "norra6/ui/FeelSlider.h"

#include "norra6/ui/HostModifiers.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using norra6::ui::FeelSlider;
using norra6::ui::FeelSpec;
using uitest::HostRecorder;

namespace
{
// A knob on one parameter of a real processor through the framework's slider
// attachment, as the editor builds it, on a clock that the test moves.
struct SliderFixture : ::testing::Test
{
    // Declared before host and slider, so the processor exists when the recorder and the
    // attachment are built and is destroyed after them.
    CompressorAudioProcessor processor;
    HostRecorder host{ processor };
    uitest::ManualClock clock;
    // Held by pointer so a test can destroy the slider in the middle of a gesture, even from
    // inside its own callback.
    std::unique_ptr<FeelSlider> slider = std::make_unique<FeelSlider> (clock.fn());
    int gestureStarts = 0;
    // Time of the next wheel event in milliseconds. Each wheel call moves it and the clock by the
    // same 30 ms, so events differ in time unless a test reuses one.
    double wheelTime = 5000.0;

    void attach (const char* id, float start, FeelSpec spec = {})
    {
        auto& parameter = uitest::parameter (processor, id);
        // host.clear at the end drops whatever setting the start value and attaching sent, so each
        // test's describe starts empty.
        uitest::setPlain (processor, id, start);
        slider->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider->setBounds (0, 0, 120, 120);
        slider->attachToParameter (parameter);
        // The feel's default is in plain units, converted from the parameter's normalised default.
        // For threshold this is -18 dB, where the reset click and the double click below land.
        spec.defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
        slider->setFeel (spec);
        slider->onGestureStart = [this] { ++gestureStarts; };
        host.clear();
    }

    // Every test starts on threshold at -12 dB with the default feel, unless it calls attach
    // again.
    void SetUp() override { attach ("threshold", -12.0f); }

    void wheel (const juce::MouseWheelDetails& details, juce::ModifierKeys mods = {})
    {
        wheelTime += 30.0;
        clock.now += 30.0;
        slider->mouseWheelMove (uitest::mouse (*slider, { 60, 60 }, mods, uitest::at (wheelTime)), details);
    }

    void press (juce::ModifierKeys mods, float y = 60.0f)
    {
        // A single click at (60, y) whose press point is the same spot.
        slider->mouseDown (
            uitest::mouse (*slider, { 60, y }, mods, juce::Time::getCurrentTime(), 1, { 60, y }));
    }

    void drag (float y, juce::ModifierKeys mods = uitest::leftButton)
    {
        // Every drag reports its press point as (60, 100), so tests that drag press at y = 100 and
        // travel is measured from there.
        slider->mouseDrag (
            uitest::mouse (*slider, { 60, y }, mods, juce::Time::getCurrentTime(), 1, { 60, 100 }, true));
    }

    void release (float y = 60.0f) { slider->mouseUp (uitest::mouse (*slider, { 60, y }, {})); }

    bool key (int code, int mods = 0) { return slider->keyPressed (juce::KeyPress (code, mods, 0)); }

    // Used after moving the clock, so the slider's timer can act on the new time.
    static void tick() { uitest::pump (200); }
};

// Evenly spaced lines: coarse for a plain arrow key, fine with Shift.
FeelSpec linearGrid (double coarse, double fine)
{
    FeelSpec spec;
    spec.grid = FeelSpec::Grid::linear;
    spec.coarseStep = coarse;
    spec.fineStep = fine;
    return spec;
}
} // namespace

TEST_F (SliderFixture, KeysStepOnEachGrid)
{
    // Lines at the reference times powers of two: 20, 40, 80, 160, 320, 640. So up from 40 lands
    // on 80, and down from 100 lands on the line below, 80.
    FeelSpec logGrid;
    logGrid.grid = FeelSpec::Grid::logarithmic;
    logGrid.coarseStep = 2.0;
    logGrid.fineStep = 1.25;
    logGrid.reference = 20.0;

    // Threshold spans 60 dB, so the default twentieth is 3 dB and a hundredth is 0.6 dB: -18 + 3 =
    // -15 and -18 + 0.6 = -17.4. From -17, between lines, down goes to the line below, -18. The
    // last case would reach 640 but stops at the parameter's top, 500.
    const struct
    {
        const char* name;
        const char* id;
        FeelSpec spec;
        float from;
        int key;
        int mods;
        float expected;
    } cases[] = {
        { "default spec: a twentieth of the travel", "threshold", FeelSpec{}, -18.0f, juce::KeyPress::upKey,
          0, -15.0f },
        { "default spec with Shift: a hundredth", "threshold", FeelSpec{}, -18.0f, juce::KeyPress::rightKey,
          juce::ModifierKeys::shiftModifier, -17.4f },
        { "off grid down lands on the line below", "threshold", FeelSpec{}, -17.0f, juce::KeyPress::leftKey,
          0, -18.0f },
        { "linear up from off grid", "input", linearGrid (1.0, 0.1), 2.4f, juce::KeyPress::upKey, 0, 3.0f },
        { "linear down from off grid", "input", linearGrid (1.0, 0.1), 2.4f, juce::KeyPress::downKey, 0,
          2.0f },
        { "linear fine", "input", linearGrid (1.0, 0.1), 2.4f, juce::KeyPress::upKey,
          juce::ModifierKeys::shiftModifier, 2.5f },
        { "logarithmic up", "scHpf", logGrid, 40.0f, juce::KeyPress::upKey, 0, 80.0f },
        { "logarithmic off grid down", "scHpf", logGrid, 100.0f, juce::KeyPress::downKey, 0, 80.0f },
        { "logarithmic clamps at the top", "scHpf", logGrid, 400.0f, juce::KeyPress::upKey, 0, 500.0f },
    };

    for (const auto& c : cases)
    {
        // Calls attach again for each case, so every case starts from its own value and spec with
        // an empty recorder.
        attach (c.id, c.from, c.spec);
        EXPECT_TRUE (key (c.key, c.mods)) << c.name;
        EXPECT_NEAR (uitest::plain (processor, c.id), c.expected, 1e-3) << c.name;
        // Closes the key gesture at once instead of waiting out the quiet time, so the recorder
        // holds a whole begin, value, end for wellFormed.
        slider->endWheelOrKeyGesture();
        EXPECT_TRUE (host.wellFormed()) << c.name;
    }
}

TEST_F (SliderFixture, ProportionalStepsFollowTheSkew)
{
    attach ("ratio", 4.0f);
    auto& ratio = uitest::parameter (processor, "ratio");
    const auto before = ratio.getValue();
    key (juce::KeyPress::upKey);
    // On this skewed range the step is taken in normalised units: the value rounds to the nearest
    // twentieth, then moves one twentieth up. For example 0.43 becomes 0.45 + 0.05 = 0.50, so the
    // plain step follows the skew.
    EXPECT_NEAR (ratio.getValue(), std::round (before / 0.05f) * 0.05f + 0.05f, 0.002f);
}

TEST_F (SliderFixture, KeysWithOtherModifiersAreNotStepped)
{
    // Alt with an arrow, and a plain letter, return false and send nothing to the host.
    EXPECT_FALSE (key (juce::KeyPress::upKey, juce::ModifierKeys::altModifier));
    EXPECT_FALSE (key ('a'));
    EXPECT_TRUE (host.events.empty());
}

TEST_F (SliderFixture, WheelBurstIsOneGestureEndingAfterTheQuietTime)
{
    // Upward notches move 3 dB each from -12 and stop at the top, 0 dB, so five notches give four
    // values. The larger downward notches move 6 dB each. All ten form one gesture with one start
    // callback.
    for (int i = 0; i < 5; ++i)
        wheel (uitest::notch (0.1f));

    for (int i = 0; i < 5; ++i)
        wheel (uitest::notch (-1.0f));

    EXPECT_EQ (host.describe ("threshold"), "begin -9.0 -6.0 -3.0 0.0 -6.0 -12.0 -18.0 -24.0 -30.0");
    EXPECT_EQ (gestureStarts, 1);

    // The quiet time runs from the last wheel event on the fixture clock: 399 ms keeps the gesture
    // open, and the 400th ms ends it.
    clock.now += 399.0;
    tick();
    EXPECT_TRUE (slider->isWheelOrKeyGestureOpen()) << "ended before 400 ms of quiet";

    clock.now += 1.0;
    // The end comes from a timer, so the loop runs until the slider reports the gesture closed.
    ASSERT_TRUE (uitest::pumpUntil ([&] { return !slider->isWheelOrKeyGestureOpen(); }));
    EXPECT_EQ (host.count (HostRecorder::Kind::begin), 1);
    EXPECT_EQ (host.count (HostRecorder::Kind::end), 1);
    EXPECT_TRUE (host.wellFormed());
}

TEST_F (SliderFixture, WheelIgnoresDuplicatesHeldButtonsAndKeepsSlowTravelAlive)
{
    wheel (uitest::notch (0.1f));
    const auto t = uitest::at (wheelTime);
    // Same timestamp as the event before, as if one event were delivered twice.
    slider->mouseWheelMove (uitest::mouse (*slider, { 60, 60 }, {}, t), uitest::notch (0.1f));
    EXPECT_EQ (host.describe ("threshold"), "begin -9.0") << "an event delivered twice counts once";

    wheel (uitest::notch (0.1f), uitest::leftButton);
    EXPECT_EQ (host.describe ("threshold"), "begin -9.0") << "no wheel steps while a button is held";

    // Slow trackpad travel: every event below a whole step still counts as activity.
    for (int i = 0; i < 10; ++i)
    {
        // Events 270 ms apart, under the 400 ms quiet time, with deltas too small to reach a step:
        // the value stays at -9, yet the gesture never ends.
        clock.now += 270.0;
        wheel (uitest::smooth (0.005f));
    }

    tick();
    EXPECT_TRUE (slider->isWheelOrKeyGestureOpen());
    EXPECT_EQ (host.describe ("threshold"), "begin -9.0");
}

TEST_F (SliderFixture, PressEndsTheOpenWheelGestureBeforeItsOwn)
{
    wheel (uitest::notch (0.1f));
    // Pressing while a wheel gesture is open closes that gesture first, giving begin -9.0 end
    // before the press's own begin.
    press (uitest::leftButton);
    release();

    EXPECT_EQ (host.describe ("threshold"), "begin -9.0 end begin end");
    EXPECT_EQ (gestureStarts, 2) << "one for the wheel burst, one for the press";
    EXPECT_FALSE (slider->isWheelOrKeyGestureOpen());
}

TEST_F (SliderFixture, ResetClickIsOneGestureToTheDefault)
{
    // The host's reset click sets the default, -18 dB, inside a single gesture.
    press (uitest::leftWith (norra6::ui::hostModifiers().resetClick));
    release();
    EXPECT_EQ (host.describe ("threshold"), "begin -18.0 end");
    EXPECT_EQ (gestureStarts, 1);

    // Alt-click is the framework's own reset, which the host's rule replaces here.
    uitest::setPlain (processor, "threshold", -12.0f);
    host.clear();
    press (uitest::leftWith (juce::ModifierKeys::altModifier));
    release();
    EXPECT_EQ (host.describe ("threshold"), "begin end");

    // With resets switched off the same click is an ordinary press.
    auto spec = slider->getFeel();
    // With resets switched off, the reset click is off too, not only the double click.
    spec.resetOnDoubleClick = false;
    slider->setFeel (spec);
    uitest::setPlain (processor, "threshold", -12.0f);
    host.clear();
    press (uitest::leftWith (norra6::ui::hostModifiers().resetClick));
    release();
    EXPECT_EQ (host.describe ("threshold"), "begin end");
}

TEST_F (SliderFixture, DoubleClickResetIsAGestureOfItsOwn)
{
    press (uitest::leftButton);
    release();
    // The second press of a double click opens its own gesture. mouseDoubleClick then ends it and
    // opens the reset gesture, so the three stay side by side: begin end, begin end, begin -18.0
    // end.
    slider->mouseDown (
        uitest::mouse (*slider, { 60, 60 }, uitest::leftButton, juce::Time::getCurrentTime(), 2));
    slider->mouseDoubleClick (
        uitest::mouse (*slider, { 60, 60 }, uitest::leftButton, juce::Time::getCurrentTime(), 2));
    drag (20.0f); // the button is still down: the reset value holds until release
    release();

    EXPECT_EQ (host.describe ("threshold"), "begin end begin end begin -18.0 end");
    EXPECT_TRUE (host.wellFormed()) << "the reset must not nest inside the press";
    EXPECT_EQ (gestureStarts, 3);
}

TEST_F (SliderFixture, FineDragIsSlowerAndSkipsDetents)
{
    FeelSpec spec;
    spec.detentStep = 1.0;
    // Detents every 1 dB catch a value within 0.15 dB of them.
    spec.detentWindow = 0.15;
    attach ("knee", 0.0f, spec);
    slider->setMouseDragSensitivity (240); // 10 px per dB over 0..24 dB

    // Pressed at y = 100 to match the press point every drag reports. Moving up raises the value
    // by 1 dB per 10 px.
    press (uitest::leftButton, 100.0f);
    drag (79.0f);                                                       // 2.1 snaps to the detent at 2
    drag (78.0f);                                                       // 2.2 is outside the window
    drag (80.0f);                                                       // 2.0
    drag (70.0f, uitest::leftWith (juce::ModifierKeys::shiftModifier)); // 10 px fine: 2.1, not snapped
    drag (60.0f); // Shift let go: 1 dB more without a jump: 3.1 snaps to 3
    release (60.0f);

    EXPECT_EQ (host.describe ("knee"), "begin 2.0 2.2 2.0 2.1 3.0 end");
}

TEST_F (SliderFixture, CentreDetentCatchesValuesNearTheCentre)
{
    FeelSpec spec;
    spec.detentStep = 6.0;
    spec.centreValue = 0.0;
    // A value within 1 dB of the centre, 0, snaps to it.
    spec.centreRadius = 1.0;
    attach ("input", -5.0f, spec);
    slider->setMouseDragSensitivity (480); // 10 px per dB over -24..24 dB

    press (uitest::leftButton, 100.0f);
    // From -5, 42 px up gives -0.8 and 50 px gives 0.0. The second drag repeats the value, so the
    // recorder shows 0.0 only once.
    drag (58.0f); // -0.8: within the centre radius
    drag (50.0f); // 0.0
    drag (38.0f); // 1.2: outside, and far from the next detent
    release (38.0f);

    EXPECT_EQ (host.describe ("input"), "begin 0.0 1.2 end");
}

TEST_F (SliderFixture, GestureStartCallbackMayDisableTheSlider)
{
    // A gesture-start callback that disables the slider must leave no host gesture at all, whether
    // from the wheel or a press.
    slider->onGestureStart = [this] { slider->setEnabled (false); };

    wheel (uitest::notch (0.1f));
    EXPECT_TRUE (host.events.empty());

    slider->setEnabled (true);
    press (uitest::leftButton);
    release();
    EXPECT_TRUE (host.events.empty());
}

TEST_F (SliderFixture, GestureStartCallbackMayDeleteTheSlider)
{
    // The slider is destroyed from inside its own callback. The wheel handler must return without
    // a host event.
    slider->onGestureStart = [this] { slider.reset(); };
    wheel (uitest::notch (0.1f));
    EXPECT_EQ (slider, nullptr);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (SliderFixture, DestructionEndsTheOpenGestureOnce)
{
    key (juce::KeyPress::upKey);
    // Destroying the slider with the key gesture open sends its end. The later quiet time and
    // timer pass must not send a second one.
    slider.reset();

    clock.now += 1000.0;
    tick();
    EXPECT_EQ (host.describe ("threshold"), "begin -9.0 end");
}
