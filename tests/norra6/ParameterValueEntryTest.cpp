/*
 * Checks the ParameterValueEntry value box against a real processor's "threshold" parameter, with
 * HostRecorder capturing each begin, value and end that reaches the host. The fixture puts the box
 * and a focusable sibling in a desktop window and waits until focus can really move. It then
 * clears the recorder, so each test sees only the traffic it causes. The helpers drive the box as
 * a user would: typing replaces the selection, keys go to the text editor, and each wheel notch
 * advances both the event timestamp and the injected clock by 30 ms. That makes the gesture's
 * quiet-time ending exactly timeable. Most checks compare the recorder's one-line description of a
 * gesture.
 */
#include "norra6/ui/ParameterValueEntry.h"

#include "norra6/ui/HostModifiers.h"
#include "norra6/ui/NumberParsing.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using norra6::ui::FeelSpec;
using norra6::ui::ParameterValueEntry;
using uitest::HostRecorder;

namespace
{
// A value box on "threshold" (-60 to 0 dB, shown as "-18.0") of a real processor,
// inside a window on the screen so that keyboard focus behaves as in an editor.
struct EntryFixture : ::testing::Test
{
    CompressorAudioProcessor processor;
    HostRecorder host{ processor };
    // The box reads time through clock.fn(), so tests move time by changing clock.now instead of
    // waiting.
    uitest::ManualClock clock;
    juce::Component window;
    // A focusable sibling that gives focus somewhere to go; grabbing it is how the tests make the
    // box lose focus.
    juce::Component elsewhere;
    std::unique_ptr<ParameterValueEntry> box;
    // Timestamp for synthesized wheel events; it only grows, so successive notches never share a
    // time.
    double wheelTime = 5000.0;

    void SetUp() override
    {
        // The text "Compression threshold" is what the editor's tooltip shows when no error is
        // marked, as ChangingTheRejectedTextClearsTheMark checks.
        box = std::make_unique<ParameterValueEntry> (uitest::parameter (processor, "threshold"), "Threshold",
                                                     "Compression threshold", nullptr, clock.fn());
        window.setBounds (0, 0, 300, 200);
        box->setBounds (10, 10, 160, 60);
        elsewhere.setBounds (200, 10, 50, 50);
        elsewhere.setWantsKeyboardFocus (true);
        window.addAndMakeVisible (*box);
        window.addAndMakeVisible (elsewhere);
        uitest::ignoreXErrorsAsHostsDo();
        window.addToDesktop (0);
        window.setVisible (true);

        // The window takes focus once the X server has mapped it.
        ASSERT_TRUE (uitest::pumpUntil (
            [&]
            {
                // pumpUntil repeats this lambda until it returns true, so the grab is retried
                // while the window is not yet mapped.
                elsewhere.grabKeyboardFocus();
                return elsewhere.hasKeyboardFocus (false);
            }))
            << "the test window never received keyboard focus";

        // Setup itself may produce recorded traffic; clearing makes host.events empty at the start
        // of every test.
        host.clear();
    }

    void TearDown() override
    {
        // The box goes first, while processor and host still exist, so anything it sends on
        // destruction is still recorded. The window leaves the desktop only afterwards.
        box.reset();
        window.removeFromDesktop();
    }

    juce::TextEditor& editor() { return box->getTextEditor(); }

    // Replaces the selected text as typing does.
    void type (const juce::String& text)
    {
        // Inserting at the caret replaces the highlighted region, so after a click (which selects
        // all) this replaces the whole value. Pumping lets the asynchronous text-change handling
        // run.
        editor().insertTextAtCaret (text);
        uitest::pump (20);
    }

    void pressEditorKey (int code)
    {
        // The key goes straight to the TextEditor rather than to the box, so Return and Escape
        // take the editor's own path.
        editor().keyPressed (juce::KeyPress (code));
        uitest::pump (20);
    }

    void enter (const juce::String& text)
    {
        // Opens the editor without a click. setText with true broadcasts the change, as real
        // typing would, before Return commits.
        box->beginEdit();
        editor().setText (text, true);
        pressEditorKey (juce::KeyPress::returnKey);
    }

    void wheel (float delta)
    {
        // Both times move together. Six notches span 180 ms, and the quiet time is then counted
        // from the last notch's clock value.
        wheelTime += 30.0;
        clock.now += 30.0;
        box->mouseWheelMove (uitest::mouse (*box, { 20, 20 }, {}, uitest::at (wheelTime)),
                             uitest::notch (delta));
    }

    // Only mouseDown is sent; the tests rely on the box acting on the press alone.
    void click (juce::ModifierKeys mods) { box->mouseDown (uitest::mouse (*box, { 20, 20 }, mods)); }

    // The refusal message the tests expect, with the range written to one decimal.
    static juce::String invalidMessage() { return "Invalid value. Enter -60.0 to 0.0"; }
};
} // namespace

// Opening the editor selects all five characters of "-18.0" and moves focus into it. It names the
// editor after the box with " exact value" appended, and sends nothing to the host.
TEST_F (EntryFixture, ClickOpensTheEditorWithAllTextSelected)
{
    click (uitest::leftButton);

    EXPECT_TRUE (box->isEditing());
    EXPECT_TRUE (editor().isVisible());
    EXPECT_EQ (editor().getText(), "-18.0");
    EXPECT_EQ (editor().getHighlightedRegion(), juce::Range<int> (0, 5));
    EXPECT_TRUE (editor().hasKeyboardFocus (false));
    EXPECT_EQ (editor().getName(), "Threshold exact value");
    EXPECT_TRUE (host.events.empty());
}

// A typed commit reaches the host as a single gesture: begin, one value, end.
TEST_F (EntryFixture, TypedValueIsOneGesture)
{
    click (uitest::leftButton);
    type ("-24.5");
    pressEditorKey (juce::KeyPress::returnKey);

    EXPECT_FALSE (box->isEditing());
    EXPECT_FALSE (editor().isVisible());
    EXPECT_EQ (host.describe ("threshold"), "begin -24.5 end");
    EXPECT_FLOAT_EQ (box->getCurrentValue(), -24.5f);
}

TEST_F (EntryFixture, TypedValueSnapsToTheParametersInterval)
{
    // The parameter rounds to its step, so -18.06 arrives as -18.1.
    enter ("-18.06");
    EXPECT_EQ (host.describe ("threshold"), "begin -18.1 end");
}

TEST_F (EntryFixture, TextFunctionsWithUnits)
{
    // Replaces both display and parsing: the shown text gets a " dB" suffix. The parser must
    // accept the suffix in other letter case, such as "-30DB".
    box->setValueTextFunctions ([] (float v) { return juce::String (v, 1) + " dB"; },
                                [] (const juce::String& t)
                                { return norra6::ui::parseNumberWithSuffix (t, "dB"); });
    click (uitest::leftButton);
    EXPECT_EQ (editor().getText(), "-18.0 dB");

    editor().setText ("-30DB", true);
    pressEditorKey (juce::KeyPress::returnKey);
    EXPECT_EQ (host.describe ("threshold"), "begin -30.0 end");
}

TEST_F (EntryFixture, InvalidEntriesAreRefusedWithTheValidRange)
{
    // Every entry must be refused. The list covers empty text, a unit alone, bare signs and
    // non-finite words. It also covers a 4000-digit number, magnitudes beyond float range, values
    // just outside -60 to 0, and a comma decimal. Finally come a suffixed value that the default
    // parser cannot read, and text built from raw bytes.
    const juce::String refused[] = {
        "",
        "dB",
        "-",
        "+",
        "nan",
        "inf",
        "-inf",
        juce::String::repeatedString ("7", 4000),
        "1e39",
        "-1e300",
        "-60.1",
        "0.5",
        "1,5",
        "-12 dB", // the default reading takes bare numbers only
        juce::String::fromUTF8 ("-12\xc3\x28"),
    };

    for (const auto& text : refused)
    {
        box->beginEdit();
        editor().setText (text, true);
        uitest::pump (10);
        // The text is read back after setting, because the editor may store something other than
        // the literal (e.g. for the raw-byte entry). The later check compares against what it
        // really holds.
        const auto typed = editor().getText();

        // A refused commit returns false and keeps the editor open with the text intact. The range
        // message goes into both the tooltip and the accessibility description.
        EXPECT_FALSE (box->commitEdit()) << text;
        EXPECT_TRUE (box->isErrorShown()) << text;
        EXPECT_TRUE (box->isEditing()) << text;
        EXPECT_TRUE (editor().isVisible()) << text;
        EXPECT_EQ (editor().getText(), typed) << "the refused text stays for correcting";
        EXPECT_EQ (editor().getTooltip(), invalidMessage()) << text;
        EXPECT_EQ (box->getDescription(), invalidMessage()) << text;

        // Escape closes the editor and clears the mark, so each loop pass starts from a closed,
        // unmarked box.
        pressEditorKey (juce::KeyPress::escapeKey);
        EXPECT_FALSE (box->isEditing()) << text;
        EXPECT_FALSE (box->isErrorShown()) << text;
    }

    EXPECT_TRUE (host.events.empty());
    // No refused entry changed the processor's value.
    EXPECT_FLOAT_EQ (uitest::plain (processor, "threshold"), -18.0f);
}

TEST_F (EntryFixture, ChangingTheRejectedTextClearsTheMark)
{
    // "5" is above the 0 dB maximum, so Return leaves the editor open and marked.
    enter ("5");
    ASSERT_TRUE (box->isErrorShown());
    EXPECT_TRUE (box->isEditing()) << "Return with a refused value keeps the editor open";

    // Moving the caret with false drops the selection, so the next type appends, giving "50". That
    // is still out of range, yet any edit clears the mark.
    editor().moveCaretToEnd (false);
    type ("0");
    EXPECT_FALSE (box->isErrorShown());
    // Clearing restores the normal tooltip and empties the description.
    EXPECT_EQ (editor().getTooltip(), "Compression threshold");
    EXPECT_TRUE (box->getDescription().isEmpty());

    // A corrected entry then goes through.
    editor().setText ("-50", true);
    pressEditorKey (juce::KeyPress::returnKey);
    EXPECT_EQ (host.describe ("threshold"), "begin -50.0 end");
}

TEST_F (EntryFixture, EscapeRestoresTheShownValue)
{
    // Escape discards "-40" and sends nothing.
    click (uitest::leftButton);
    type ("-40");
    pressEditorKey (juce::KeyPress::escapeKey);

    EXPECT_FALSE (box->isEditing());
    EXPECT_FALSE (editor().isVisible());
    EXPECT_TRUE (host.events.empty());
    EXPECT_FLOAT_EQ (box->getCurrentValue(), -18.0f);
}

TEST_F (EntryFixture, CancelledEditSendsNothingEvenWhenFocusLeavesLater)
{
    click (uitest::leftButton);
    type ("-44");
    // cancelEdit closes the editor first, so the later focus loss has no open edit to commit.
    box->cancelEdit();
    EXPECT_FALSE (box->isEditing());
    EXPECT_FALSE (editor().isVisible());

    elsewhere.grabKeyboardFocus();
    uitest::pump (50);
    EXPECT_TRUE (host.events.empty());
    EXPECT_FLOAT_EQ (box->getCurrentValue(), -18.0f);
}

TEST_F (EntryFixture, RenamingRenamesTheTextEditor)
{
    box->setName ("Threshold knob");
    // The editor's name follows every rename of the box.
    EXPECT_EQ (editor().getName(), "Threshold knob exact value");
}

TEST_F (EntryFixture, UnchangedOrEquivalentTextSendsNothing)
{
    // Each text reads as the shown -18.0 once spaces are trimmed and the value rounded (-18.04
    // becomes -18.0). So each closes the editor without error or any host traffic.
    for (const auto* text : { "-18.0", "-18", "-18.04", " -18.0 " })
    {
        enter (text);
        EXPECT_FALSE (box->isEditing()) << text;
        EXPECT_FALSE (box->isErrorShown()) << text;
    }

    EXPECT_TRUE (host.events.empty());
}

TEST_F (EntryFixture, FocusLossCommitsValidTextAndDropsInvalidText)
{
    click (uitest::leftButton);
    type ("-33");
    // Losing focus commits a valid entry as one gesture.
    elsewhere.grabKeyboardFocus();
    ASSERT_TRUE (uitest::pumpUntil ([&] { return !box->isEditing(); }));
    EXPECT_EQ (host.describe ("threshold"), "begin -33.0 end");

    host.clear();
    click (uitest::leftButton);
    // "loud" cannot be read; on focus loss it is dropped without marking an error, and the value
    // stays at the -33 from the first half.
    type ("loud");
    elsewhere.grabKeyboardFocus();
    ASSERT_TRUE (uitest::pumpUntil ([&] { return !box->isEditing(); }));
    EXPECT_FALSE (box->isErrorShown());
    EXPECT_TRUE (host.events.empty());
    EXPECT_FLOAT_EQ (box->getCurrentValue(), -33.0f);
}

TEST_F (EntryFixture, ResetClickIsOneGestureToTheParametersDefault)
{
    // Moves off the default before host.clear so only the reset's own traffic is checked.
    uitest::setPlain (processor, "threshold", -40.0f);
    FeelSpec spec;
    spec.defaultValue = -5.0; // the box resets to the parameter's own default, not the feel's
    box->setFeel (spec);
    host.clear();

    // The reset click sends the parameter's default of -18 as one gesture and does not open the
    // editor.
    click (uitest::leftWith (norra6::ui::hostModifiers().resetClick));
    EXPECT_EQ (host.describe ("threshold"), "begin -18.0 end");
    EXPECT_FALSE (box->isEditing());

    // At the default already: nothing to send.
    click (uitest::leftWith (norra6::ui::hostModifiers().resetClick));
    // A second reset at the default sends nothing, so the description is unchanged.
    EXPECT_EQ (host.describe ("threshold"), "begin -18.0 end");
}

TEST_F (EntryFixture, CanEditRefusesEveryInteraction)
{
    uitest::setPlain (processor, "threshold", -40.0f);
    host.clear();
    // With canEdit refusing, click, reset click, wheel and arrow key must all leave the host
    // untouched.
    box->canEdit = [] { return false; };

    click (uitest::leftButton);
    click (uitest::leftWith (norra6::ui::hostModifiers().resetClick));
    wheel (0.1f);
    // keyPressed still returns true, so the arrow is consumed rather than passed on.
    EXPECT_TRUE (box->keyPressed (juce::KeyPress (juce::KeyPress::upKey)))
        << "the arrow is taken even when refused";

    EXPECT_FALSE (box->isEditing());
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EntryFixture, WheelBurstIsOneGestureEndingAfterTheQuietTime)
{
    int starts = 0;
    box->onGestureStart = [&] { ++starts; };

    // Each +0.1 notch moves 3 dB: -18 rises to -15, -12, -9, -6, -3 and 0, all inside one begin.
    for (int i = 0; i < 6; ++i)
        wheel (0.1f);

    EXPECT_EQ (host.describe ("threshold"), "begin -15.0 -12.0 -9.0 -6.0 -3.0 0.0");
    EXPECT_GE (starts, 1);

    // 399 ms after the last notch the gesture is still open; one more millisecond reaches the 400
    // ms quiet time and ends it.
    clock.now += 399.0;
    uitest::pump (200);
    EXPECT_EQ (host.count (HostRecorder::Kind::end), 0);

    clock.now += 1.0;
    ASSERT_TRUE (uitest::pumpUntil ([&] { return host.count (HostRecorder::Kind::end) == 1; }));
    EXPECT_EQ (host.describe ("threshold"), "begin -15.0 -12.0 -9.0 -6.0 -3.0 0.0 end");
}

TEST_F (EntryFixture, LeavingTheBoxEndsTheWheelGestureAtOnce)
{
    wheel (-0.1f);
    wheel (-0.1f);
    // Exiting the box closes the wheel gesture at once, without waiting for the quiet time; the
    // two -0.1 notches give -21 and -24.
    box->mouseExit (uitest::mouse (*box, { 500, 500 }, {}));
    EXPECT_EQ (host.describe ("threshold"), "begin -21.0 -24.0 end");
}

TEST_F (EntryFixture, WheelIsIgnoredWhileEditingOrWithAButtonHeld)
{
    click (uitest::leftButton);
    // While the editor is open, the wheel changes nothing.
    wheel (0.1f);
    pressEditorKey (juce::KeyPress::escapeKey);

    // With the left button held, a wheel notch is ignored as well.
    box->mouseWheelMove (uitest::mouse (*box, { 20, 20 }, uitest::leftButton, uitest::at (wheelTime += 30.0)),
                         uitest::notch (0.1f));
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EntryFixture, ArrowKeysStepWithinOneGesture)
{
    // A linear grid with a coarse step of 1 and a fine step of 0.1.
    FeelSpec spec;
    spec.grid = FeelSpec::Grid::linear;
    spec.coarseStep = 1.0;
    spec.fineStep = 0.1;
    box->setFeel (spec);

    // Up adds the coarse step: -18 becomes -17. Shift with Left subtracts the fine step, giving
    // -17.1.
    EXPECT_TRUE (box->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (
        box->keyPressed (juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0)));
    // Alt with an arrow is not handled, returns false and sends nothing.
    EXPECT_FALSE (
        box->keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::altModifier, 0)));
    // Ends the arrow gesture so the recorder shows exactly one begin and end around both steps.
    box->closeGestureAndRepaint();

    EXPECT_EQ (host.describe ("threshold"), "begin -17.0 -17.1 end");
}

TEST_F (EntryFixture, DisablingDropsTheEditAndEndsTheGesture)
{
    // With the default feel, Down moves 3 dB, to -21. Disabling then ends that open gesture.
    box->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    box->setEnabled (false);
    EXPECT_EQ (host.describe ("threshold"), "begin -21.0 end");

    box->setEnabled (true);
    click (uitest::leftButton);
    type ("-3");
    // Disabling mid-edit closes the editor and drops "-3" without committing it, even after the
    // loop is pumped.
    box->setEnabled (false);
    EXPECT_FALSE (box->isEditing());
    EXPECT_FALSE (editor().isVisible());
    uitest::pump (50);
    EXPECT_EQ (host.describe ("threshold"), "begin -21.0 end");
}

TEST_F (EntryFixture, DestructionEndsTheOpenGestureOnce)
{
    wheel (0.1f);
    box.reset();
    // Once the box is gone, moving past the quiet time and pumping must add nothing to what the
    // recorder already holds.
    clock.now += 1000.0;
    uitest::pump (200);
    EXPECT_EQ (host.describe ("threshold"), "begin -15.0 end");
}

TEST_F (EntryFixture, HostChangesUpdateTheShownValue)
{
    // A change made on the processor side shows in the box at once.
    uitest::setPlain (processor, "threshold", -7.5f);
    EXPECT_FLOAT_EQ (box->getCurrentValue(), -7.5f);
}

TEST_F (EntryFixture, LayoutFollowsScaleCaptionAndError)
{
    box->setBounds (10, 10, 200, 80);
    box->setScale (1.5f);
    // At scale 1.5 in a 200 by 80 box, the editor starts at x 8 and y 5 plus a 23-pixel caption.
    // It is 185 wide and 80 - 9 - 23 = 48 high.
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (8, 5 + 23, 200 - 15, 80 - 9 - 23));

    box->setShowCaption (false);
    // Without the caption the editor moves up to y 5 and takes the full 80 - 9 = 71 height.
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (8, 5, 185, 71));

    enter ("9");
    ASSERT_TRUE (box->isErrorShown());
    // A shown error takes 24 pixels off the editor's width for the mark, and clearing it gives
    // them back.
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (8, 5, 185 - 24, 71)) << "room for the mark";

    box->clearError();
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (8, 5, 185, 71));
}

TEST_F (EntryFixture, OutlineShowsErrorFocusAndRest)
{
    // The outline runs through the left edge; mid-height it covers pixel column 0.
    const auto outlineAtLeftEdge = [&]
    {
        // Renders the box off screen at scale 1 and samples the left edge halfway down.
        const auto image = box->createComponentSnapshot (box->getLocalBounds(), false, 1.0f);
        return image.getPixelAt (0, box->getHeight() / 2);
    };

    // A colour counts as matching within 3 per channel and with alpha of at least 0xf0, which
    // allows for antialiasing.
    const auto close = [] (juce::Colour c, juce::uint32 argb)
    {
        const juce::Colour e (argb);
        return std::abs (c.getRed() - e.getRed()) <= 3 && std::abs (c.getGreen() - e.getGreen()) <= 3 &&
               std::abs (c.getBlue() - e.getBlue()) <= 3 && c.getAlpha() >= 0xf0;
    };

    const auto rest = outlineAtLeftEdge();
    EXPECT_LT (rest.getRed(), 0x60) << "a faint grey outline over the dark field at rest";

    click (uitest::leftButton);
    EXPECT_TRUE (close (outlineAtLeftEdge(), 0xffff684e)) << "accent outline while focused";

    editor().setText ("99", true);
    // Committing "99" is refused, which switches the outline to the error colour.
    box->commitEdit();
    EXPECT_TRUE (close (outlineAtLeftEdge(), 0xffff8677)) << "error outline";

    pressEditorKey (juce::KeyPress::escapeKey);
    // Escape clears the error, and moving focus away removes the focus outline, leaving the rest
    // look.
    elsewhere.grabKeyboardFocus();
    uitest::pump (20);
    EXPECT_LT (outlineAtLeftEdge().getRed(), 0x60) << "back to rest";
}
