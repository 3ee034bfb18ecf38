/*
 * Tests ShortcutSet: labelFor turns a key press into upper-case label text, and matches compares a
 * stored row's key press with an incoming one. perform runs the first matching row that has an
 * action. Label checks use commandWord, because where the command modifier equals control it is
 * labelled "CTRL".
 */
#include "norra6/ui/ShortcutSet.h"

#include <gtest/gtest.h>

using norra6::ui::ShortcutSet;

namespace
{
// Short names for the modifier flags used in the key presses below.
const auto cmd = juce::ModifierKeys::commandModifier;
const auto ctrl = juce::ModifierKeys::ctrlModifier;
const auto shift = juce::ModifierKeys::shiftModifier;
const auto alt = juce::ModifierKeys::altModifier;

// The word for the command modifier: its own key on macOS, control elsewhere.
const juce::String commandWord =
    juce::ModifierKeys::commandModifier == juce::ModifierKeys::ctrlModifier ? "CTRL" : "CMD";
} // namespace

TEST (ShortcutLabels, CommandShiftAndALetterGiveThreeTokens)
{
    // Split on spaces, the label must give the command word, "SHIFT" and "Z".
    const auto label = ShortcutSet::labelFor (juce::KeyPress ('z', cmd | shift, 0));
    EXPECT_EQ (juce::StringArray::fromTokens (label, " ", {}), juce::StringArray (commandWord, "SHIFT", "Z"));
}

TEST (ShortcutLabels, ModifiersInFixedOrderThenTheKeyWord)
{
    struct Case
    {
        juce::KeyPress press;
        juce::String label;
    };

    for (const auto& c : {
             // Modifiers come in the order CTRL, ALT, SHIFT, followed by the key's word. A given
             // text character replaces the key's character, so shifted '/' shows "?". Backspace,
             // code 127 and delete all show "DELETE".
             Case{ juce::KeyPress ('z', ctrl | alt | shift, 0), "CTRL ALT SHIFT Z" },
             Case{ juce::KeyPress ('a', alt, 'a'), "ALT A" },
             Case{ juce::KeyPress ('1'), "1" },
             Case{ juce::KeyPress ('/', shift, '?'), "SHIFT ?" },
             Case{ juce::KeyPress (juce::KeyPress::tabKey), "TAB" },
             Case{ juce::KeyPress (juce::KeyPress::returnKey), "ENTER" },
             Case{ juce::KeyPress (juce::KeyPress::escapeKey), "ESC" },
             Case{ juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '), "SPACE" },
             Case{ juce::KeyPress (juce::KeyPress::backspaceKey), "DELETE" },
             Case{ juce::KeyPress (127), "DELETE" },
             Case{ juce::KeyPress (juce::KeyPress::deleteKey), "DELETE" },
             Case{ juce::KeyPress (juce::KeyPress::upKey), "UP" },
             Case{ juce::KeyPress (juce::KeyPress::downKey, shift, 0), "SHIFT DOWN" },
             Case{ juce::KeyPress (juce::KeyPress::leftKey), "LEFT" },
             Case{ juce::KeyPress (juce::KeyPress::rightKey), "RIGHT" },
             Case{ juce::KeyPress (juce::KeyPress::F5Key), "F5" },
         })
        EXPECT_EQ (ShortcutSet::labelFor (c.press), c.label) << c.press.getTextDescription();
}

TEST (ShortcutMatching, SameModifiersSameKeyAnyCase)
{
    struct Case
    {
        const char* what;
        juce::KeyPress row;
        juce::KeyPress incoming;
        bool matches;
    };

    for (const auto& c : {
             // Modifiers must match exactly and letter case is ignored. A text character of 0 on
             // either side is skipped, but two different non-zero characters fail.
             Case{ "identical", juce::KeyPress ('z', cmd, 0), juce::KeyPress ('z', cmd, 0), true },
             Case{ "letter case of the code is ignored", juce::KeyPress ('z', cmd, 0),
                   juce::KeyPress ('Z', cmd, 0), true },
             Case{ "an extra modifier does not match", juce::KeyPress ('z', cmd, 0),
                   juce::KeyPress ('z', cmd | shift, 0), false },
             Case{ "a missing modifier does not match", juce::KeyPress ('z', cmd | shift, 0),
                   juce::KeyPress ('z', cmd, 0), false },
             Case{ "a text character of 0 on either side is not compared", juce::KeyPress ('?', shift, 0),
                   juce::KeyPress ('?', shift, '?'), true },
             Case{ "two different text characters do not match", juce::KeyPress ('1', {}, '1'),
                   juce::KeyPress ('1', {}, '!'), false },
             Case{ "different keys do not match", juce::KeyPress ('a'), juce::KeyPress ('b'), false },
             Case{ "extended key codes compare exactly", juce::KeyPress (juce::KeyPress::upKey),
                   juce::KeyPress (juce::KeyPress::upKey), true },
             Case{ "up is not down", juce::KeyPress (juce::KeyPress::upKey),
                   juce::KeyPress (juce::KeyPress::downKey), false },
         })
        EXPECT_EQ (ShortcutSet::matches (c.row, c.incoming), c.matches) << c.what;
}

TEST (ShortcutMatching, FirstRowWithAnActionRunsAndOthersAreSkipped)
{
    std::vector<juce::String> ran;
    ShortcutSet set;

    set.section = "CONTROLS";
    // A row with no key press, only label text, used for mouse hints; it cannot match.
    set.add ({}, "SHIFT + drag", "Fine adjustment", {});
    set.add (juce::KeyPress ('r'), "Display only", {});
    // The first 'r' row has no action, so this row runs. The later 'r' row in VIEW never runs
    // because perform stops at the first row with an action.
    set.add (juce::KeyPress ('r'), "Reset", [&] { ran.push_back ("reset"); });
    set.section = "VIEW";
    set.add (juce::KeyPress ('r'), "Second reset", [&] { ran.push_back ("second"); });
    // A row may hold several key presses and match any of them; here 'f' runs it.
    set.add (juce::Array<juce::KeyPress>{ juce::KeyPress ('1'), juce::KeyPress ('f') }, "1", "FET",
             [&] { ran.push_back ("fet"); });

    EXPECT_TRUE (set.perform (juce::KeyPress ('R')));
    EXPECT_TRUE (set.perform (juce::KeyPress ('f')));
    // Shift with r does not match a bare 'r' row, and nothing matches 'x', so both return false.
    EXPECT_FALSE (set.perform (juce::KeyPress ('r', shift, 0)));
    EXPECT_FALSE (set.perform (juce::KeyPress ('x')));
    EXPECT_EQ (ran, (std::vector<juce::String>{ "reset", "fet" }));

    ASSERT_EQ (set.rows.size(), 5u);
    // Each row keeps the section that was current when it was added.
    EXPECT_EQ (set.rows[0].section, "CONTROLS");
    EXPECT_EQ (set.rows[3].section, "VIEW");
    // A row's keys text comes from labelFor when no text is given, such as "R", and is the given
    // text otherwise.
    EXPECT_EQ (set.rows[2].keys, "R");
    EXPECT_EQ (set.rows[0].keys, "SHIFT + drag");
}
