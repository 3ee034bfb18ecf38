#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norra6::ui
{
/** The two modifier keys whose meaning depends on the host: the one that makes a
    drag fine and the one that turns a click into a reset.
*/
struct HostModifiers
{
    juce::ModifierKeys::Flags fineDrag;
    juce::ModifierKeys::Flags resetClick;
};

/** The modifiers for a host: Pro Tools reserves Command-click for itself, so
    there Command makes a drag fine and Alt (Option) resets; every other host uses
    Shift and Command. Command is the Control key outside macOS.
*/
HostModifiers hostModifiersFor (bool hostIsProTools);

/** The modifiers of the host this process runs in, decided once from the
    framework's host detection.
*/
const HostModifiers& hostModifiers();

/** True when the held keyboard modifiers are exactly the host's reset-click
    modifier. On macOS Control is left out of the test (a Control-click is the
    secondary click there, refused before this); elsewhere Control is the
    Command key and takes part.
*/
bool isResetClick (juce::ModifierKeys mods);

/** True when the host's fine-drag modifier is held (other keys may be held too). */
bool isFineDrag (juce::ModifierKeys mods);

/** A press with the left button alone: no other button and not the secondary
    click (on macOS a Control-click is one).
*/
bool isPlainLeftPress (juce::ModifierKeys mods);
} // namespace norra6::ui
