/*
 * Checks which modifier keys mean fine drag and reset click for the host in use, and how clicks
 * are classified against them. With the host flag set, the two roles move to command and alt;
 * otherwise shift drags finely and command clicks reset.
 */
#include "norra6/ui/HostModifiers.h"

#include <gtest/gtest.h>

using juce::ModifierKeys;
using norra6::ui::hostModifiersFor;

TEST (HostModifiers, ProToolsSwapsFineDragAndResetClick)
{
    const auto proTools = hostModifiersFor (true);
    EXPECT_EQ (proTools.fineDrag, ModifierKeys::commandModifier);
    EXPECT_EQ (proTools.resetClick, ModifierKeys::altModifier);

    const auto others = hostModifiersFor (false);
    EXPECT_EQ (others.fineDrag, ModifierKeys::shiftModifier);
    EXPECT_EQ (others.resetClick, ModifierKeys::commandModifier);

    // This test program is no Pro Tools.
    EXPECT_EQ (norra6::ui::hostModifiers().fineDrag, others.fineDrag);
    EXPECT_EQ (norra6::ui::hostModifiers().resetClick, others.resetClick);
}

TEST (HostModifiers, ResetClickNeedsExactlyTheResetModifier)
{
    // Left clicks under this program's default mapping: a reset needs command alone, so adding
    // shift or alt cancels it. Shift marks a fine drag even alongside command.
    const auto left = ModifierKeys::leftButtonModifier;
    const struct
    {
        const char* name;
        int flags;
        bool reset;
        bool fine;
    } cases[] = {
        { "plain click", left, false, false },
        { "command click", left | ModifierKeys::commandModifier, true, false },
        { "command and shift", left | ModifierKeys::commandModifier | ModifierKeys::shiftModifier, false,
          true },
        { "command and alt", left | ModifierKeys::commandModifier | ModifierKeys::altModifier, false, false },
        { "alt click", left | ModifierKeys::altModifier, false, false },
        { "shift click", left | ModifierKeys::shiftModifier, false, true },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (norra6::ui::isResetClick (ModifierKeys (c.flags)), c.reset) << c.name;
        EXPECT_EQ (norra6::ui::isFineDrag (ModifierKeys (c.flags)), c.fine) << c.name;
    }
}

TEST (HostModifiers, PlainLeftPressRefusesOtherButtons)
{
    // A left press still counts as plain with shift held. A right button, alone or with the left,
    // or no button at all, does not.
    EXPECT_TRUE (norra6::ui::isPlainLeftPress (ModifierKeys (ModifierKeys::leftButtonModifier)));
    EXPECT_TRUE (norra6::ui::isPlainLeftPress (
        ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier)));
    EXPECT_FALSE (norra6::ui::isPlainLeftPress (ModifierKeys (ModifierKeys::rightButtonModifier)));
    EXPECT_FALSE (norra6::ui::isPlainLeftPress (
        ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::rightButtonModifier)));
    EXPECT_FALSE (norra6::ui::isPlainLeftPress (ModifierKeys()));
}
