// The live parts of the editor: the threshold line's drag and wheel, the
// threshold box, the readout, the opening animation, the light's cross-fade
// and the keys that must not be taken from a value box.

#include "EditorTestSupport.h"
#include "support/ComponentEvents.h"

namespace editortest
{
using testsupport::mouseEventAt;

class EditorLiveTest : public EditorFixture
{
protected:
    /** CLEAN with the threshold at a value, shown by one frame. */
    compui::GrDisplay& cleanDisplayAt (float thresholdDb)
    {
        auto& e = openEditor();
        setMode (3);
        setParam ("threshold", thresholdDb);
        e.stepFrame (16.7f);
        return e.getDisplay();
    }

    /** Pixels per decibel of the threshold scale. */
    float pixelsPerDb() { return (float) editor->getDisplay().getHeight() / 2.0f / 60.0f; }

    /** Presses on the line, then moves the pointer by each of moves (pixels, downwards positive). */
    void dragLine (std::initializer_list<float> moves, juce::ModifierKeys keys = {})
    {
        auto& d = editor->getDisplay();
        const auto x = (float) d.getWidth() * 0.3f;
        pointerY = d.thresholdY (d.getThreshold()) + 2.0f;
        d.mouseDown (mouseEventAt (d, { x, pointerY }, juce::ModifierKeys::leftButtonModifier));

        for (const auto move : moves)
            moveBy (move, keys);
    }

    void moveBy (float pixels, juce::ModifierKeys keys = {})
    {
        auto& d = editor->getDisplay();
        pointerY += pixels;
        const auto mods =
            juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier).withFlags (keys.getRawFlags());
        d.mouseDrag (mouseEventAt (d, { (float) d.getWidth() * 0.3f, pointerY }, mods));
    }

    float pointerY = 0.0f;

    void release()
    {
        auto& d = editor->getDisplay();
        d.mouseUp (mouseEventAt (d, { 10.0f, 10.0f }));
    }
};

TEST_F (EditorLiveTest, DraggingTheLineMapsPixelsToDecibelsWithDetentsUnlessFine)
{
    const struct
    {
        float movedDb; // upwards, in decibels' worth of pixels
        bool fine;
        float expected;
    } cases[] = {
        { 1.9f, false, -8.0f },   // -8.1 lies within a detent
        { 1.7f, false, -8.3f },   // -8.3 does not
        { 3.6f, true, -9.1f },    // four times slower, and never snapped
        { -4.0f, false, -14.0f }, // downwards too
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.movedDb);
        auto& d = cleanDisplayAt (-10.0f);
        ASSERT_TRUE (d.isLineOnScale());
        gestures.events.clear();
        gestures.values.clear();

        dragLine ({ -c.movedDb * pixelsPerDb() }, c.fine ? juce::ModifierKeys::shiftModifier : 0);
        EXPECT_TRUE (d.isDragging());
        EXPECT_NEAR (valueOf ("threshold"), c.expected, 0.01f);
        release();

        // One host gesture around the one value the drag sent.
        const auto index = indexOf ("threshold");
        EXPECT_EQ (gestures.count (index, true), 1);
        EXPECT_EQ (gestures.count (index, false), 1);
        EXPECT_EQ (gestures.valuesSent (index), 1);
        EXPECT_EQ (gestures.events.front(), std::make_pair (index, true));
        EXPECT_FALSE (d.isDragging());
        closeEditor();
    }
}

TEST_F (EditorLiveTest, TheDragStopsAtZeroAndAtTheLowestOnScalePointAndTurnsBackAtOnce)
{
    auto& d = cleanDisplayAt (-10.0f);
    const auto ppd = pixelsPerDb();

    // Far above 0 dB: it stops there, and coming back down answers at once.
    dragLine ({ -40.0f * ppd });
    EXPECT_FLOAT_EQ (valueOf ("threshold"), 0.0f);
    auto& e = *editor;
    moveBy (6.0f * ppd);
    EXPECT_NEAR (valueOf ("threshold"), -6.0f, 0.01f);

    // Far below: it stops where the line still shows above the knob strip.
    moveBy ((float) d.getHeight() * 3.0f);
    const auto H = (float) d.getHeight();
    const auto lowest = juce::jmax (-60.0f, (H - d.onScaleLimit()) / (H / 2.0f) * 60.0f - 60.0f);
    EXPECT_GT (lowest, -60.0f); // the strip covers the lower part at the opening size
    EXPECT_NEAR (valueOf ("threshold"), lowest, 0.1f);
    EXPECT_GE (valueOf ("threshold"), lowest);
    e.stepFrame (16.7f);
    EXPECT_TRUE (d.isLineOnScale());
    EXPECT_TRUE (d.isDragging());

    release();
    EXPECT_EQ (gestures.count (indexOf ("threshold"), true), 1);
    EXPECT_EQ (gestures.count (indexOf ("threshold"), false), 1);
}

TEST_F (EditorLiveTest, BypassDuringADragEndsItAndItsGesture)
{
    auto& d = cleanDisplayAt (-10.0f);
    dragLine ({ -10.0f });
    ASSERT_TRUE (d.isDragging());
    const auto index = indexOf ("threshold");

    setParam ("bypass", 1.0f);
    editor->stepFrame (16.7f);
    EXPECT_FALSE (d.isDragging());
    EXPECT_EQ (gestures.count (index, false), 1);

    // The rest of that drag moves nothing.
    const auto value = valueOf ("threshold");
    d.mouseDrag (mouseEventAt (d, { 100.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (valueOf ("threshold"), value);
    EXPECT_EQ (gestures.count (index, true), 1);
}

TEST_F (EditorLiveTest, WheelOverTheLineStepsTheThresholdInOneGesture)
{
    auto& d = cleanDisplayAt (-10.0f);
    const auto index = indexOf ("threshold");
    const auto at = juce::Point<float> (200.0f, d.thresholdY (-10.0f));

    d.mouseWheelMove (mouseEventAt (d, at), testsupport::wheel (0.42f, false));
    d.mouseWheelMove (mouseEventAt (d, at), testsupport::wheel (0.42f, false));
    EXPECT_NEAR (valueOf ("threshold"), -8.0f, 0.01f);

    // Shift makes the steps fine; still the same gesture.
    d.mouseWheelMove (mouseEventAt (d, at, juce::ModifierKeys::shiftModifier),
                      testsupport::wheel (0.42f, false));
    EXPECT_NEAR (valueOf ("threshold"), -7.9f, 0.01f);
    EXPECT_EQ (gestures.count (index, true), 1);
    ASSERT_TRUE (pumpUntil ([&] { return !editor->getThresholdCoalescer().isGestureOpen(); }, 2000));
    EXPECT_EQ (gestures.count (index, false), 1);

    // Away from the line, or in a character without one, the wheel is not the line's.
    d.mouseWheelMove (mouseEventAt (d, at.translated (0.0f, 60.0f)), testsupport::wheel (0.42f, false));
    setMode (0);
    d.mouseWheelMove (mouseEventAt (d, at), testsupport::wheel (0.42f, false));
    EXPECT_NEAR (valueOf ("threshold"), -7.9f, 0.01f);
    EXPECT_EQ (gestures.count (index, true), 1);
}

TEST_F (EditorLiveTest, AThresholdBelowTheViewShowsTheThresholdBoxInstead)
{
    auto& d = cleanDisplayAt (-50.0f);
    auto* box = editor->getThresholdBox();
    EXPECT_FALSE (d.isLineOnScale());
    EXPECT_TRUE (box->isVisible());

    // The line cannot be grabbed where it would be.
    d.mouseDown (mouseEventAt (d, { 200.0f, d.thresholdY (-50.0f) }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FALSE (d.isDragging());
    EXPECT_EQ (gestures.count (indexOf ("threshold"), true), 0);

    // Bypassed, in a character without the line, or with the line in view: no box.
    setParam ("bypass", 1.0f);
    editor->stepFrame (16.7f);
    EXPECT_FALSE (box->isVisible());
    setParam ("bypass", 0.0f);
    editor->stepFrame (16.7f);
    EXPECT_TRUE (box->isVisible());
    setMode (1);
    EXPECT_FALSE (box->isVisible());
    setMode (2);
    setParam ("threshold", -10.0f);
    editor->stepFrame (16.7f);
    EXPECT_FALSE (box->isVisible());

    // Hiding it closes an edit in progress.
    setParam ("threshold", -50.0f);
    editor->stepFrame (16.7f);
    box->beginEdit();
    ASSERT_TRUE (box->isEditing());
    setParam ("threshold", -10.0f);
    editor->stepFrame (16.7f);
    EXPECT_FALSE (box->isEditing());
}

TEST (GrDisplayReadout, ShowsZeroBelowAPointZeroFiveAndOneDecimalAbove)
{
    const std::pair<float, const char*> cases[] = {
        { 0.0f, "0.0" }, { 0.049f, "0.0" }, { 0.06f, "-0.1" }, { 3.24f, "-3.2" }, { 12.0f, "-12.0" },
    };

    for (const auto& [reduction, text] : cases)
        EXPECT_EQ (compui::GrDisplay::readoutText (reduction), text) << reduction;

    // The needle's scale: 0, 6, 12 and 24 dB along the arc.
    EXPECT_NEAR (compui::GrDisplay::needleAngle (0.0f), -1.15f, 1.0e-5f);
    EXPECT_NEAR (compui::GrDisplay::needleAngle (6.0f), -0.18f, 0.01f);
    EXPECT_NEAR (compui::GrDisplay::needleAngle (12.0f), 0.35f, 0.01f);
    EXPECT_NEAR (compui::GrDisplay::needleAngle (40.0f), 1.15f, 1.0e-5f);
}

TEST (GrDisplayReadout, ThePeakMarkHoldsThirtyFramesThenFallsSteadily)
{
    compui::GrDisplay display;
    display.setSize (800, 400);

    for (int i = 0; i < 500; ++i)
        display.advanceFrame (-20.0f, 10.0f, 16.7f);

    ASSERT_FLOAT_EQ (display.getReadoutReduction(), 10.0f);
    ASSERT_FLOAT_EQ (display.getHeldReduction(), 10.0f);

    // The reduction stops: the readout falls at once, the mark holds.
    for (int frame = 1; frame < 30; ++frame)
    {
        display.advanceFrame (-20.0f, 0.0f, 16.7f);
        EXPECT_FLOAT_EQ (display.getHeldReduction(), 10.0f) << frame;
    }

    EXPECT_LT (display.getReadoutReduction(), 1.0f);
    display.advanceFrame (-20.0f, 0.0f, 16.7f);
    EXPECT_NEAR (display.getHeldReduction(), 9.82f, 1.0e-4f);
    display.advanceFrame (-20.0f, 0.0f, 16.7f);
    EXPECT_NEAR (display.getHeldReduction(), 9.64f, 1.0e-4f);

    // The histories recorded the smoothed levels, newest last.
    EXPECT_EQ (display.getHistoryCount(), compui::GrDisplay::historySize);
    EXPECT_NEAR (display.getInputHistory (display.getHistoryCount() - 1), -20.0f, 0.01f);
    EXPECT_NEAR (display.getReductionHistory (display.getHistoryCount() - 40), 10.0f, 0.01f);
    // The trace falls more slowly than the readout.
    EXPECT_GT (display.getReductionHistory (display.getHistoryCount() - 1), display.getReadoutReduction());
    EXPECT_LT (display.getReductionHistory (display.getHistoryCount() - 1), 2.0f);
}

TEST_F (EditorLiveTest, TheInputHistoryIsDrawnOverTheFullHeight)
{
    auto& d = cleanDisplayAt (-10.0f);
    const auto brightness = [&] (int y)
    {
        const auto image = testsupport::render (d);
        return image.getPixelAt (d.getWidth() - 40, y).getBrightness();
    };

    // Silence, then a steady -12 dB: the trace's area reaches 0.2 H from the top.
    for (int i = 0; i < 60; ++i)
        d.advanceFrame (-100.0f, 0.0f, 16.7f);
    const auto y = (int) ((float) d.getHeight() * 0.25f);
    const auto silent = brightness (y);

    for (int i = 0; i < 60; ++i)
        d.advanceFrame (-12.0f, 0.0f, 16.7f);
    EXPECT_GT (brightness (y), silent + 0.02f);
}

TEST_F (EditorLiveTest, TheWakeBringsTheGroupsInAtTheirTimes)
{
    auto& e = openEditor (1000, 640, false);
    EXPECT_EQ (e.getWakeState(), 1);
    EXPECT_EQ (e.getPresetBox().getAlpha(), 0.0f);
    EXPECT_EQ (e.getDisplay().glow, 0.0f);

    // The first frame starts it; time counts from there.
    e.stepFrame (16.7f);
    EXPECT_EQ (e.getWakeState(), 2);
    EXPECT_EQ (e.getWakeAlpha (0), 0.0f);

    const auto stepTo = [&] (float ms)
    {
        while (e.getWakeElapsed() + 1.0f < ms)
            e.stepFrame (juce::jmin (10.0f, ms - e.getWakeElapsed()));
    };

    stepTo (40.0f);
    EXPECT_GT (e.getWakeAlpha (0), 0.0f);
    EXPECT_EQ (e.getWakeAlpha (1), 0.0f);
    stepTo (60.0f);
    EXPECT_GT (e.getWakeAlpha (1), 0.0f);
    EXPECT_EQ (e.getWakeAlpha (2), 0.0f);
    EXPECT_EQ (e.getKnob ("mix")->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ (e.getKnob ("mix")->getTransform().getTranslationY(), 8.0f);

    stepTo (280.0f);
    EXPECT_FLOAT_EQ (e.getWakeAlpha (0), 1.0f);
    EXPECT_EQ (e.getPresetBox().getAlpha(), 1.0f);
    EXPECT_TRUE (e.getPresetBox().getTransform().isIdentity());
    EXPECT_LT (e.getWakeAlpha (2), 1.0f);
    EXPECT_LT (e.getDisplay().glow, 1.0f);

    stepTo (520.0f);
    e.stepFrame (1.0f);
    EXPECT_EQ (e.getWakeState(), 0);
    EXPECT_EQ (e.getDisplay().glow, 1.0f);
    EXPECT_EQ (e.getKnob ("mix")->getAlpha(), 1.0f);
    EXPECT_TRUE (e.getKnob ("mix")->getTransform().isIdentity());
}

TEST_F (EditorLiveTest, TheLightCrossFadesTheShorterWayRoundOnScreenAndJumpsWhileHidden)
{
    // Constructed off screen in CLEAN: the light is CLEAN's at once.
    setParam ("mode", 3.0f);
    auto& e = openEditor();
    EXPECT_EQ (e.getLightMix().duration, 0.0f);
    EXPECT_EQ (e.getCompLookAndFeel().lightColour, juce::Colour (0xff6bd9ff));

    setMode (0);
    ASSERT_EQ (e.getCompLookAndFeel().lightColour, juce::Colour (0xffff4a2b));

    // FET's red-orange to CLEAN's cyan: the shorter way runs through magenta
    // and blue, never through yellow and green.
    setParam ("mode", 3.0f);
    e.stepFrame (16.7f);
    EXPECT_FLOAT_EQ (e.getLightMix().duration, 280.0f);
    EXPECT_LT (e.getLightMix().hueDelta, 0.0f);

    for (int i = 0; i < 16; ++i)
    {
        e.stepFrame (16.7f);
        const auto hue = e.getCompLookAndFeel().lightColour.getHue();
        EXPECT_FALSE (hue > 0.1f && hue < 0.45f) << i << " " << hue;
        EXPECT_EQ (e.getDisplay().getLightColour(), e.getCompLookAndFeel().lightColour);
    }

    EXPECT_EQ (e.getCompLookAndFeel().lightColour, juce::Colour (0xff6bd9ff));
    EXPECT_EQ (e.getCompLookAndFeel().lightColourHi, juce::Colour (0xff91e2ff));
}

TEST_F (EditorLiveTest, ADigitTypedIntoAValueBoxDoesNotChangeTheCharacter)
{
    auto& e = openEditor();
    setMode (0);
    auto& box = e.getKnob ("mix")->getValueBox();
    box.beginEdit();
    ASSERT_TRUE (pumpUntil (
        [] {
            return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) !=
                   nullptr;
        },
        2000));

    EXPECT_FALSE (e.keyPressed (juce::KeyPress ('3')));
    EXPECT_FALSE (e.keyPressed (juce::KeyPress ('b')));
    e.stepFrame (16.7f);
    EXPECT_EQ ((int) valueOf ("mode"), 0);
    EXPECT_LT (valueOf ("bypass"), 0.5f);
    EXPECT_EQ (gestures.count (indexOf ("mode"), true), 0);
}
} // namespace editortest

namespace editortest
{
TEST_F (EditorLiveTest, AtRestTheDisplayAsksForNoRepaint)
{
    auto& e = openEditor();
    juce::AudioBuffer<float> silence (2, 512);
    juce::MidiBuffer midi;
    silence.clear();

    for (int i = 0; i < 600; ++i)
    {
        processor.processBlock (silence, midi);
        e.stepFrame (16.7f);
    }

    auto& d = e.getDisplay();
    testsupport::render (d);
    processor.processBlock (silence, midi);
    e.stepFrame (16.7f);
    EXPECT_FALSE (d.needsRepaint()) << d.getRawReduction() << " " << d.getReadoutReduction() << " "
                                    << d.getInputHistory (d.getHistoryCount() - 1);
}
} // namespace editortest
