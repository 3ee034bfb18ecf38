/*
 * Drives a morskin::WordRow bound to one float parameter of a minimal processor and checks what a
 * host would observe. It covers how the parameter value maps to the lit word, how clicks, wheel
 * moves and arrow keys change that word with at most one gesture, how a stacked row lays out its
 * cells and draws the lit word's caption, and how hover and keyboard focus show. Each fixture test
 * owns a ParameterHost whose listener counts parameter changes and gesture starts. pick sets a
 * starting word and then clears those counts, so the counts afterwards hold only the action under
 * test.
 */
#include "norra6/glass/BrandFont.h"
#include "skin/WordRow.h"
#include "tests/support/BareXServer.h"
#include "tests/support/ComponentEvents.h"

#include <gtest/gtest.h>

namespace
{
/*  A processor with one continuous parameter (so that values between the
    indices can be set) and a listener that counts what a host would see.
*/
class ParameterHost : public juce::AudioProcessor, private juce::AudioProcessorListener
{
public:
    ParameterHost()
    {
        // The range −2 to 5 reaches below index 0 and past the last index of every row used here,
        // so clamping at both ends can be tested.
        auto param = std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID{ "pick", 1 }, "Pick", juce::NormalisableRange<float> (-2.0f, 5.0f), 0.0f);
        parameter = param.get();
        addParameter (param.release());
        // Listening to its own processor routes every setValueNotifyingHost call into the
        // counters. The destructor removes the listener.
        addListener (this);
    }

    ~ParameterHost() override { removeListener (this); }

    // Converts a plain value to 0..1 first. With the range −2 to 5, a plain 2 becomes 4 / 7 ≈
    // 0.571.
    void set (float plain) { parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain)); }

    // Points into the parameter the processor owns after addParameter, so it stays valid for the
    // host's lifetime.
    juce::AudioParameterFloat* parameter = nullptr;
    int changes = 0;
    int gestures = 0;

    const juce::String getName() const override { return "host"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*,
                                const juce::AudioProcessorListener::ChangeDetails&) override
    {
    }
    // Only gesture starts are counted, so one click or key step shows as 1 however many values it
    // sets.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
};

const juce::StringArray modes{ "FET", "OPTO", "TUBE", "CLEAN" };
const juce::StringArray ratios{ "4", "8", "12", "20", "ALL" };
// One caption per entry of ratios, in the same order. A stacked row shows the caption of the lit
// word.
const juce::StringArray ratioCaptions{ "4:1", "8:1", "12:1", "20:1", "ALL" };

class WordRowTest : public ::testing::Test
{
protected:
    // A line of four words 400 wide: cells of 100.
    std::unique_ptr<morskin::WordRow> line()
    {
        auto row = std::make_unique<morskin::WordRow> (*host.parameter, modes, "CHARACTER", false,
                                                       juce::StringArray());
        row->setBounds (0, 0, 400, 30);
        return row;
    }

    void pick (morskin::WordRow& row, int index)
    {
        host.set ((float) index);
        ASSERT_EQ (row.getIndex(), index);
        // Cleared after the set, so the set's own notification does not count toward the action
        // under test.
        host.changes = 0;
        host.gestures = 0;
    }

    ParameterHost host;
};
} // namespace

TEST_F (WordRowTest, ParameterValueRoundsToTheNearestWordWithinTheRow)
{
    // Three words, so indices run from 0 to 2.
    morskin::WordRow row (*host.parameter, juce::StringArray{ "A", "B", "C" }, "T", false, {});

    struct Case
    {
        float value;
        int index;
    };

    // 2.6 would round to 3 but clamps to 2. −1 clamps to 0, 1.5 rounds up to 2, and 5.0, the
    // range's top, clamps to 2.
    for (const auto& c : { Case{ 2.6f, 2 }, Case{ -1.0f, 0 }, Case{ 1.4f, 1 }, Case{ 1.5f, 2 },
                           Case{ 0.49f, 0 }, Case{ 5.0f, 2 } })
    {
        host.set (c.value);
        EXPECT_EQ (row.getIndex(), c.index) << c.value;
    }
}

TEST_F (WordRowTest, ClickPicksAWordAsOneGestureAndTheLitWordSendsNothing)
{
    auto row = line();
    pick (*row, 0);

    // x 250 lies in the third 100-wide cell, index 2.
    row->mouseDown (testsupport::mouseEventAt (*row, { 250.0f, 15.0f }));
    EXPECT_EQ (row->getIndex(), 2);
    EXPECT_EQ (host.gestures, 1);
    EXPECT_FLOAT_EQ (host.parameter->get(), 2.0f);

    host.changes = 0;
    host.gestures = 0;
    // x 210 is also in cell 2, which is now lit.
    row->mouseDown (testsupport::mouseEventAt (*row, { 210.0f, 15.0f }));
    EXPECT_EQ (host.changes, 0);
    EXPECT_EQ (host.gestures, 0);
}

TEST_F (WordRowTest, WheelStepsByNotchesAndAccumulatesTrackpadTravel)
{
    struct Event
    {
        float deltaY;
        bool smooth;
        float deltaX = 0.0f;
        bool reversed = false;
    };

    struct Case
    {
        const char* what;
        std::vector<Event> events;
        int from;
        int to;
    };

    const std::vector<Case> cases{
        { "a small notch up steps once to the previous word", { { 0.1f, false } }, 2, 1 },
        { "a full notch steps twice (1.0 / 0.42 rounds to 2)", { { 1.0f, false } }, 3, 1 },
        { "a notch down steps to the next word", { { -0.1f, false } }, 1, 2 },
        { "a reversed wheel steps the other way", { { 0.1f, false, 0.0f, true } }, 1, 2 },
        { "sideways travel counts, right as down", { { 0.0f, false, 0.3f } }, 1, 2 },
        { "trackpad 0.05 and 0.05 make one step", { { 0.05f, true }, { 0.05f, true } }, 2, 1 },
        { "trackpad 0.05 alone makes none", { { 0.05f, true } }, 2, 2 },
        { "a change of direction drops what was gathered", { { 0.05f, true }, { -0.05f, true } }, 2, 2 },
        { "steps stop at the first word", { { 1.0f, false } }, 1, 0 },
        { "a zero delta is ignored", { { 0.0f, false } }, 2, 2 },
    };

    for (const auto& c : cases)
    {
        // A fresh row per case keeps wheel travel gathered in one case from carrying into the
        // next.
        auto row = line();
        pick (*row, c.from);

        for (const auto& e : c.events)
            row->mouseWheelMove (testsupport::mouseEventAt (*row, { 50.0f, 15.0f }),
                                 testsupport::wheel (e.deltaY, e.smooth, e.deltaX, e.reversed));

        EXPECT_EQ (row->getIndex(), c.to) << c.what;
        // Even a notch that steps twice must begin no more than one gesture.
        EXPECT_LE (host.gestures, 1) << c.what;
    }
}

TEST_F (WordRowTest, APauseInTheTrackpadScrollDiscardsTheRemainder)
{
    auto row = line();
    pick (*row, 2);
    const auto at = testsupport::mouseEventAt (*row, { 50.0f, 15.0f });

    row->mouseWheelMove (at, testsupport::wheel (0.05f, true));
    // Sleeping 60 ms past the pause length makes the gap exceed it.
    juce::Thread::sleep ((int) morskin::WordRow::wheelPauseMs + 60);
    row->mouseWheelMove (at, testsupport::wheel (0.05f, true));
    // The first 0.05 was dropped at the pause, and the second alone is below a step.
    EXPECT_EQ (row->getIndex(), 2);

    row->mouseWheelMove (at, testsupport::wheel (0.02f, true)); // 0.05 kept + 0.02 > 0.06
    EXPECT_EQ (row->getIndex(), 1);
}

TEST_F (WordRowTest, ArrowKeysStepAndModifiedKeysPassOn)
{
    struct Case
    {
        juce::KeyPress key;
        int from;
        int to;
        bool consumed;
    };

    const auto shift = juce::ModifierKeys::shiftModifier;

    for (const auto& c :
         { Case{ juce::KeyPress (juce::KeyPress::upKey), 2, 1, true },
           Case{ juce::KeyPress (juce::KeyPress::leftKey), 2, 1, true },
           Case{ juce::KeyPress (juce::KeyPress::downKey), 2, 3, true },
           Case{ juce::KeyPress (juce::KeyPress::rightKey), 2, 3, true },
           Case{ juce::KeyPress (juce::KeyPress::downKey), 3, 3, true },
           Case{ juce::KeyPress (juce::KeyPress::upKey, shift, 0), 2, 2, false },
           Case{ juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::altModifier, 0), 2, 2, false },
           Case{ juce::KeyPress ('a'), 2, 2, false } })
    {
        auto row = line();
        pick (*row, c.from);
        EXPECT_EQ (row->keyPressed (c.key), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ (row->getIndex(), c.to) << c.key.getTextDescription();
        // Down at the last word, 3, is consumed but changes nothing and begins no gesture.
        // Modified arrows and plain letters return false and so pass on to other handlers.
        EXPECT_EQ (host.gestures, c.from == c.to ? 0 : 1) << c.key.getTextDescription();
    }
}

TEST_F (WordRowTest, StackedRowsFormACentredColumnBetweenTitleAndCaption)
{
    morskin::WordRow row (*host.parameter, ratios, "RATIO", true, ratioCaptions);
    row.setBounds (0, 0, 120, 200);
    EXPECT_EQ (row.getTitle(), "RATIO");
    // The description lists the words joined by a comma and a space.
    EXPECT_EQ (row.getDescription(), "4, 8, 12, 20, ALL");
    EXPECT_TRUE (row.getWantsKeyboardFocus());

    // Title band 22, caption band 30, 148 left: rows of 21 and 39 spare, split
    // above and below.
    for (int i = 0; i < ratios.size(); ++i)
        EXPECT_EQ (row.cellFor (i),
                   juce::Rectangle<float> (51.0f, 22.0f + 2.0f + 19.5f + 21.0f * (float) i, 26.0f, 21.0f))
            << i;

    // The hit area shares the cell's row but is 46 wide against the cell's 26, so a click near the
    // word still lands.
    EXPECT_EQ (row.hitAreaFor (1), juce::Rectangle<float> (41.0f, 64.5f, 46.0f, 21.0f));
    EXPECT_EQ (row.wordAt ({ 42.0f, 70.0f }), 1);
    EXPECT_EQ (row.wordAt ({ 40.0f, 70.0f }), -1);
    // y 30 lies above the first cell, which starts at 43.5.
    EXPECT_EQ (row.wordAt ({ 60.0f, 30.0f }), -1) << "the title band picks nothing";

    // Twice the scale: a cramped column shares the height equally.
    row.setScale (2.0f);
    row.setBounds (0, 0, 200, 200);
    // At scale 2 the bands double to 44 and 60 and the padding to 8, leaving 88, so each of the
    // five cells is 17.6 high and the first starts 4 below the title band.
    const auto inner = 200.0f - 44.0f - 60.0f - 8.0f;
    EXPECT_FLOAT_EQ (row.cellFor (0).getHeight(), inner / 5.0f);
    EXPECT_FLOAT_EQ (row.cellFor (0).getY(), 44.0f + 4.0f);
    EXPECT_FLOAT_EQ (row.cellFor (0).getX(), 100.0f - 18.0f);
}

TEST_F (WordRowTest, StackedRowShowsTheCaptionOfTheLitWord)
{
    morskin::WordRow row (*host.parameter, ratios, "RATIO", true, ratioCaptions);
    row.setBounds (0, 0, 120, 200);
    host.set (2.0f);

    // The bottom 24 pixels of the 200-high row, where the caption is drawn.
    const juce::Rectangle<int> strip{ 0, 176, 120, 24 };
    const auto image = testsupport::render (row).getClippedImage (strip).createCopy();

    // The same caption drawn on its own, where the row should put it.
    juce::Image expected (juce::Image::ARGB, 120, 24, true, juce::SoftwareImageType());
    {
        juce::Graphics g (expected);
        g.setColour (juce::Colour (0xffede6d6));
        g.setFont (norra6::brandFont (14.0f, false));
        g.drawText ("12:1", juce::Rectangle<float> (0.0f, 0.0f, 120.0f, 24.0f), juce::Justification::centred,
                    false);
    }

    int differing = 0, inked = 0;

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
        {
            // Needs an exact match, so any shift in position, colour or font fails.
            differing += image.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
            inked += expected.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        }

    // Keeps the test from passing when both images are blank.
    EXPECT_GT (inked, 20);
    EXPECT_EQ (differing, 0);
}

TEST_F (WordRowTest, HoverFollowsTheMouseAcrossHitAreas)
{
    auto row = line();
    // x 350 lies in the last cell, index 3.
    row->mouseMove (testsupport::mouseEventAt (*row, { 350.0f, 10.0f }));
    EXPECT_EQ (row->getHover(), 3);
    row->mouseExit (testsupport::mouseEventAt (*row, { 450.0f, 10.0f }));
    EXPECT_EQ (row->getHover(), -1);
}

TEST_F (WordRowTest, KeyboardFocusOutlinesTheLitWord)
{
    testsupport::ignoreXErrorsAsHostsDo();

    juce::Component window;
    window.setSize (400, 30);
    auto row = line();
    window.addAndMakeVisible (*row);
    // Keyboard focus needs a window on the desktop, so the row is placed in one.
    window.addToDesktop (0);
    window.setVisible (true);
    pick (*row, 1);

    const auto before = testsupport::render (*row);
    row->grabKeyboardFocus();

    // Without focus there is nothing to compare, so the test is skipped rather than failed.
    if (!row->hasKeyboardFocus (false))
        GTEST_SKIP() << "this X server gives no window the keyboard focus";

    const auto focused = testsupport::render (*row);

    // The outline runs round the lit word's cell (100 .. 200), inset by one.
    EXPECT_NE (focused.getPixelAt (150, 1), before.getPixelAt (150, 1));
    EXPECT_EQ (focused.getPixelAt (50, 1), before.getPixelAt (50, 1));
    EXPECT_EQ (focused.getPixelAt (250, 1), before.getPixelAt (250, 1));
}
