// The precision knob on its own, on the real processor's parameters: its two
// layouts, its click area, the hand-over of gestures between knob and value
// box, and how the look and feel draws its buttons and captions.

#include "EditorTestSupport.h"
#include "editor/CompLookAndFeel.h"
#include "editor/KnobTable.h"
#include "editor/PrecisionKnob.h"
#include "support/ComponentEvents.h"

namespace editortest
{
using testsupport::mouseEventAt;
using Rect = juce::Rectangle<int>;

// Each knob is built straight from the knob table on the fixture's processor state, with no editor
// open. Knobs keep a pointer to this fixture's look and feel, so they are kept as locals of a test
// body, which are destroyed before the fixture and its look and feel.
class PrecisionKnobTest : public EditorFixture
{
protected:
    // The definition index must be inside the table. The tests expect definition 9 to be a utility
    // knob, 7 to drive mix and 4 to drive knee.
    std::unique_ptr<compui::PrecisionKnob> makeKnob (size_t definition)
    {
        const auto& d = compui::knobDefinitions()[definition];
        auto knob = std::make_unique<compui::PrecisionKnob> (processor.apvts, d.parameterId, d.caption,
                                                             d.defaultValue, d.feel, d.utility);
        knob->setLookAndFeel (&lookAndFeel);
        return knob;
    }

    void TearDown() override { EditorFixture::TearDown(); }

    compui::CompLookAndFeel lookAndFeel;
};

// In a 200 by 40 box the caption is 49 wide. The 60-pixel art is centred on the 40-pixel row, so
// it starts at y = 20 - 30 = -10. The value box runs from x = 90 to the right edge (90 + 110 =
// 200), 28 high and centred.
TEST_F (PrecisionKnobTest, UtilityLayoutPutsCaptionKnobAndValueInARow)
{
    auto knob = makeKnob (9); // scHpf
    knob->setBounds (0, 0, 200, 40);

    EXPECT_EQ (knob->getCaptionLabel().getBounds(), Rect (0, 0, 49, 40));
    EXPECT_EQ (knob->getSlider().getBounds(), Rect (37, -10, 60, 60));
    EXPECT_EQ (knob->getSlider().getHitRectangle(), Rect (12, 12, 36, 36));
    EXPECT_EQ (knob->getValueBox().getBounds(), Rect (90, 6, 110, 28));

    // Only the knob box takes clicks, though the art is larger.
    auto& slider = knob->getSlider();
    // The hit area is half-open: 12 to 47 inclusive is inside, while 11 and 48 (12 + 36) are
    // outside.
    EXPECT_TRUE (slider.hitTest (12, 12));
    EXPECT_TRUE (slider.hitTest (47, 47));
    EXPECT_FALSE (slider.hitTest (11, 30));
    EXPECT_FALSE (slider.hitTest (48, 30));

    // An inset of 5 takes the caption from 49 to 44 pixels wide.
    knob->setCaptionInset (5);
    EXPECT_EQ (knob->getCaptionLabel().getWidth(), 44);
}

// In a 120 by 150 box the caption takes the top 16 rows and the art takes the next 108 (16 to
// 124). The value box starts 2 rows lower, at 126, with a 12-pixel margin on each side (12 + 96 +
// 12 = 120).
TEST_F (PrecisionKnobTest, StackedLayoutPutsCaptionKnobAndValueInAColumn)
{
    auto knob = makeKnob (7); // mix
    knob->setBounds (0, 0, 120, 150);

    EXPECT_EQ (knob->getCaptionLabel().getBounds(), Rect (0, 0, 120, 16));
    EXPECT_EQ (knob->getValueBox().getBounds(), Rect (12, 126, 96, 24));
    EXPECT_EQ (knob->getSlider().getBounds(), Rect (0, 16, 120, 108));
    EXPECT_TRUE (knob->getSlider().getHitRectangle().isEmpty());
}

// The value font follows 14 times the scale but is clamped to 14..35. At 0.72 it would be about
// 10.1, so it rises to 14. At 1.35 it is 18.9. At 3.0 it would be 42, so it is capped at 35. The
// 0.51 tolerance allows for rounding.
TEST_F (PrecisionKnobTest, ValueTextSizeStaysWithinItsLimits)
{
    auto knob = makeKnob (0);
    const struct
    {
        float scale, fontHeight;
    } cases[] = { { 0.72f, 14.0f }, { 1.0f, 14.0f }, { 1.35f, 18.9f }, { 3.0f, 35.0f } };

    for (const auto& c : cases)
    {
        knob->setUiScale (c.scale);
        EXPECT_NEAR (knob->getValueBox().getTextEditor().getFont().getHeight(), c.fontHeight, 0.51f)
            << c.scale;
    }
}

TEST_F (PrecisionKnobTest, PressingTheKnobDropsTheTypedText)
{
    auto knob = makeKnob (7);
    knob->setBounds (0, 0, 120, 150);
    int interactions = 0;
    knob->onInteraction = [&] { ++interactions; };

    auto& box = knob->getValueBox();
    box.beginEdit();
    box.getTextEditor().setText ("12", false);
    // Beginning an edit and typing counts as exactly one interaction before the knob is touched.
    ASSERT_EQ (interactions, 1);

    auto& slider = knob->getSlider();
    // A press on the knob must close the editor without applying the typed 12 and must report a
    // second interaction. After the release, mix still reads 100.
    slider.mouseDown (mouseEventAt (slider, slider.getLocalBounds().getCentre().toFloat()));
    EXPECT_FALSE (box.isEditing());
    EXPECT_FALSE (box.getTextEditor().isVisible());
    EXPECT_EQ (interactions, 2);
    slider.mouseUp (mouseEventAt (slider, slider.getLocalBounds().getCentre().toFloat()));
    EXPECT_NEAR (valueOf ("mix"), 100.0f, 0.001f);
}

TEST_F (PrecisionKnobTest, HidingOrDisablingTheKnobOrAParentEndsItsDrag)
{
    const auto index = indexOf ("knee");
    juce::Component parent;
    auto knob = makeKnob (4);
    parent.addAndMakeVisible (*knob);
    knob->setBounds (0, 0, 120, 150);
    auto& slider = knob->getSlider();
    const auto centre = slider.getLocalBounds().getCentre().toFloat();

    // Three ways to interrupt a drag: hiding the knob, disabling it, or disabling its parent.
    const std::function<void()> interrupts[] = {
        [&] { knob->setVisible (false); },
        [&] { knob->setEnabled (false); },
        [&] { parent.setEnabled (false); },
    };

    int ends = 0;

    for (const auto& interrupt : interrupts)
    {
        // Every round re-shows and re-enables both components first, so each round starts a fresh
        // drag.
        knob->setVisible (true);
        knob->setEnabled (true);
        parent.setEnabled (true);
        slider.mouseDown (mouseEventAt (slider, centre));
        slider.mouseDrag (mouseEventAt (slider, centre.translated (0, -20)));
        ASSERT_TRUE (slider.isPressed());

        interrupt();
        EXPECT_FALSE (slider.isPressed());
        // Each interruption must send exactly one gesture end to the host, so the running total of
        // ends grows by one per round.
        EXPECT_EQ (gestures.count (index, false), ++ends);
    }

    // Begins equal ends, so no gesture is left open or closed twice.
    EXPECT_EQ (gestures.count (index, true), gestures.count (index, false));
}

TEST_F (PrecisionKnobTest, BypassWordKeepsItsColourWhilePushWordsFollowTheLight)
{
    juce::TextButton bypass ("BYPASS"), push ("EXT SC");
    bypass.getProperties().set ("morskin", "bypass");
    push.getProperties().set ("morskin", "push");

    // The light colour is set before the button is drawn. The look and feel is detached again
    // after each render.
    auto renderWith = [&] (juce::TextButton& button, juce::Colour light)
    {
        lookAndFeel.lightColour = light;
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (0, 0, 86, 28);
        button.setToggleState (true, juce::dontSendNotification);
        auto image = testsupport::render (button);
        button.setLookAndFeel (nullptr);
        return image;
    };

    // Compares pixel by pixel and assumes the two images are the same size; both are rendered at
    // 86 by 28.
    const auto differs = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };

    EXPECT_FALSE (differs (renderWith (bypass, juce::Colour (0xffff4a2b)),
                           renderWith (bypass, juce::Colour (0xff6bd9ff))));
    EXPECT_TRUE (
        differs (renderWith (push, juce::Colour (0xffff4a2b)), renderWith (push, juce::Colour (0xff6bd9ff))));
}

// A 14-letter caption at an 11-pixel font is squeezed into a 40-pixel-wide label.
TEST_F (PrecisionKnobTest, ALongCaptionShrinksInsteadOfLosingLetters)
{
    juce::Label caption ({}, "PEAK REDUCTION");
    caption.setLookAndFeel (&lookAndFeel);
    caption.setFont (juce::Font (11.0f));
    caption.setColour (juce::Label::textColourId, juce::Colours::white);
    caption.setBounds (0, 0, 40, 16);

    const auto image = testsupport::render (caption);
    caption.setLookAndFeel (nullptr);

    // All of the text fits: it spans the label's width, and its letters are
    // much lower than the 11-pixel font (an ellipsis would keep their height).
    auto left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    // Finds the bounding box of every pixel whose alpha is above 20.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 20)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    ASSERT_GE (right, 0) << "nothing drawn";
    // The ink reaches from within 2 pixels of the left edge to at least x = 33, and is at most 6
    // rows tall.
    EXPECT_LE (left, 2);
    EXPECT_GE (right, 33);
    EXPECT_LE (bottom - top + 1, 6);

    // With the property set and the scale doubled, the size is 21 rather than twice 13.5.
    EXPECT_FLOAT_EQ (lookAndFeel.valueSizeFor (caption), 13.5f);
    caption.getProperties().set ("n6TightValue", true);
    lookAndFeel.uiScale = 2.0f;
    EXPECT_FLOAT_EQ (lookAndFeel.valueSizeFor (caption), 21.0f);
}
} // namespace editortest
