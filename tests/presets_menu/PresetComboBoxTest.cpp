/*
 * Tests the preset combo box's popup and item handling against the real processor and menu set up
 * by MenuFixture. describe flattens a juce::PopupMenu into one string per item, folding each
 * submenu into its parent's line, so a test can compare a whole section with one EXPECT_EQ;
 * userSection drops the factory lines that come first. Most tests build the popup and then call
 * popupFinished with an item ID as if the user had picked it. The last test shows the real popup
 * on the desktop and drives it with key presses. As the expected lines show, user IDs are offsets
 * from userItemBase 10000: 0 placeholder, 1 save, 2 show folder, 100 up load, 500 up rename, 900
 * up delete.
 */
#include "MenuTestSupport.h"

#include <algorithm>

using namespace menutest;

namespace
{
// One line per popup item, so a whole section can be compared at once:
// "id:text", with " (disabled)" and " (ticked)"; "---" for a separator; "[text]" for a
// section header; "text >{...}" for a submenu.
std::vector<std::string> describe (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;

    // The false argument stops the iterator from descending into submenus by itself; describe
    // recurses explicitly instead, so a submenu's items land inside the parent's single line.
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        std::string line;

        if (item.isSeparator)
            line = "---";
        else if (item.isSectionHeader)
            line = "[" + item.text.toStdString() + "]";
        else if (item.subMenu != nullptr)
        {
            // For example, a rename submenu holding Alpha and beta becomes "Rename preset
            // >{10500:Alpha,10501:beta,}", with a comma after every inner line, which countItems
            // relies on.
            line = item.text.toStdString() + " >{";

            for (const auto& inner : describe (*item.subMenu))
                line += inner + ",";

            line += "}";
        }
        else
            line = std::to_string (item.itemID) + ":" + item.text.toStdString();

        // Separators and headers never get the disabled mark, so their enabled flag does not show
        // up in the expected text.
        if (!item.isSeparator && !item.isSectionHeader && !item.isEnabled)
            line += " (disabled)";

        if (item.isTicked)
            line += " (ticked)";

        lines.push_back (line);
    }

    return lines;
}

// The popup's lines after the factory items.
std::vector<std::string> userSection (const juce::PopupMenu& menu, int factoryItems)
{
    const auto lines = describe (menu);
    // Precondition: the popup has at least factoryItems lines, or begin() + factoryItems runs past
    // the end.
    return { lines.begin() + factoryItems, lines.end() };
}

// Counts the lines of a described submenu ("a,b,c,").
size_t countItems (const std::string& submenuLine)
{
    // Every inner line ends in exactly one comma, so the comma count equals the item count as long
    // as no item text contains a comma.
    return static_cast<size_t> (std::count (submenuLine.begin(), submenuLine.end(), ','));
}

class PresetComboBoxTest : public MenuFixture
{
protected:
    // The factory items come first in the popup, with IDs 1 to this count, as MenuFixture adds
    // them.
    int factoryCount() { return processor.getNumPrograms(); }
};
} // namespace

TEST_F (PresetComboBoxTest, WithoutSavedPresetsTheUserSectionShowsThePlaceholderAndDisabledSubmenus)
{
    const auto popup = box->buildPopup();
    const auto lines = describe (popup);

    // Eight user lines even with nothing saved: separator, header, placeholder, separator, save,
    // the two submenus and show folder.
    ASSERT_EQ (lines.size(), (size_t) factoryCount() + 8);

    for (int i = 0; i < factoryCount(); ++i)
        EXPECT_EQ (lines[(size_t) i],
                   std::to_string (i + 1) + ":" + processor.getProgramName (i).toStdString());

    EXPECT_EQ (userSection (popup, factoryCount()),
               (std::vector<std::string>{ "---", "[User]", "10000:No saved presets yet (disabled)", "---",
                                          "10001:Save preset...", "Rename preset >{} (disabled)",
                                          "Delete preset >{} (disabled)", "10002:Show preset folder" }));
}

TEST_F (PresetComboBoxTest, TheUserSectionListsThePresetsOnDiskEachTimeItOpens)
{
    savePreset ("beta");
    savePreset ("Alpha");
    // Writing the record and then adopting it makes beta the shown preset, so its load item
    // carries the tick while the rename and delete items do not.
    processor.shownPreset.write (-1, "beta");
    menu->adoptShown();

    EXPECT_EQ (
        userSection (box->buildPopup(), factoryCount()),
        (std::vector<std::string>{ "---", "[User]", "10100:Alpha", "10101:beta (ticked)", "---",
                                   "10001:Save preset...", "Rename preset >{10500:Alpha,10501:beta,}",
                                   "Delete preset >{10900:Alpha,10901:beta,}", "10002:Show preset folder" }));

    // Another instance saves meanwhile; the next popup shows it.
    savePreset ("Gamma");
    // The popup reads the folder again each time it is built, so Gamma shows up without a manual
    // refresh; index 4 comes after separator, header, Alpha and beta.
    const auto again = userSection (box->buildPopup(), factoryCount());
    EXPECT_EQ (again[4], "10102:Gamma");
    ASSERT_EQ (menu->getEntries().size(), 3u);
}

TEST_F (PresetComboBoxTest, OffersTheFirst400PresetsInListOrderInAllThreePlaces)
{
    // Zero-padded numbers make name order match numeric order, so the cut at 400 is easy to check.
    for (int i = 0; i < 450; ++i)
    {
        auto number = std::to_string (i);
        savePreset ("Preset " + std::string (3 - number.size(), '0') + number);
    }

    const auto lines = userSection (box->buildPopup(), factoryCount());
    // 400 load items plus separator, header, separator, save, rename, delete and show folder.
    ASSERT_EQ (lines.size(), 400u + 7u);
    EXPECT_EQ (lines[2], "10100:Preset 000");
    EXPECT_EQ (lines[401], "10499:Preset 399");
    // Index 404 is rename and 405 is delete. Their IDs run 10500 to 10899 and 10900 to 11299, so
    // the load, rename and delete bands never overlap.
    EXPECT_EQ (countItems (lines[404]), 400u);
    EXPECT_EQ (countItems (lines[405]), 400u);
    EXPECT_NE (lines[404].find ("10899:Preset 399,}"), std::string::npos);
    EXPECT_NE (lines[405].find ("11299:Preset 399,}"), std::string::npos);

    // The last offered preset loads.
    box->popupFinished (userId (100 + 399));
    EXPECT_EQ (menu->getShownName(), "Preset 399");
    EXPECT_TRUE (asked.empty());
}

TEST_F (PresetComboBoxTest, TicksTheSelectedFactoryItemAndNoneWhileAUserPresetIsShown)
{
    struct Case
    {
        const char* what;
        int selected;
        juce::String shown;
        int ticked; // 0: no factory item ticked
    };

    // A factory selection is ticked even while a user preset name is recorded; with nothing
    // selected, no factory item is ticked.
    for (const auto& c : { Case{ "selected item", 3, {}, 3 }, Case{ "selected item wins", 5, "Mine", 5 },
                           Case{ "user preset shown", 0, "Mine", 0 }, Case{ "nothing", 0, {}, 0 } })
    {
        SCOPED_TRACE (c.what);
        processor.shownPreset.write (-1, c.shown);
        menu->adoptShown();
        // dontSendNotification keeps the selection change from firing onChange between cases.
        box->setSelectedId (c.selected, juce::dontSendNotification);

        const auto lines = describe (box->buildPopup());

        for (int i = 0; i < factoryCount(); ++i)
            EXPECT_EQ (lines[(size_t) i].find ("(ticked)") != std::string::npos, i + 1 == c.ticked) << i;
    }
}

TEST_F (PresetComboBoxTest, UserItemsRunTheirActions)
{
    setParam ("threshold", -30.0f);
    savePreset ("Alpha");
    // Saved at -30 and then moved to -10, so the load is seen to restore -30.
    setParam ("threshold", -10.0f);
    juce::String loadedName;
    menu->onPresetLoaded = [&] (const juce::String& name) { loadedName = name; };
    // Builds the popup first, as a real opening would, so the entries that user IDs refer to are
    // listed.
    box->buildPopup();

    box->popupFinished (userId (100));
    EXPECT_FLOAT_EQ (param ("threshold").convertFrom0to1 (param ("threshold").getValue()), -30.0f);
    EXPECT_EQ (menu->getShownName(), "Alpha");
    EXPECT_EQ (recordedName(), "Alpha");
    EXPECT_EQ (box->getText(), "Alpha");
    // A user preset is shown only as text, with no selected ID, since it has no factory item.
    EXPECT_EQ (box->getSelectedId(), 0);
    EXPECT_EQ (loadedName, "Alpha");
    EXPECT_TRUE (asked.empty());

    struct Case
    {
        int relativeId;
        PresetDialog::Kind kind;
        const char* title;
        const char* message;
        const char* button;
        const char* initialText;
    };

    // Rename and delete act on the first entry (500 + 0, 900 + 0); save proposes the shown name
    // Alpha.
    const Case cases[] = {
        { 1, PresetDialog::Kind::textEntry, "Save preset", "Name this preset:", "Save", "Alpha" },
        { 500, PresetDialog::Kind::textEntry, "Rename preset", "New name:", "Rename", "Alpha" },
        { 900, PresetDialog::Kind::confirmation, "Delete preset?", "Delete \"Alpha\"? This cannot be undone.",
          "Delete", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        asked.clear();
        box->popupFinished (userId (c.relativeId));
        ASSERT_EQ (asked.size(), 1u);
        const auto& d = asked[0].dialog;
        EXPECT_EQ (d.kind, c.kind);
        EXPECT_EQ (d.title, c.title);
        EXPECT_EQ (d.message, c.message);
        EXPECT_EQ (d.actionButton, c.button);
        EXPECT_EQ (d.initialText, c.initialText);
    }

    // The placeholder, IDs beyond the listed presets, and every user item once the veto
    // refuses, do nothing.
    asked.clear();

    // 0 is the placeholder, 3 has no action, and 99, 101, 501 and 901 lie just outside bands that
    // hold one entry each.
    for (const auto relativeId : { 0, 3, 99, 101, 501, 901 })
        box->popupFinished (userId (relativeId));

    EXPECT_EQ (menu->getShownName(), "Alpha");
    // Once canUsePresetMenu returns false, even valid IDs (save, show folder, load, rename,
    // delete) run nothing and ask nothing.
    box->canUsePresetMenu = [] { return false; };

    for (const auto relativeId : { 1, 2, 100, 500, 900 })
        box->popupFinished (userId (relativeId));

    EXPECT_TRUE (asked.empty());
}

TEST_F (PresetComboBoxTest, ChoosingAFactoryItemForgetsTheShownUserPreset)
{
    savePreset ("Alpha");
    box->buildPopup();
    box->popupFinished (userId (100));
    ASSERT_EQ (recordedName(), "Alpha");

    int changes = 0;
    box->onChange = [&] { ++changes; };
    // ID 3 is factory program index 2, hence getProgramName (2) below.
    box->popupFinished (3);

    // wasUserShown reports that a user preset was shown just before this factory choice; after a
    // second factory choice it is false again.
    EXPECT_TRUE (box->wasUserShown());
    EXPECT_EQ (menu->getShownName(), "");
    EXPECT_EQ (recordedName(), "");
    EXPECT_EQ (box->getSelectedId(), 3);
    EXPECT_EQ (box->getText(), processor.getProgramName (2));
    // onChange arrives through the message loop, so the test pumps until it fires, then pumps 50
    // ms more to check it fired exactly once.
    EXPECT_TRUE (pumpUntil ([&] { return changes > 0; }));
    pumpFor (50);
    EXPECT_EQ (changes, 1);

    box->popupFinished (4);
    EXPECT_FALSE (box->wasUserShown());
}

TEST_F (PresetComboBoxTest, ChoosingTheFactoryPresetTheRecordShowsNotifiesAgain)
{
    int changes = 0;
    box->onChange = [&] { ++changes; };
    box->setSelectedId (2, juce::dontSendNotification);
    // recordShownId says the record already shows factory item 2. Choosing that same ID clears it
    // to 0 and still fires one change, unlike the plain re-selection below.
    box->recordShownId = 2;

    box->popupFinished (2);
    EXPECT_EQ (box->recordShownId, 0);
    EXPECT_EQ (box->getSelectedId(), 2);
    EXPECT_TRUE (pumpUntil ([&] { return changes > 0; }));
    pumpFor (50);
    EXPECT_EQ (changes, 1);

    // Chosen again by the user, not from the record: a plain re-selection, no change.
    box->popupFinished (2);
    pumpFor (50);
    EXPECT_EQ (changes, 1);

    // Dismissed: nothing changes.
    box->popupFinished (0);
    pumpFor (50);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (box->getSelectedId(), 2);
}

TEST_F (PresetComboBoxTest, TheRealPopupShowsAndReportsTheChosenItem)
{
    // The owner is put on the desktop so the popup has a peer to show on.
    owner.addToDesktop (0);
    owner.setVisible (true);
    savePreset ("Alpha");

    const auto popupWindow = [] { return juce::Component::getCurrentlyModalComponent(); };

    box->showPopup();
    ASSERT_TRUE (pumpUntil ([&] { return popupWindow() != nullptr && popupWindow()->isShowing(); }));

    // The keyboard as a user would use it: the first item, then Return.
    popupWindow()->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // Down highlights the first item, ID 1, and Return chooses it, closing the popup.
    popupWindow()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pumpUntil ([&] { return box->getSelectedId() == 1; }));
    EXPECT_TRUE (pumpUntil ([&] { return popupWindow() == nullptr; }));

    // A disabled box opens nothing.
    box->setEnabled (false);
    box->showPopup();
    pumpFor (100);
    EXPECT_EQ (popupWindow(), nullptr);
    // A disabled box leaves no popup active at all, not just none visible.
    EXPECT_FALSE (box->isPopupActive());
    box->setEnabled (true);

    // The box going while its popup is open: the popup's answer reaches nothing.
    box->showPopup();
    ASSERT_TRUE (pumpUntil ([&] { return popupWindow() != nullptr; }));
    // The box is destroyed while its popup is open; dismissing the popup afterwards reaches no
    // box, and no user preset gets recorded.
    box.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([&] { return popupWindow() == nullptr; }));
    EXPECT_EQ (recordedName(), "");
    owner.removeFromDesktop();
}
