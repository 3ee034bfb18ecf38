/*
 * Carries out the user-preset operations behind the preset box: listing the store, loading and
 * applying a preset, saving with a replace prompt, renaming, deleting and revealing the folder.
 * Each operation that needs an answer goes through present, which wraps its callback in a guard on
 * the shared alive flag and hands it either to an installed presenter or to a modal AlertWindow
 * built by openWindow. The shown preset's name lives both in shownName and in the adapter's
 * shown-preset record, and load, rename and delete update both. Windows are tracked by safe
 * pointers in openDialogs so that the destructor can close and delete any still open.
 */
#include "presets/menu/UserPresetMenu.h"

#include "presets/PresetFormat.h"

#include <algorithm>

namespace halvex::presets
{

namespace
{
// Set as the name field's input restriction in openWindow, so typing stops at this many characters
// before the store ever validates the name.
constexpr int maxNameCharacters = 64;

// The length is passed explicitly, so all text.size() bytes are converted rather than stopping at
// the first null byte.
juce::String fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

juce::String quoted (const juce::String& name)
{
    return "\"" + name + "\"";
}

// The name as the store keeps it (trimmed); the typed text when it is not valid, which
// cannot happen after the store accepted it.
juce::String normalizedName (const juce::String& typed)
{
    std::string normalized;
    return validateName (typed.toStdString(), normalized).wasOk() ? fromUtf8 (normalized) : typed;
}
} // namespace

UserPresetMenu::UserPresetMenu (Adapter adapterToUse, juce::Component& ownerComponent)
    : adapter (std::move (adapterToUse)), owner (ownerComponent)
{
}

// The flag is cleared before any window is closed, so the modal callbacks that exitModalState sets
// off find it false and do nothing; lambdas hold their own shared copies, so the flag outlives the
// menu.
UserPresetMenu::~UserPresetMenu()
{
    *alive = false;

    // Closed with the cancel result and deleted now, so that no window outlives the
    // editor whose look and feel it draws with. Their callbacks find the menu gone.
    for (auto& dialog : openDialogs)
    {
        // A null safe pointer means the window is already gone, for example deleted by JUCE after
        // its callback ran.
        if (auto* window = dialog.getComponent())
        {
            // Result 0 is the Cancel code used in openWindow, so even without the flag the answer
            // would read as declined.
            window->exitModalState (0);
            delete window;
        }
    }
}

//==============================================================================
void UserPresetMenu::refreshEntries()
{
    // A fresh store each time, so presets added or removed on disk since the last popup show up;
    // the store's list order decides which ones are kept.
    entries = makeStore().list();

    // Cutting at 400 keeps the box's ID ranges apart: load IDs run from 100 to 499 and rename IDs
    // start at 500.
    if (entries.size() > maxMenuEntries)
        entries.resize (maxMenuEntries);
}

void UserPresetMenu::adoptShown()
{
    // An empty record gives an empty shownName, which means no user preset is shown.
    shownName = fromUtf8 (shownUserPresetName (adapter));
}

bool UserPresetMenu::clearShown()
{
    // Taken before clearing so the caller can tell whether a user preset was shown; the record is
    // cleared even when shownName was already empty.
    const auto wasShown = shownName.isNotEmpty();
    shownName = {};
    setShownUserPresetName (adapter, {});
    return wasShown;
}

//==============================================================================
void UserPresetMenu::loadEntry (int index)
{
    // The index refers to the entries as last listed; a negative or stale index is ignored.
    if (index < 0 || index >= static_cast<int> (entries.size()))
        return;

    Preset preset;
    // Loaded by the entry's path, so the file must still exist; a failed load and a failed
    // applyPreset both end at the same notice.
    auto result = makeStore().load (entries[(size_t) index].path, preset);

    if (result.wasOk())
        result = applyPreset (adapter, preset);

    if (result.failed())
    {
        // After a failure neither shownName nor the record changes, and onPresetLoaded is not
        // called.
        showNotice ("Could not load preset", fromUtf8 (result.message));
        return;
    }

    // The name comes from the loaded preset, not from the entry, and goes to both shownName and
    // the record.
    shownName = fromUtf8 (preset.name);
    setShownUserPresetName (adapter, preset.name);

    if (onPresetLoaded)
        onPresetLoaded (shownName);
}

void UserPresetMenu::showPresetFolder()
{
    const auto store = makeStore();
    juce::File folder;

    // A relative folder cannot come from the default list; it is passed over rather
    // than guessing what it is relative to.
    for (const auto& text : store.getFolders())
    {
        const auto path = fromUtf8 (text);

        // The first folder in the list that is absolute and already exists is chosen.
        if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        {
            folder = juce::File (path);
            break;
        }
    }

    // A default juce::File here means no existing folder was found.
    if (folder == juce::File())
    {
        // Only the first folder is a candidate for creation, and only when it is absolute;
        // otherwise nothing opens and no notice appears.
        if (store.getFolders().empty() || !juce::File::isAbsolutePath (fromUtf8 (store.getFolders().front())))
            return;

        folder = juce::File (fromUtf8 (store.getFolders().front()));
        folder.createDirectory();
    }

    // The callback holds its own copy of the alive token and of the folder, so an answer that
    // comes after the menu is gone shows nothing, and the notice can still name the path.
    revealer.reveal (folder,
                     [this, token = alive, folder] (bool shown)
                     {
                         if (*token && !shown)
                             showNotice ("Preset folder",
                                         "No file manager could be opened. Your presets are kept in this "
                                         "folder:\n\n" +
                                             folder.getFullPathName());
                     });
}

void UserPresetMenu::promptSave()
{
    // The field starts with the shown user preset's name (empty when none), so saving over it
    // again takes one Return and then the replace question.
    showTextDialog ("Save preset", "Name this preset:", shownName, "Save",
                    [this] (const juce::String& name) { saveAs (name, false); });
}

Result UserPresetMenu::saveAs (const juce::String& name, bool replace)
{
    // The typed name goes to capturePreset as it is; the store validates it, and replace decides
    // whether a preset already under that name is overwritten.
    const auto result = makeStore().save (capturePreset (adapter, name.toStdString()), replace);

    if (result.wasOk())
    {
        // Only shownName changes; unlike loadEntry, the record is not written.
        shownName = normalizedName (name);

        if (onPresetsChanged)
            onPresetsChanged();
    }
    else if (result.code == ResultCode::alreadyExists && !replace)
    {
        // Accepting calls saveAs again with the same typed name and replace set, which cannot
        // reach this branch a second time; Cancel leaves the disk as it was.
        showConfirm ("Replace preset?", fromUtf8 (result.message) + " Replace it with the current settings?",
                     "Replace", [this, name] { saveAs (name, true); });
    }
    else
    {
        showNotice ("Could not save preset", fromUtf8 (result.message));
    }

    // The caller gets this result at once; for a taken name it is the alreadyExists failure, even
    // if the user later accepts the replace.
    return result;
}

void UserPresetMenu::promptRename (int index)
{
    if (index < 0 || index >= static_cast<int> (entries.size()))
        return;

    // A copy: the entries are listed again whenever the popup opens.
    const auto entry = entries[(size_t) index];

    showTextDialog ("Rename preset", "New name:", fromUtf8 (entry.name), "Rename",
                    [this, entry] (const juce::String& newName) { renameEntry (entry, newName); });
}

void UserPresetMenu::renameEntry (const Entry& entry, const juce::String& newName)
{
    // The store validates and renames; when it fails, shownName, the record and onPresetsChanged
    // are all left alone.
    const auto result = makeStore().rename (entry, newName.toStdString());

    if (result.failed())
    {
        showNotice ("Could not rename preset", fromUtf8 (result.message));
        return;
    }

    const auto oldName = fromUtf8 (entry.name);
    const auto renamed = normalizedName (newName);

    // shownName and the record are checked separately because either can name the old preset
    // without the other, for example after saveAs, which sets only shownName.
    if (shownName.isNotEmpty() && shownName == oldName)
        shownName = renamed;

    if (const auto recorded = fromUtf8 (shownUserPresetName (adapter));
        recorded.isNotEmpty() && recorded == oldName)
        setShownUserPresetName (adapter, renamed.toStdString());

    if (onPresetsChanged)
        onPresetsChanged();
}

void UserPresetMenu::confirmDelete (int index)
{
    if (index < 0 || index >= static_cast<int> (entries.size()))
        return;

    const auto entry = entries[(size_t) index];

    // For an entry named Warm the message reads: Delete "Warm"? This cannot be undone.
    showConfirm ("Delete preset?", "Delete " + quoted (fromUtf8 (entry.name)) + "? This cannot be undone.",
                 "Delete", [this, entry] { deleteEntry (entry); });
}

void UserPresetMenu::deleteEntry (const Entry& entry)
{
    const auto result = makeStore().remove (entry);

    if (result.failed())
    {
        showNotice ("Could not delete preset", fromUtf8 (result.message));
        return;
    }

    const auto name = fromUtf8 (entry.name);

    // A deleted preset that was shown is forgotten in both places, so the box does not keep a name
    // that no longer exists on disk.
    if (shownName == name)
        shownName = {};

    if (fromUtf8 (shownUserPresetName (adapter)) == name)
        setShownUserPresetName (adapter, {});

    if (onPresetsChanged)
        onPresetsChanged();
}

//==============================================================================
void UserPresetMenu::setDialogPresenter (PresetDialogPresenter presenterToUse)
{
    // An empty function makes present fall back to openWindow.
    presenter = std::move (presenterToUse);
}

void UserPresetMenu::showNotice (const juce::String& title, const juce::String& message)
{
    // A notice passes no callback; the guard's null check turns its answer into nothing.
    present ({ PresetDialog::Kind::notice, title, message, "OK", {} }, nullptr);
}

void UserPresetMenu::showTextDialog (const juce::String& title, const juce::String& message,
                                     const juce::String& initialText, const juce::String& button,
                                     std::function<void (const juce::String&)> onAccepted)
{
    present ({ PresetDialog::Kind::textEntry, title, message, button, initialText },
             [onAccepted = std::move (onAccepted)] (const PresetDialogAnswer& answer)
             {
                 // Cancel, Escape and a window closed by the destructor all arrive with accepted
                 // false, so onAccepted runs only for the action button.
                 if (answer.accepted && onAccepted)
                     onAccepted (answer.text);
             });
}

void UserPresetMenu::showConfirm (const juce::String& title, const juce::String& message,
                                  const juce::String& button, std::function<void()> onAccepted)
{
    present ({ PresetDialog::Kind::confirmation, title, message, button, {} },
             [onAccepted = std::move (onAccepted)] (const PresetDialogAnswer& answer)
             {
                 if (answer.accepted && onAccepted)
                     onAccepted();
             });
}

void UserPresetMenu::present (const PresetDialog& dialog, PresetDialogCallback onClosed)
{
    // Every answer passes this guard, whoever shows the dialog: once the menu is gone,
    // its actions would reach a destroyed menu and editor.
    auto guarded = [token = alive, onClosed = std::move (onClosed)] (const PresetDialogAnswer& answer)
    {
        if (*token && onClosed)
            onClosed (answer);
    };

    // The guard is built before the branch, so answers from a presenter pass the same check as
    // those from real windows.
    if (presenter)
        presenter (dialog, std::move (guarded));
    else
        openWindow (dialog, std::move (guarded));
}

juce::AlertWindow* UserPresetMenu::makeWindow (const juce::String& title, const juce::String& message)
{
    // The owner is the associated component, which centres the window on the editor.
    auto* window = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon, &owner);
    window->setLookAndFeel (&owner.getLookAndFeel());
    // Pruning before adding stops openDialogs from filling with null pointers to windows that were
    // already deleted.
    pruneDialogs();
    openDialogs.emplace_back (window);
    return window;
}

void UserPresetMenu::openWindow (const PresetDialog& dialog, PresetDialogCallback onClosed)
{
    auto* window = makeWindow (dialog.title, dialog.message);
    const auto returnKey = juce::KeyPress (juce::KeyPress::returnKey);
    const auto escapeKey = juce::KeyPress (juce::KeyPress::escapeKey);
    const auto withText = dialog.kind == PresetDialog::Kind::textEntry;

    if (withText)
    {
        window->addTextEditor ("name", dialog.initialText);
        window->getTextEditor ("name")->setInputRestrictions (maxNameCharacters);
    }

    // Result 1 marks the action button; Cancel returns 0, the same code the destructor uses.
    window->addButton (dialog.actionButton, 1, returnKey);

    if (dialog.kind != PresetDialog::Kind::notice)
        window->addButton ("Cancel", 0, escapeKey);

    // The window is still there while its callback runs (it is deleted right after),
    // unless the menu deleted it on closing.
    juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);

    // The last argument makes JUCE delete the window once it is dismissed, which is why
    // openDialogs holds safe pointers and does not own the windows.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safeWindow, withText, onClosed = std::move (onClosed)] (int result)
                                 {
                                     PresetDialogAnswer answer;
                                     // A null safeWindow means the window was deleted, so its text
                                     // cannot be read and the answer is treated as declined.
                                     answer.accepted = result == 1 && safeWindow != nullptr;

                                     if (answer.accepted && withText)
                                         answer.text = safeWindow->getTextEditorContents ("name");

                                     onClosed (answer);
                                 }),
                             true);
}

void UserPresetMenu::pruneDialogs()
{
    // Erases the safe pointers that went null when their windows were deleted.
    openDialogs.erase (std::remove_if (openDialogs.begin(), openDialogs.end(),
                                       [] (const auto& dialog) { return dialog == nullptr; }),
                       openDialogs.end());
}

int UserPresetMenu::getNumOpenDialogs()
{
    // Pruned first so the count leaves out windows JUCE has already deleted.
    pruneDialogs();
    return static_cast<int> (openDialogs.size());
}

} // namespace halvex::presets
