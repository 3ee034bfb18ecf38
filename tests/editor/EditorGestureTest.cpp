// Gestures the editor holds with the host end when it hides or closes, and a
// gesture started in one control of a parameter ends the other's first.

#include "EditorTestSupport.h"
#include "support/ComponentEvents.h"

namespace editortest
{
using testsupport::mouseEventAt;

// gestures counts begin (true) and end (false) notifications per parameter index, which every test
// below checks.
class EditorGestureTest : public EditorFixture
{
protected:
    /** Presses a knob's slider at its centre and drags it upwards. */
    void startDrag (compui::PrecisionKnob& knob)
    {
        auto& slider = knob.getSlider();
        const auto centre = slider.getLocalBounds().getCentre().toFloat();
        slider.mouseDown (mouseEventAt (slider, centre));
        // The 30-pixel upward drag moves the value, so a test can tell a dragged knob from an
        // untouched one.
        slider.mouseDrag (mouseEventAt (slider, centre.translated (0.0f, -30.0f)));
    }
};

TEST_F (EditorGestureTest, HidingTheEditorEndsADragAndTheHostSeesTheEnd)
{
    auto& e = openEditor();
    auto* input = e.getKnob ("input");
    const auto index = indexOf ("input");

    startDrag (*input);
    // One begin and no end yet: the drag holds its gesture open.
    ASSERT_EQ (gestures.count (index, true), 1);
    ASSERT_EQ (gestures.count (index, false), 0);
    EXPECT_NE (valueOf ("input"), 0.0f);

    // Hiding must send the end and release the slider's pressed state together.
    e.setVisible (false);
    EXPECT_EQ (gestures.count (index, false), 1);
    EXPECT_FALSE (input->getSlider().isPressed());

    // The rest of that drag changes nothing.
    const auto value = valueOf ("input");
    auto& slider = input->getSlider();
    slider.mouseDrag (
        mouseEventAt (slider, slider.getLocalBounds().getCentre().toFloat().translated (0, -80)));
    EXPECT_EQ (valueOf ("input"), value);
    // Still one begin: the stray drag after hiding did not open a new gesture.
    EXPECT_EQ (gestures.count (index, true), 1);
}

TEST_F (EditorGestureTest, HidingTheEditorClosesATypedEditAndEndsWheelGestures)
{
    auto& e = openEditor();
    auto* mix = e.getKnob ("mix");
    // Three kinds of open edit at once: a typed value box, a wheel-or-key gesture on a slider, and
    // a stepped threshold coalescer.
    mix->getValueBox().beginEdit();
    ASSERT_TRUE (mix->getValueBox().isEditing());

    auto* knee = e.getKnob ("knee");
    knee->getSlider().applyGridSteps (1, false);
    ASSERT_TRUE (knee->getSlider().isWheelOrKeyGestureOpen());

    e.getThresholdCoalescer().stepBy (1, {}, false);
    ASSERT_TRUE (e.getThresholdCoalescer().isGestureOpen());

    e.setVisible (false);
    EXPECT_FALSE (mix->getValueBox().isEditing());
    EXPECT_FALSE (knee->getSlider().isWheelOrKeyGestureOpen());
    EXPECT_FALSE (e.getThresholdCoalescer().isGestureOpen());
    // Equal begin and end counts mean each gesture opened before hiding was ended, not just
    // forgotten.
    EXPECT_EQ (gestures.count (indexOf ("knee"), true), gestures.count (indexOf ("knee"), false));
    EXPECT_EQ (gestures.count (indexOf ("threshold"), true), gestures.count (indexOf ("threshold"), false));
}

TEST_F (EditorGestureTest, ClosingTheEditorMidDragEndsTheGesture)
{
    openEditor();
    startDrag (*editor->getKnob ("output"));
    const auto index = indexOf ("output");
    ASSERT_EQ (gestures.count (index, true), 1);

    // Closing tears the editor down while the drag is still pressed; the end must still reach the
    // host.
    closeEditor();
    EXPECT_EQ (gestures.count (index, false), 1);
}

TEST_F (EditorGestureTest, TheThresholdKnobEndsTheOtherThresholdGestures)
{
    auto& e = openEditor();
    // A character whose knob row has a threshold knob, so the knob, box and coalescer can all act
    // on the one parameter.
    setMode (2);
    const auto index = indexOf ("threshold");

    e.getThresholdCoalescer().stepBy (1, {}, false);
    e.getThresholdBox()->beginEdit();
    ASSERT_TRUE (e.getThresholdBox()->isEditing());

    startDrag (*e.getKnob ("threshold"));
    EXPECT_FALSE (e.getThresholdCoalescer().isGestureOpen());
    EXPECT_FALSE (e.getThresholdBox()->isEditing());
    // Two begins and one end: the knob's drag is open and exactly one earlier gesture was ended
    // when it started.
    EXPECT_EQ (gestures.count (index, true), 2);
    EXPECT_EQ (gestures.count (index, false), 1);

    // And a gesture of the threshold box ends the knob's drag.
    e.getThresholdBox()->prepareGesture();
    // prepareGesture on the box releases the knob and sends the second end.
    EXPECT_FALSE (e.getKnob ("threshold")->getSlider().isPressed());
    EXPECT_EQ (gestures.count (index, false), 2);
}

TEST_F (EditorGestureTest, TheDisplaysThresholdDragIsOneGestureEndedByTheEditor)
{
    auto& e = openEditor();
    setMode (3);
    const auto index = indexOf ("threshold");

    // Drives the display's drag callbacks directly: onDragStart opens one gesture and
    // onThresholdChange moves the value to -30.
    e.getDisplay().onDragStart();
    e.getDisplay().onThresholdChange (-30.0f);
    EXPECT_NEAR (valueOf ("threshold"), -30.0f, 0.01f);
    EXPECT_EQ (gestures.count (index, true), 1);

    // No drag end is sent before closing, so the single end must come from the editor's teardown.
    closeEditor();
    EXPECT_EQ (gestures.count (index, false), 1);
}
} // namespace editortest
