/*
 * Turns key presses into shortcut labels and matches incoming presses against stored rows. add
 * appends rows tagged with the current section. labelFor builds the modifier-and-key text that the
 * sheet shows. perform scans rows in insertion order, compares each stored press with the incoming
 * one through matches, and runs the first hit.
 */
#include "norra6/ui/ShortcutSet.h"

namespace norra6::ui
{
namespace
{
// Where command and control share one flag, this is false and CMD is never emitted, so a single
// held key yields only CTRL.
constexpr bool commandIsItsOwnKey = juce::ModifierKeys::commandModifier != juce::ModifierKeys::ctrlModifier;

juce::String keyWordFor (const juce::KeyPress& press)
{
    const auto code = press.getKeyCode();

    struct Named
    {
        int code;
        const char* word;
    };

    // Backspace is 127 on macOS and 8 under X11; both, and forward delete,
    // read "DELETE".
    const Named named[] = {
        { juce::KeyPress::tabKey, "TAB" },          { juce::KeyPress::returnKey, "ENTER" },
        { juce::KeyPress::escapeKey, "ESC" },       { juce::KeyPress::spaceKey, "SPACE" },
        { juce::KeyPress::backspaceKey, "DELETE" }, { 127, "DELETE" },
        { juce::KeyPress::deleteKey, "DELETE" },    { juce::KeyPress::upKey, "UP" },
        { juce::KeyPress::downKey, "DOWN" },        { juce::KeyPress::leftKey, "LEFT" },
        { juce::KeyPress::rightKey, "RIGHT" }
    };

    for (const auto& n : named)
        if (code == n.code)
            return n.word;

    // Named keys win. A text character above space comes next, so a shifted press reads as the
    // character it produced.
    if (const auto text = press.getTextCharacter(); text >= 33)
        return juce::String::charToString (text).toUpperCase();

    // Without text, a key code in the printable ASCII range stands in. Anything else falls back to
    // the framework's own description.
    if (code >= 33 && code <= 126)
        return juce::String::charToString ((juce::juce_wchar) code).toUpperCase();

    return press.getTextDescription().toUpperCase();
}

int keyboardFlags (const juce::KeyPress& press)
{
    // Masking to keyboard modifiers keeps mouse-button flags held during the press from blocking a
    // match.
    return press.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers;
}
} // namespace

ShortcutSet& ShortcutSet::add (const juce::KeyPress& press, const juce::String& description,
                               std::function<void()> action)
{
    return add (juce::Array<juce::KeyPress>{ press }, labelFor (press), description, std::move (action));
}

ShortcutSet& ShortcutSet::add (juce::Array<juce::KeyPress> presses, const juce::String& keys,
                               const juce::String& description, std::function<void()> action)
{
    rows.push_back (Row{ keys, description, section, std::move (presses), std::move (action) });
    return *this;
}

juce::String ShortcutSet::labelFor (const juce::KeyPress& press)
{
    const auto mods = press.getModifiers();
    juce::StringArray tokens;

    if (commandIsItsOwnKey && mods.isCommandDown())
        tokens.add ("CMD");

    if (mods.isCtrlDown())
        tokens.add ("CTRL");

    if (mods.isAltDown())
        tokens.add ("ALT");

    if (mods.isShiftDown())
        tokens.add ("SHIFT");

    tokens.add (keyWordFor (press));
    return tokens.joinIntoString (" ");
}

bool ShortcutSet::matches (const juce::KeyPress& rowPress, const juce::KeyPress& incoming)
{
    if (keyboardFlags (rowPress) != keyboardFlags (incoming))
        return false;

    const auto a = rowPress.getTextCharacter();
    const auto b = incoming.getTextCharacter();

    // A 0 text character on either side skips this test and leaves the decision to the key codes.
    if (a != 0 && b != 0 && a != b)
        return false;

    const auto ca = rowPress.getKeyCode();
    const auto cb = incoming.getKeyCode();

    // Example: codes 90 and 122 both lower to 122 and match. Codes at 256 or above must be equal.
    if (ca < 256 && cb < 256)
        return juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) ca) ==
               juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) cb);

    return ca == cb;
}

bool ShortcutSet::perform (const juce::KeyPress& press) const
{
    for (const auto& row : rows)
    {
        // Display-only rows are skipped, so gesture rows never consume a key press.
        if (!row.action || row.presses.isEmpty())
            continue;

        for (const auto& candidate : row.presses)
        {
            if (matches (candidate, press))
            {
                row.action();
                return true;
            }
        }
    }

    return false;
}
} // namespace norra6::ui
