#pragma once

#include "presets/PresetAdapter.h"
#include "presets/PresetStore.h"
#include "presets/menu/FolderRevealer.h"
#include "presets/menu/PresetDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halvex::presets
{

/** The user presets as the editor offers them: it owns the plug-in's Adapter, runs
    the store's operations for the preset box (PresetComboBox) and asks the user
    through dialogs.

    The editor creates one when it opens, moving in the processor's adapter, and gives
    it to its preset box; it lives as long as the editor. Everything runs on the
    message thread.

    Dialogs are modal alert windows centred on the owner component and drawn with its
    look and feel. They never block: each action runs from the dialog's callback, and
    once the menu is destroyed (the editor closing) every dialog it opened is closed
    and no callback does anything, so nothing can touch a destroyed editor.
*/
class UserPresetMenu
{
public:
    /** The most user presets the menu offers (the first ones in list order). */
    static constexpr size_t maxMenuEntries = 400;

    /** @param adapterToUse  the plug-in's adapter (CompressorAudioProcessor::makeUserPresetAdapter)
        @param ownerComponent  the editor: dialogs are centred on it and use its look and feel
    */
    UserPresetMenu (Adapter adapterToUse, juce::Component& ownerComponent);

    /** Closes every dialog still open, without running its action. */
    ~UserPresetMenu();

    /** Runs with the name of a user preset that was loaded and applied. */
    std::function<void (const juce::String& name)> onPresetLoaded;

    /** Runs after a successful save, rename or delete. */
    std::function<void()> onPresetsChanged;

    const Adapter& getAdapter() const noexcept { return adapter; }

    /** A store for the adapter's folders, built afresh so it sees the disk as it is now. */
    Store makeStore() const { return adapter.makeStore(); }

    //==============================================================================
    /** Lists the store again (the first maxMenuEntries presets) as the menu's entries.
        The preset box calls this each time it opens its popup.
    */
    void refreshEntries();

    /** The user presets as last listed by refreshEntries. */
    const std::vector<Entry>& getEntries() const noexcept { return entries; }

    /** The name of the user preset shown in the box; empty when none is. */
    const juce::String& getShownName() const noexcept { return shownName; }

    /** Takes the shown user preset's name from the processor's shown-preset record.
        The editor calls this when it creates the menu and whenever it refreshes the
        box from the record.
    */
    void adoptShown();

    /** Forgets the shown user preset, here and in the record, because a factory preset
        was chosen. Returns whether a user preset was shown.
    */
    bool clearShown();

    //==============================================================================
    /** Loads entry `index` and applies it to the parameters; it becomes the shown
        preset. A failure is shown as the notice "Could not load preset". An index
        beyond the entries does nothing.
    */
    void loadEntry (int index);

    /** Shows the presets folder in the file manager: the first folder that exists, else
        the first folder, created when missing. When no file manager can be started the
        user is told where the folder is. Without folders nothing happens.
    */
    void showPresetFolder();

    /** Asks for a name ("Save preset") and saves the current settings under it. */
    void promptSave();

    /** Captures the current settings and saves them as `name`. A taken name asks
        "Replace preset?" unless `replace` is set; other failures are shown as the notice
        "Could not save preset". On success the saved preset is the shown one (the
        record is left alone).
    */
    Result saveAs (const juce::String& name, bool replace);

    /** Asks for a new name for entry `index` ("Rename preset") and renames it. */
    void promptRename (int index);

    /** Asks before deleting entry `index` ("Delete preset?") and deletes it. */
    void confirmDelete (int index);

    //==============================================================================
    /** Replaces the real alert windows with another way of asking: the presenter is
        given each dialog and answers it through the callback it is handed, exactly
        as a window's buttons would. An empty presenter brings the windows back.
    */
    void setDialogPresenter (PresetDialogPresenter presenterToUse);

    /** A notice with one "OK" button (also Return). */
    void showNotice (const juce::String& title, const juce::String& message);

    /** A name field (at most 64 characters) with `button` (Return) and "Cancel"
        (Escape). onAccepted gets the field's text only when the action button closed
        the dialog while the menu and the window still existed.
    */
    void showTextDialog (const juce::String& title, const juce::String& message,
                         const juce::String& initialText, const juce::String& button,
                         std::function<void (const juce::String&)> onAccepted);

    /** `button` (Return) and "Cancel" (Escape); onAccepted runs only for the action
        button while the menu still exists.
    */
    void showConfirm (const juce::String& title, const juce::String& message, const juce::String& button,
                      std::function<void()> onAccepted);

    /** A modal alert window without icon, tied to the owner and its look and feel, and
        remembered so that the menu can close it. Buttons are added by the caller.
    */
    juce::AlertWindow* makeWindow (const juce::String& title, const juce::String& message);

    /** The dialog windows this menu opened that are still there. */
    int getNumOpenDialogs();

private:
    void present (const PresetDialog& dialog, PresetDialogCallback onClosed);
    void openWindow (const PresetDialog& dialog, PresetDialogCallback onClosed);
    void renameEntry (const Entry& entry, const juce::String& newName);
    void deleteEntry (const Entry& entry);
    void pruneDialogs();

    Adapter adapter;
    juce::Component& owner;
    std::vector<Entry> entries;
    juce::String shownName;
    std::vector<juce::Component::SafePointer<juce::AlertWindow>> openDialogs;
    PresetDialogPresenter presenter;
    FolderRevealer revealer;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_WEAK_REFERENCEABLE (UserPresetMenu)
    JUCE_DECLARE_NON_COPYABLE (UserPresetMenu)
};

} // namespace halvex::presets
