/*
 * Tests UserPresetMenu's save, rename, delete and load flows. Each prompt sends a dialog to the
 * fixture's recording presenter, and the test answers it through AskedDialog. The test then checks
 * the files in the temporary folder, the menu's shown name, the processor's recorded name and the
 * onPresetsChanged count. Entries are addressed by index, which indexOf looks up after refreshing
 * the menu's list. RealDialogTest repeats some flows with the presenter removed, so the menu opens
 * real juce::AlertWindows, which the test finds as the modal component and clicks.
 */
#include "MenuTestSupport.h"

using namespace menutest;

namespace
{
class UserPresetMenuTest : public MenuFixture
{
protected:
    // The entry of a listed preset, as the menu offers it.
    int indexOf (const std::string& name)
    {
        // Refreshes first, so the index matches what the menu offers now, including presets saved
        // straight through the store.
        menu->refreshEntries();
        const auto& entries = menu->getEntries();

        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name)
                return static_cast<int> (i);

        // Records a failure and returns -1 when the name is not listed.
        ADD_FAILURE() << name << " is not listed";
        return -1;
    }

    std::vector<std::string> listedNames()
    {
        std::vector<std::string> names;

        // Lists the folder through a fresh store, so the result does not depend on the menu's
        // cached entries.
        for (const auto& entry : menu->makeStore().list())
            names.push_back (entry.name);

        return names;
    }

    // Converts the normalised value back to plain units, e.g. dB for threshold.
    float plain (const char* id) { return param (id).convertFrom0to1 (param (id).getValue()); }

    Preset loadFile (const std::string& fileName)
    {
        Preset preset;
        EXPECT_TRUE (menu->makeStore().load ((folder / fileName).string(), preset).wasOk()) << fileName;
        return preset;
    }

    float storedPlain (const Preset& preset, const char* id)
    {
        // Stored values are normalised by parameter ID; the live parameter's range turns them back
        // into plain units.
        for (const auto& [parameterId, value] : preset.parameters)
            if (parameterId == id)
                return param (id).convertFrom0to1 (value);

        ADD_FAILURE() << id << " not stored";
        return 0.0f;
    }
};
} // namespace

TEST_F (UserPresetMenuTest, SavingThroughTheDialogWritesTheCurrentSettings)
{
    int changes = 0;
    menu->onPresetsChanged = [&] { ++changes; };
    // Factory index 2 is recorded before the save, to show further down that saving does not
    // change the record.
    processor.shownPreset.write (2, {});
    setParam ("threshold", -27.0f);

    menu->promptSave();
    ASSERT_EQ (asked.size(), 1u);
    // The leading and trailing spaces are trimmed, so "  Night Drive " is saved as "Night Drive".
    lastDialog().accept ("  Night Drive ");

    EXPECT_EQ (listedNames(), std::vector<std::string>{ "Night Drive" });
    EXPECT_FLOAT_EQ (storedPlain (loadFile ("Night Drive.hxpreset"), "threshold"), -27.0f);
    EXPECT_EQ (menu->getShownName(), "Night Drive");
    EXPECT_EQ (changes, 1);
    // Still only the save dialog; no notice or confirmation followed.
    EXPECT_EQ (asked.size(), 1u);

    // Saving leaves the record alone.
    EXPECT_EQ (processor.shownPreset.read().factoryIndex, 2);
    EXPECT_EQ (recordedName(), "");
}

TEST_F (UserPresetMenuTest, SavingUnderATakenNameAsksBeforeReplacing)
{
    setParam ("threshold", -20.0f);
    savePreset ("Night Drive");
    const auto before = readFile (folder / "Night Drive.hxpreset");
    setParam ("threshold", -35.0f);

    // Cancel keeps the file as it was.
    menu->promptSave();
    // Names collide regardless of case: "night drive" hits "Night Drive", and the confirmation
    // quotes the existing name.
    lastDialog().accept ("night drive");
    ASSERT_EQ (asked.size(), 2u);
    const auto& confirm = asked[1].dialog;
    EXPECT_EQ (confirm.kind, PresetDialog::Kind::confirmation);
    EXPECT_EQ (confirm.title, "Replace preset?");
    EXPECT_EQ (confirm.message,
               "A preset called \"Night Drive\" already exists. Replace it with the current settings?");
    EXPECT_EQ (confirm.actionButton, "Replace");
    asked[1].cancel();
    EXPECT_EQ (readFile (folder / "Night Drive.hxpreset"), before);
    EXPECT_EQ (asked.size(), 2u);

    // Replace overwrites it in place with the settings of that moment.
    menu->promptSave();
    lastDialog().accept ("night drive");
    // The threshold moves after the name dialog but before Replace is accepted; the stored -40
    // shows the settings are captured at Replace.
    setParam ("threshold", -40.0f);
    lastDialog().accept();
    // The listed name takes the typed casing, while the file keeps its name "Night
    // Drive.hxpreset".
    EXPECT_EQ (listedNames(), std::vector<std::string>{ "night drive" });
    EXPECT_FLOAT_EQ (storedPlain (loadFile ("Night Drive.hxpreset"), "threshold"), -40.0f);
    EXPECT_EQ (menu->getShownName(), "night drive");
    // Two rounds of name plus confirmation: four dialogs in all.
    EXPECT_EQ (asked.size(), 4u);
}

TEST_F (UserPresetMenuTest, FailuresAreShownAsNoticesWithTheStoresMessage)
{
    menu->promptSave();
    lastDialog().accept ("   ");
    std::string expected;
    // The expected text is taken from validateName itself, so the test follows the store's
    // wording.
    const auto invalid = validateName ("   ", expected);
    ASSERT_TRUE (invalid.failed());
    expectNotice ("Could not save preset", juce::String (invalid.message));
    EXPECT_TRUE (listedNames().empty());

    savePreset ("Alpha");
    savePreset ("Beta");
    menu->promptRename (indexOf ("Alpha"));
    // Renaming onto a name that differs only in case is refused; the notice quotes the existing
    // "Beta", and both presets stay.
    lastDialog().accept ("beta");
    expectNotice ("Could not rename preset", "A preset called \"Beta\" already exists.");
    EXPECT_EQ (listedNames(), (std::vector<std::string>{ "Alpha", "Beta" }));

    // Removing fails when the folder refuses writes (not as root, which ignores that).
    if (::geteuid() != 0)
    {
        const auto index = indexOf ("Beta");
        // Taking write permission off the folder makes removing a file in it fail.
        fs::permissions (folder, fs::perms::owner_write, fs::perm_options::remove);
        menu->confirmDelete (index);
        lastDialog().accept();
        // Permission is restored before the checks, so TearDown can still remove the folder.
        fs::permissions (folder, fs::perms::owner_write, fs::perm_options::add);
        expectNotice ("Could not delete preset", "Could not delete the preset.");
    }
}

TEST_F (UserPresetMenuTest, CancellingADialogChangesNothing)
{
    savePreset ("Alpha");
    processor.shownPreset.write (-1, "Alpha");
    menu->adoptShown();
    const auto before = readFile (folder / "Alpha.hxpreset");
    int changes = 0;
    menu->onPresetsChanged = [&] { ++changes; };

    menu->promptSave();
    lastDialog().cancel();
    menu->promptRename (indexOf ("Alpha"));
    lastDialog().cancel();
    menu->confirmDelete (indexOf ("Alpha"));
    lastDialog().cancel();

    // One dialog per prompt, with no follow-up notice or confirmation.
    EXPECT_EQ (asked.size(), 3u);
    EXPECT_EQ (listedNames(), std::vector<std::string>{ "Alpha" });
    EXPECT_EQ (readFile (folder / "Alpha.hxpreset"), before);
    EXPECT_EQ (menu->getShownName(), "Alpha");
    EXPECT_EQ (recordedName(), "Alpha");
    EXPECT_EQ (changes, 0);
}

TEST_F (UserPresetMenuTest, RenamingTheShownPresetFollowsItInTheMenuAndTheRecord)
{
    setParam ("threshold", -22.0f);
    savePreset ("Alpha");
    savePreset ("Other");
    processor.shownPreset.write (-1, "Alpha");
    menu->adoptShown();
    int changes = 0;
    menu->onPresetsChanged = [&] { ++changes; };

    menu->promptRename (indexOf ("Alpha"));
    EXPECT_EQ (lastDialog().dialog.initialText, "Alpha");
    // Trimmed to "Bravo"; the settings move with the file, keeping threshold at -22.
    lastDialog().accept (" Bravo ");

    EXPECT_EQ (listedNames(), (std::vector<std::string>{ "Bravo", "Other" }));
    EXPECT_FLOAT_EQ (storedPlain (loadFile ("Bravo.hxpreset"), "threshold"), -22.0f);
    EXPECT_EQ (menu->getShownName(), "Bravo");
    EXPECT_EQ (recordedName(), "Bravo");
    EXPECT_EQ (changes, 1);

    // A preset that is not the shown one leaves both names alone.
    menu->promptRename (indexOf ("Other"));
    lastDialog().accept ("Charlie");
    EXPECT_EQ (listedNames(), (std::vector<std::string>{ "Bravo", "Charlie" }));
    EXPECT_EQ (menu->getShownName(), "Bravo");
    EXPECT_EQ (recordedName(), "Bravo");

    // A new editor takes the name over from the record.
    UserPresetMenu reopened (processor.makeUserPresetAdapter(), owner);
    reopened.adoptShown();
    EXPECT_EQ (reopened.getShownName(), "Bravo");
}

TEST_F (UserPresetMenuTest, DeletingThePresetShownForgetsIt)
{
    savePreset ("Alpha");
    savePreset ("Beta");
    processor.shownPreset.write (-1, "Alpha");
    menu->adoptShown();
    int changes = 0;
    menu->onPresetsChanged = [&] { ++changes; };

    // Deleting a preset that is not shown leaves both the shown name and the record alone.
    menu->confirmDelete (indexOf ("Beta"));
    lastDialog().accept();
    EXPECT_EQ (listedNames(), std::vector<std::string>{ "Alpha" });
    EXPECT_EQ (menu->getShownName(), "Alpha");
    EXPECT_EQ (recordedName(), "Alpha");

    menu->confirmDelete (indexOf ("Alpha"));
    EXPECT_EQ (lastDialog().dialog.message, "Delete \"Alpha\"? This cannot be undone.");
    lastDialog().accept();
    EXPECT_TRUE (listedNames().empty());
    EXPECT_EQ (menu->getShownName(), "");
    EXPECT_EQ (recordedName(), "");
    // One change for each accepted delete.
    EXPECT_EQ (changes, 2);
}

// Another instance (or another program) deletes a preset after this menu listed it.
TEST_F (UserPresetMenuTest, APresetDeletedMeanwhileIsReportedMissing)
{
    struct Case
    {
        const char* title;
        std::function<void (UserPresetMenu&, int)> act;
    };

    // Each action gets an index that was listed before the file vanished; each must end in a
    // missing-file notice, drop the entry and clear the shown name.
    const Case cases[] = {
        { "Could not load preset", [] (UserPresetMenu& m, int i) { m.loadEntry (i); } },
        { "Could not rename preset",
          [this] (UserPresetMenu& m, int i)
          {
              m.promptRename (i);
              lastDialog().accept ("Renamed");
          } },
        { "Could not delete preset",
          [this] (UserPresetMenu& m, int i)
          {
              m.confirmDelete (i);
              lastDialog().accept();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        // Saved again each round, since the previous round left the folder empty.
        savePreset ("Vanishing");
        const auto index = indexOf ("Vanishing");
        fs::remove (folder / "Vanishing.hxpreset");

        c.act (*menu, index);
        expectNotice (c.title, "The preset file is missing.");
        EXPECT_TRUE (listedNames().empty());
        EXPECT_EQ (menu->getShownName(), "");
    }
}

TEST_F (UserPresetMenuTest, ClosingTheEditorWithADialogOpenRunsNoAction)
{
    savePreset ("Alpha");
    const auto index = indexOf ("Alpha");
    int changes = 0;
    menu->onPresetsChanged = [&] { ++changes; };

    // Three dialogs are left pending at once, all tied to the menu that is about to go.
    menu->promptSave();
    menu->promptRename (index);
    menu->confirmDelete (index);
    ASSERT_EQ (asked.size(), 3u);

    box.reset();
    menu.reset();

    // The answers arrive after the menu is destroyed. They write nothing, and Alpha is neither
    // renamed nor removed.
    asked[0].accept ("Saved Late");
    asked[1].accept ("Renamed Late");
    asked[2].accept();

    EXPECT_TRUE (fs::exists (folder / "Alpha.hxpreset"));
    // Exactly one file, Alpha's, shows that "Saved Late" was not written.
    EXPECT_EQ (std::distance (fs::directory_iterator (folder), fs::directory_iterator()), 1);
    EXPECT_EQ (changes, 0);
}

//==============================================================================
// The same through real alert windows, as the editor shows them.
class RealDialogTest : public UserPresetMenuTest
{
protected:
    void SetUp() override
    {
        UserPresetMenuTest::SetUp();
        // Passing nullptr drops the recording presenter, so the menu shows real alert windows; the
        // owner needs a desktop peer for them.
        menu->setDialogPresenter (nullptr);
        owner.addToDesktop (0);
        owner.setVisible (true);
    }

    void TearDown() override
    {
        // The base TearDown destroys box and menu before the owner leaves the desktop. The wait of
        // up to 2000 ms lets any modal window go, so the next test starts with none.
        UserPresetMenuTest::TearDown();
        owner.removeFromDesktop();
        pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 2000);
    }

    static juce::AlertWindow* openWindow()
    {
        // Null when there is no modal component or it is not an alert window.
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    static juce::TextButton* buttonOf (juce::AlertWindow& window, const juce::String& text)
    {
        // Only direct children are searched, and buttons are matched by their text.
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child);
                button != nullptr && button->getButtonText() == text)
                return button;

        return nullptr;
    }
};

TEST_F (RealDialogTest, TheSaveWindowAsksForANameAndSaves)
{
    processor.shownPreset.write (-1, "Old Name");
    menu->adoptShown();
    menu->promptSave();

    auto* window = openWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (menu->getNumOpenDialogs(), 1);
    EXPECT_EQ (window->getName(), "Save preset");
    // The name field starts with the shown name, "Old Name".
    EXPECT_EQ (window->getTextEditorContents ("name"), "Old Name");
    EXPECT_NE (buttonOf (*window, "Cancel"), nullptr);
    ASSERT_NE (buttonOf (*window, "Save"), nullptr);

    // The field takes at most 64 characters, as typed.
    auto* field = window->getTextEditor ("name");
    field->setText ({});
    field->insertTextAtCaret (juce::String::repeatedString ("x", 80));
    // 80 characters are inserted, but the field keeps only 64.
    EXPECT_EQ (field->getText().length(), 64);

    field->setText ("From The Window");
    buttonOf (*window, "Save")->triggerClick();
    // triggerClick delivers the click through the message loop, so the test pumps until the file
    // appears.
    EXPECT_TRUE (pumpUntil ([&] { return fs::exists (folder / "From The Window.hxpreset"); }));
    EXPECT_TRUE (pumpUntil ([&] { return openWindow() == nullptr; }));
    EXPECT_EQ (menu->getNumOpenDialogs(), 0);
    EXPECT_EQ (menu->getShownName(), "From The Window");
}

TEST_F (RealDialogTest, ClosingTheEditorClosesItsOpenWindowWithoutItsAction)
{
    savePreset ("Alpha");
    menu->confirmDelete (indexOf ("Alpha"));
    // A SafePointer becomes null when the window is deleted, which is how the test sees it close.
    juce::Component::SafePointer<juce::AlertWindow> window (openWindow());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Delete preset?");

    // The user's Return is on its way as the editor closes.
    buttonOf (*window, "Delete")->triggerClick();
    box.reset();
    menu.reset();

    // Destroying the menu deletes its window at once, so the pending click never deletes Alpha.
    EXPECT_EQ (window, nullptr);
    pumpFor (200);
    EXPECT_EQ (openWindow(), nullptr);
    EXPECT_TRUE (fs::exists (folder / "Alpha.hxpreset"));
}
