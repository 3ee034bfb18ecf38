/*
 * Tests the keyboard-shortcut overlay. ShortcutSheet::show fills a holder with a sheet parented to
 * the editor. The sheet sizes a centred card from the editor's size and the set's rows, and a
 * viewport inside the card scrolls the row list. The fixture keeps one holder, so calling open
 * again drives show's refresh path rather than building a new sheet. Layout numbers are checked
 * against the static contentHeightFor, and closing is driven through mouseDown and keyPressed
 * while onClose is observed.
 */
#include "norra6/glass/Palette.h"
#include "norra6/ui/ShortcutSheet.h"
#include "tests/support/ComponentEvents.h"

#include <gtest/gtest.h>

using norra6::ui::ShortcutSet;
using norra6::ui::ShortcutSheet;

namespace
{
// Builds a set in which each named section holds count rows with the same key text. section is
// assigned before that section's rows are added, so each row takes the section that was current
// when it was added.
ShortcutSet rowsIn (std::initializer_list<std::pair<const char*, int>> sections,
                    const juce::String& keys = "R")
{
    ShortcutSet set;

    for (const auto& [name, count] : sections)
    {
        set.section = name;

        for (int i = 0; i < count; ++i)
            set.add ({}, keys, "Row " + juce::String (i), {});
    }

    return set;
}

class Sheet : public ::testing::Test
{
protected:
    // The editor is resized before show, so the sheet's first layout already sees the new size.
    // holder stays owned by the fixture, so a second call hands show the sheet it made before.
    ShortcutSheet& open (const ShortcutSet& set, int w = 800, int h = 600)
    {
        editor.setSize (w, h);
        ShortcutSheet::show (editor, holder, set);
        return *holder;
    }

    juce::Component editor;
    std::unique_ptr<ShortcutSheet> holder;
};
} // namespace

TEST_F (Sheet, CoversTheEditorWithTheRowsOfTheSet)
{
    auto& sheet = open (rowsIn ({ { "CONTROLS", 3 } }));
    EXPECT_EQ (sheet.getParentComponent(), &editor);
    EXPECT_EQ (sheet.getBounds(), editor.getLocalBounds());
    EXPECT_TRUE (sheet.isVisible());
    EXPECT_EQ (sheet.getList().rows.size(), 3u);
    EXPECT_EQ (sheet.getTitle(), "Keyboard shortcuts");
    EXPECT_TRUE (sheet.getWantsKeyboardFocus());
    EXPECT_EQ (sheet.getTooltip(),
               juce::String (juce::CharPointer_UTF8 (
                   "KEYBOARD SHORTCUTS \xe2\x80\x94 gesture and key guide; Esc or click outside closes")));

    // Showing again refreshes: the same sheet, the new rows.
    auto* first = &sheet;
    // A second show returns the same address: the 5-row set replaced the 3 rows in place.
    EXPECT_EQ (&open (rowsIn ({ { "CONTROLS", 5 } })), first);
    EXPECT_EQ (first->getList().rows.size(), 5u);
    // Card height is content plus 76: the 24-pixel heading and 5 rows of 25 give 149, and 149 + 76
    // is 225.
    EXPECT_EQ (first->getPanel().getHeight(), 24 + 5 * 25 + 76);
}

TEST_F (Sheet, ContentHeightCountsRowsHeadingsAndTheGapsAboveLaterHeadings)
{
    // A heading costs 24 and a row 25, and each heading after the first adds a 10-pixel gap, hence
    // 34 for B. An empty section name adds no heading.
    EXPECT_EQ (ShortcutSheet::contentHeightFor (rowsIn ({}).rows), 0);
    EXPECT_EQ (ShortcutSheet::contentHeightFor (rowsIn ({ { "A", 2 } }).rows), 24 + 50);
    EXPECT_EQ (ShortcutSheet::contentHeightFor (rowsIn ({ { "A", 2 }, { "B", 1 } }).rows), 24 + 50 + 34 + 25);
    EXPECT_EQ (ShortcutSheet::contentHeightFor (rowsIn ({ { "", 2 } }).rows), 50) << "no section, no heading";
}

TEST_F (Sheet, AnEmptySetGivesTheSmallestCardAndAnEmptyList)
{
    auto& sheet = open (ShortcutSet{});
    // With content height 0 the card would be 76 high, but the viewport keeps a minimum height of
    // 25, which gives 97. The list still has 4 pixels of its own.
    EXPECT_EQ (sheet.getPanel(), juce::Rectangle<int> (90, 251, 620, 97)); // (800 - 620) / 2, (600 - 97) / 2
    EXPECT_EQ (sheet.getList().getHeight(), 4);
    // The viewport sits 22 in from the card's sides and 40 below its top: 90 + 22 = 112, 251 + 40
    // = 291, 620 - 44 = 576.
    EXPECT_EQ (sheet.getViewport().getBounds(), juce::Rectangle<int> (112, 291, 576, 25));
    // The list is narrower than the viewport by the 8-pixel scroll bar plus 2 more.
    EXPECT_EQ (sheet.getList().getWidth(), 576 - 8 - 2);
}

TEST_F (Sheet, CardWidthFollowsTheEditorBetweenItsLimits)
{
    struct Case
    {
        int editorWidth;
        int cardX;
        int cardWidth;
    };

    // The card is the editor width less 60, held between 280 and 620, then centred. Below 340 the
    // minimum wins and x goes negative. For 201, (201 - 280) / 2 = -39.5, which truncates to -39
    // rather than -40.
    for (const auto& c :
         { Case{ 900, 140, 620 }, Case{ 680, 30, 620 }, Case{ 500, 30, 440 }, Case{ 340, 30, 280 },
           Case{ 300, 10, 280 }, Case{ 200, -40, 280 }, Case{ 201, -39, 280 } })
    {
        auto& sheet = open (rowsIn ({ { "A", 1 } }), c.editorWidth, 600);
        EXPECT_EQ (sheet.getPanel().getX(), c.cardX) << c.editorWidth;
        EXPECT_EQ (sheet.getPanel().getWidth(), c.cardWidth) << c.editorWidth;
    }
}

TEST_F (Sheet, LongListsAreCappedAtFourFifthsOfTheEditorAndScroll)
{
    // A height of 601 makes the cap fractional: 0.8 x 601 = 480.8 becomes 480, and (601 - 480) / 2
    // = 60.5 becomes 60.
    auto& sheet = open (rowsIn ({ { "A", 40 } }), 800, 601);
    EXPECT_EQ (sheet.getPanel().getHeight(), 480); // trunc (0.8 x 601)
    EXPECT_EQ (sheet.getPanel().getY(), 60);
    // The list keeps its full height of 1028. Only the viewport is capped, at 480 - 72 = 408, so
    // it scrolls vertically.
    EXPECT_EQ (sheet.getList().getHeight(), 24 + 40 * 25 + 4);
    EXPECT_EQ (sheet.getViewport().getHeight(), 480 - 72);

    auto& viewport = sheet.getViewport();
    EXPECT_TRUE (viewport.isVerticalScrollBarShown());
    EXPECT_FALSE (viewport.isHorizontalScrollBarShown());
    EXPECT_TRUE (viewport.getVerticalScrollBar().isVisible());
    EXPECT_EQ (viewport.getScrollBarThickness(), 8);
    EXPECT_EQ (viewport.getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId),
               norra6::glass::textFaint);
}

TEST_F (Sheet, KeyColumnFitsTheWidestLabelWithinItsLimits)
{
    // A short label is widened to the 110 minimum, and a very long one is held at 240.
    EXPECT_EQ (open (rowsIn ({ { "A", 1 } }, "R")).getList().keyColumn, 110);
    EXPECT_EQ (open (rowsIn ({ { "A", 1 } }, "CMD SHIFT ALT CTRL TAB ENTER SPACE DELETE LEFT RIGHT"))
                   .getList()
                   .keyColumn,
               240);

    // A cap is its text plus 12, a word its text; each token then 4 more.
    const auto& cap = ShortcutSheet::keyCapFont();
    const auto& word = ShortcutSheet::wordFont();
    // Tokens are split at spaces. SHIFT is a cap and also carries the extra 4 before the next
    // token, + and drag are words, and the sum is rounded up.
    const auto expected =
        (cap.getStringWidthFloat ("SHIFT") + 12.0f + 4.0f) + (cap.getStringWidthFloat ("ALT") + 16.0f) +
        (word.getStringWidthFloat ("+") + 4.0f) + (word.getStringWidthFloat ("drag") + 4.0f) +
        (cap.getStringWidthFloat ("CMD") + 16.0f) + (cap.getStringWidthFloat ("UP") + 16.0f);
    ASSERT_GT (expected, 110.0f);
    ASSERT_LT (expected, 240.0f);
    EXPECT_EQ (open (rowsIn ({ { "A", 1 } }, "SHIFT ALT + drag CMD UP")).getList().keyColumn,
               (int) std::ceil (expected));
}

TEST_F (Sheet, TokensWithLowerCaseLettersOrAPlusAreWords)
{
    // A token is a word when it holds a lower-case letter or is a plus, and the empty token also
    // counts as a word. Digits, punctuation and a lone hyphen stay caps.
    for (const auto* word : { "+", "drag", "", "Drag", "double-click" })
        EXPECT_TRUE (ShortcutSheet::isWordToken (word)) << word;

    for (const auto* cap : { "CMD", "1", "?", "UP", "SHIFT", "-" })
        EXPECT_FALSE (ShortcutSheet::isWordToken (cap)) << cap;
}

TEST_F (Sheet, ClicksOutsideTheCardCloseAndClicksOnItDoNot)
{
    auto& sheet = open (rowsIn ({ { "A", 3 } }));
    int closed = 0;
    sheet.onClose = [&]
    {
        EXPECT_FALSE (holder->isVisible()) << "hidden before onClose runs";
        ++closed;
    };

    const auto card = sheet.getPanel().toFloat();
    // Three pixels inside the card's top-left corner lands on the card. Three pixels outside it
    // lands on the dimmed surround and closes the sheet.
    sheet.mouseDown (testsupport::mouseEventAt (sheet, card.getTopLeft() + juce::Point<float> (3.0f, 3.0f)));
    EXPECT_TRUE (sheet.isVisible());
    EXPECT_EQ (closed, 0);

    sheet.mouseDown (testsupport::mouseEventAt (sheet, card.getTopLeft() - juce::Point<float> (3.0f, 3.0f)));
    EXPECT_FALSE (sheet.isVisible());
    EXPECT_EQ (closed, 1);
}

TEST_F (Sheet, EscapeWithoutModifiersClosesOtherKeysTravelOn)
{
    struct Case
    {
        juce::KeyPress key;
        bool handled;
    };

    // Only an unmodified Escape is consumed and hides the sheet. With Shift or Command held, or
    // for any other key, keyPressed returns false and the key passes on.
    for (const auto& c :
         { Case{ juce::KeyPress (juce::KeyPress::escapeKey), true },
           Case{ juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), false },
           Case{ juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::commandModifier, 0), false },
           Case{ juce::KeyPress ('a'), false } })
    {
        // Each case shows the sheet afresh, because a handled case leaves it hidden.
        auto& sheet = open (rowsIn ({ { "A", 1 } }));
        EXPECT_EQ (sheet.keyPressed (c.key), c.handled) << c.key.getTextDescription();
        EXPECT_EQ (sheet.isVisible(), !c.handled) << c.key.getTextDescription();
    }
}

TEST_F (Sheet, FollowsItsEditorsSize)
{
    auto& sheet = open (rowsIn ({ { "A", 2 } }));
    // Resizing the editor after show lays the sheet out again: 500 - 60 gives a 440 card.
    editor.setSize (500, 400);
    EXPECT_EQ (sheet.getBounds(), juce::Rectangle<int> (0, 0, 500, 400));
    EXPECT_EQ (sheet.getPanel().getWidth(), 440);
}

TEST_F (Sheet, DimsTheEditorAroundAGlassCard)
{
    auto& sheet = open (rowsIn ({ { "CONTROLS", 2 } }, "SHIFT + drag"), 600, 400);
    const auto image = testsupport::render (sheet);

    // A pixel well outside the card shows the black dimming layer at alpha 0x8c.
    const auto surround = image.getPixelAt (5, 5);
    EXPECT_EQ (surround.getAlpha(), 0x8c);
    EXPECT_EQ (surround.getRed(), 0);

    const auto card = sheet.getPanel();
    const auto inside = image.getPixelAt (card.getRight() - 12, card.getCentreY());
    EXPECT_GE (inside.getAlpha(), 0xfb) << "the nearly opaque card";
    EXPECT_GT (inside.getBrightness(), 0.02f);
    EXPECT_LT (inside.getBrightness(), 0.15f);

    // The first key cap sits at the top-left of the list, under the heading.
    const auto list = sheet.getViewport().getBounds().getTopLeft();
    // Moving 24 down skips the heading, and 12 more lands mid-row. Together with 3 in from the
    // left edge, this hits the fill of the first key cap.
    const auto capFill = image.getPixelAt (list.x + 3, list.y + 24 + 12);
    EXPECT_EQ (capFill.getRed(), norra6::glass::chip.getRed());
}
