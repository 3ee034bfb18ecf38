#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace halvex::presets
{

/** A question or notice that the user-preset menu puts to the user.

    The menu describes each dialog with one of these and hands it to whoever shows it:
    by default a real alert window, or a presenter installed with
    UserPresetMenu::setDialogPresenter (tests answer dialogs that way). Either way the
    answer comes back through the same PresetDialogCallback.
*/
struct PresetDialog
{
    enum class Kind
    {
        notice,      ///< one "OK" button
        textEntry,   ///< a name field, the action button and "Cancel"
        confirmation ///< the action button and "Cancel"
    };

    Kind kind = Kind::notice;
    juce::String title;
    juce::String message;

    /** The button that accepts: "OK" for a notice, otherwise e.g. "Save" or "Delete". */
    juce::String actionButton;

    /** The starting text of the name field (text entry only). */
    juce::String initialText;
};

/** How the user closed a dialog. */
struct PresetDialogAnswer
{
    /** True only when the action button closed the dialog. */
    bool accepted = false;

    /** The name field's text when it was accepted (text entry only). */
    juce::String text;
};

using PresetDialogCallback = std::function<void (const PresetDialogAnswer&)>;

/** Shows a dialog and calls the callback once when it is closed. */
using PresetDialogPresenter = std::function<void (const PresetDialog&, PresetDialogCallback)>;

} // namespace halvex::presets
