// The preset box in the real editor: following the processor's programs and
// restored states, the user section built from real preset files, and the
// dialogs' actions, answered through their callbacks.

#include "EditorTestSupport.h"
#include "presets/PresetAdapter.h"
#include "presets/PresetStore.h"
#include "presets/menu/PresetDialog.h"

namespace editortest
{
using namespace halvex::presets;

namespace
{
// Keeps a dialog the editor asked for together with the callback that answers it, so a test can
// reply later or never.
struct AskedDialog
{
    PresetDialog dialog;
    PresetDialogCallback answer;
};

// All texts of a popup's items, submenus included, with their IDs and states.
struct MenuItemSeen
{
    juce::String text;
    int id;
    bool enabled;
    bool hasSubMenu;
};

// The iterator is built without its recursive flag, so only top-level items are listed. A submenu
// appears as a single item with hasSubMenu set.
std::vector<MenuItemSeen> topLevelItems (const juce::PopupMenu& menu)
{
    std::vector<MenuItemSeen> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.text, item.itemID, item.isEnabled, item.subMenu != nullptr });
    }

    return items;
}
} // namespace

class EditorPresetTest : public EditorFixture
{
protected:
    // Replaces the dialog presenter so that dialogs are recorded in asked instead of shown. Each
    // one waits until a test calls its answer.
    CompressorAudioProcessorEditor& openWithPresenter()
    {
        auto& e = openEditor();
        e.getPresetMenu().setDialogPresenter (
            [this] (const PresetDialog& dialog, PresetDialogCallback answer) {
                asked.push_back ({ dialog, std::move (answer) });
            });
        return e;
    }

    // Captures the current parameters under the given name and saves them through a store made by
    // the preset menu, writing a real file.
    void savePreset (const std::string& name)
    {
        ASSERT_TRUE (editor->getPresetMenu()
                         .makeStore()
                         .save (capturePreset (editor->getPresetMenu().getAdapter(), name), false)
                         .wasOk());
    }

    std::vector<AskedDialog> asked;
};

TEST_F (EditorPresetTest, TheBoxListsTheFactoryPresetsAndFollowsHostProgramChanges)
{
    auto& e = openEditor();
    auto& box = e.getPresetBox();

    // There is one box item per factory program, in program order.
    ASSERT_EQ (box.getNumItems(), processor.getNumPrograms());
    for (int i = 0; i < box.getNumItems(); ++i)
        EXPECT_EQ (box.getItemText (i), processor.getProgramName (i));

    EXPECT_EQ (box.getTextWhenNothingSelected(), "PRESETS");
    EXPECT_EQ (box.userItemBase, 10000);
    EXPECT_EQ (box.getMenu(), &e.getPresetMenu());

    // A program change made by the host shows on the next frame.
    processor.setCurrentProgram (3);
    e.stepFrame (16.7f);
    // Item IDs are program index + 1, so program 3 shows as ID 4, and ID 0 means nothing is
    // selected.
    EXPECT_EQ (box.getSelectedId(), 4);

    // Choosing an item in the box loads that program.
    box.choose (6);
    // The load is waited for by pumping messages until the processor reports program 5.
    ASSERT_TRUE (pumpUntil ([&] { return processor.getCurrentProgram() == 5; }));
    e.stepFrame (16.7f);
    EXPECT_EQ (box.getSelectedId(), 6);
}

TEST_F (EditorPresetTest, ARestoredStateShowsItsPresetInTheBox)
{
    // A state saved while a user preset was shown.
    processor.shownPreset.write (-1, "Vocal Glue");
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.shownPreset.write (-1, {});

    auto& e = openEditor();
    auto& box = e.getPresetBox();
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (box.getText(), "");

    processor.setStateInformation (state.getData(), (int) state.getSize());
    e.stepFrame (16.7f);
    // A user preset has no item in the box, so the ID stays 0 while the text shows its name.
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (box.getText(), "Vocal Glue");
    EXPECT_EQ (e.getPresetMenu().getShownName(), "Vocal Glue");

    // A restored state that names a factory program selects it; choosing it
    // again reloads it.
    processor.setCurrentProgram (2);
    processor.getStateInformation (state);
    // Changing mix after the capture makes the restore change something. Program 2 then shows as
    // ID 3.
    setParam ("mix", 10.0f);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    e.stepFrame (16.7f);
    EXPECT_EQ (box.getSelectedId(), 3);
}

TEST_F (EditorPresetTest, TheUserSectionIsBuiltFromThePresetFiles)
{
    auto& e = openWithPresenter();
    auto& box = e.getPresetBox();

    // None yet: a disabled placeholder, and nothing to rename or delete.
    {
        // With no files saved, the placeholder is disabled and so is every submenu.
        const auto items = topLevelItems (box.buildPopup());
        auto placeholder =
            std::find_if (items.begin(), items.end(),
                          [] (const MenuItemSeen& i) { return i.text == "No saved presets yet"; });
        ASSERT_NE (placeholder, items.end());
        EXPECT_FALSE (placeholder->enabled);

        for (const auto& item : items)
            if (item.hasSubMenu)
            {
                EXPECT_FALSE (item.enabled) << item.text;
            }
    }

    savePreset ("Bright Bus");
    savePreset ("Airy Vox");

    const auto items = topLevelItems (box.buildPopup());
    std::vector<juce::String> userNames;

    // User presets take IDs 10100 to 10499. They come out sorted by name: "Airy Vox" comes first
    // although it was saved second.
    for (const auto& item : items)
        if (item.id >= 10100 && item.id < 10500)
            userNames.push_back (item.text);

    EXPECT_EQ (userNames, (std::vector<juce::String>{ "Airy Vox", "Bright Bus" }));

    for (const auto& item : items)
    {
        EXPECT_NE (item.text, "No saved presets yet");
        if (item.hasSubMenu)
        {
            EXPECT_TRUE (item.enabled) << item.text;
        }
    }
}

TEST_F (EditorPresetTest, TheMenuOffersAtMostItsLimitOfPresets)
{
    auto& e = openWithPresenter();

    // Saves one more preset than the limit. The menu keeps only maxMenuEntries of them.
    for (size_t i = 0; i <= UserPresetMenu::maxMenuEntries; ++i)
        savePreset ("Preset " + std::to_string (1000 + i));

    e.getPresetBox().buildPopup();
    EXPECT_EQ (e.getPresetMenu().getEntries().size(), UserPresetMenu::maxMenuEntries);
}

TEST_F (EditorPresetTest, SaveReplaceRenameAndDeleteGoThroughTheDialogs)
{
    auto& e = openWithPresenter();
    auto& box = e.getPresetBox();
    // Each preset is a file named after it with the ".hxpreset" extension, inside the test's
    // folder.
    const auto file = [this] (const char* stem) { return folder / (std::string (stem) + ".hxpreset"); };

    setParam ("mix", 55.0f);
    // Results from the popup are offset by 10000, the box's userItemBase.
    box.popupFinished (10000 + PresetComboBox::saveItem);
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked.back().dialog.kind, PresetDialog::Kind::textEntry);
    asked.back().answer ({ true, "Glue" });
    EXPECT_TRUE (fs::exists (file ("Glue")));
    EXPECT_EQ (e.getPresetMenu().getShownName(), "Glue");

    // Saving under the same name asks first, and replaces when accepted.
    setParam ("mix", 70.0f);
    box.popupFinished (10000 + PresetComboBox::saveItem);
    // This answers the name dialog with an existing name, which opens a confirmation dialog. The
    // next answer accepts it.
    asked.back().answer ({ true, "Glue" });
    ASSERT_EQ (asked.back().dialog.kind, PresetDialog::Kind::confirmation);
    EXPECT_EQ (asked.back().dialog.title, "Replace preset?");
    asked.back().answer ({ true, {} });

    setParam ("mix", 10.0f);
    // buildPopup refreshes the entries before loadEntry. Getting mix back at 70 shows that the
    // replace stored the second value.
    box.buildPopup();
    e.getPresetMenu().loadEntry (0);
    EXPECT_NEAR (valueOf ("mix"), 70.0f, 0.01f);

    // Rename.
    box.buildPopup();
    // renameItemBase + 0 targets entry 0, the only preset.
    box.popupFinished (10000 + PresetComboBox::renameItemBase);
    ASSERT_EQ (asked.back().dialog.kind, PresetDialog::Kind::textEntry);
    asked.back().answer ({ true, "Glue Two" });
    EXPECT_FALSE (fs::exists (file ("Glue")));
    EXPECT_TRUE (fs::exists (file ("Glue Two")));

    // Delete, confirmed.
    box.buildPopup();
    box.popupFinished (10000 + PresetComboBox::deleteItemBase);
    ASSERT_EQ (asked.back().dialog.kind, PresetDialog::Kind::confirmation);
    asked.back().answer ({ true, {} });
    EXPECT_FALSE (fs::exists (file ("Glue Two")));
}

TEST_F (EditorPresetTest, ClosingTheEditorWithADialogOpenRunsNoAction)
{
    auto& e = openWithPresenter();
    e.getPresetBox().popupFinished (10000 + PresetComboBox::saveItem);
    ASSERT_EQ (asked.size(), 1u);
    // The callback is copied out before the editor closes. Calling it afterwards must write no
    // file.
    auto answer = asked.back().answer;

    closeEditor();
    answer ({ true, "Too Late" });
    EXPECT_FALSE (fs::exists (folder / "Too Late.hxpreset"));
}

TEST_F (EditorPresetTest, APresetDeletedElsewhereIsReportedMissing)
{
    auto& e = openWithPresenter();
    savePreset ("Gone Soon");
    e.getPresetBox().buildPopup();
    ASSERT_EQ (e.getPresetMenu().getEntries().size(), 1u);
    fs::remove (folder / "Gone Soon.hxpreset");

    // Loading an entry whose file is gone raises a notice instead of loading it.
    e.getPresetMenu().loadEntry (0);
    ASSERT_FALSE (asked.empty());
    EXPECT_EQ (asked.back().dialog.kind, PresetDialog::Kind::notice);
    EXPECT_EQ (asked.back().dialog.message, "The preset file is missing.");

    e.getPresetMenu().confirmDelete (0);
    asked.back().answer ({ true, {} });
    // Accepting the delete of the missing file raises the same notice again.
    EXPECT_EQ (asked.back().dialog.message, "The preset file is missing.");
}
} // namespace editortest
