#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace norra6::ui
{
/** The editor's one list of keyboard shortcuts and mouse gestures.

    The same rows drive the key handler (perform() runs the first row that
    matches a key press) and the shortcut sheet (every row shown as key caps
    and a description under its section). Rows without presses describe mouse
    gestures and are only shown.
*/
class ShortcutSet
{
public:
    struct Row
    {
        juce::String keys;                   ///< the label as shown, tokens separated by single spaces
        juce::String description;            ///< what the shortcut does
        juce::String section;                ///< the heading the row is filed under
        juce::Array<juce::KeyPress> presses; ///< what triggers `action`; empty for gesture rows
        std::function<void()> action;        ///< empty for display-only rows
    };

    /** The heading for rows added from now on; set it before each section. */
    juce::String section;

    std::vector<Row> rows;

    /** Adds a row for one key press, labelled after the press. */
    ShortcutSet& add (const juce::KeyPress& press, const juce::String& description,
                      std::function<void()> action);

    /** Adds a row with its own label. Gesture rows pass no presses and no action. */
    ShortcutSet& add (juce::Array<juce::KeyPress> presses, const juce::String& keys,
                      const juce::String& description, std::function<void()> action);

    /** Runs the action of the first row with an action that matches `press`.
        Returns true when one ran (the press is handled).
    */
    bool perform (const juce::KeyPress& press) const;

    /** The label of a key press: the held modifiers, then the key, upper-case,
        separated by single spaces ("CTRL SHIFT Z", "ESC", "UP").

        On macOS the command key has its own word, "CMD". Elsewhere the command
        modifier is the control key, so it is shown once, as "CTRL", the key
        the user actually presses.
    */
    static juce::String labelFor (const juce::KeyPress& press);

    /** Whether an incoming press triggers a row's press: the same keyboard
        modifiers; the same text character unless either is 0; the same key
        code, ignoring case when both codes are below 256.
    */
    static bool matches (const juce::KeyPress& rowPress, const juce::KeyPress& incoming);
};
} // namespace norra6::ui
