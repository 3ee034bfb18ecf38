/*
 * Extends a combo box so that every opening of its popup shows the box's own items followed by a
 * user-preset section built from a UserPresetMenu. Ids within userItemRange of userItemBase are
 * user actions, split by relative offset into load, rename and delete ranges plus fixed save,
 * placeholder and show-folder ids; other ids are factory items passed to choose. showPopup builds
 * the menu and opens it asynchronously; popupFinished then routes the chosen id, puts a shown user
 * preset's name back as the box text and returns keyboard focus.
 */
#include "presets/menu/PresetComboBox.h"

#include "presets/menu/UserPresetMenu.h"

namespace halvex::presets
{

namespace
{
juce::String fromUtf8 (const std::string& text)
{
    // The size is passed, so the conversion reads exactly the string's bytes.
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}
} // namespace

PresetComboBox::PresetComboBox (const juce::String& name) : juce::ComboBox (name) {}

PresetComboBox::~PresetComboBox() = default;

void PresetComboBox::setMenu (UserPresetMenu* menuToUse)
{
    menu = menuToUse;
}

UserPresetMenu* PresetComboBox::getMenu() const noexcept
{
    return menu.get();
}

bool PresetComboBox::isUserItem (int itemId) const noexcept
{
    // Accepts ids from userItemBase up to, but not including, userItemBase + userItemRange.
    return itemId >= userItemBase && itemId - userItemBase < userItemRange;
}

//==============================================================================
juce::PopupMenu PresetComboBox::buildPopup()
{
    // A copy, so ticks and user items never reach the box's own menu.
    auto popup = *getRootMenu();
    auto* userMenu = menu.get();
    const auto shown = userMenu != nullptr ? userMenu->getShownName() : juce::String();
    const auto selectedId = getSelectedId();

    // One tick at most among the factory items: the selected one; none while a user
    // preset is shown; else the item whose text the box shows.
    for (juce::PopupMenu::MenuItemIterator it (popup, true); it.next();)
    {
        auto& item = it.getItem();

        if (item.itemID == 0)
            continue;

        if (selectedId != 0)
            item.isTicked = item.itemID == selectedId;
        else if (shown.isNotEmpty())
            item.isTicked = false;
        else
            item.isTicked = item.text == getText();
    }

    if (userMenu == nullptr)
        return popup;

    // Refreshed on every opening, so presets saved elsewhere since the last opening appear.
    userMenu->refreshEntries();
    const auto& entries = userMenu->getEntries();

    popup.addSeparator();
    popup.addSectionHeader ("User");

    if (entries.empty())
        popup.addItem (userItemBase + placeholderItem, "No saved presets yet", false, false);

    juce::PopupMenu renameMenu, deleteMenu;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto name = fromUtf8 (entries[i].name);
        const auto index = static_cast<int> (i);
        // The id carries the entry's index; a user item is ticked only when its name equals the
        // shown name.
        popup.addItem (userItemBase + loadItemBase + index, name, true, shown.isNotEmpty() && shown == name);
        renameMenu.addItem (userItemBase + renameItemBase + index, name);
        deleteMenu.addItem (userItemBase + deleteItemBase + index, name);
    }

    popup.addSeparator();
    popup.addItem (userItemBase + saveItem, "Save preset...");
    // The submenus are greyed out when there is nothing to rename or delete.
    popup.addSubMenu ("Rename preset", renameMenu, !entries.empty());
    popup.addSubMenu ("Delete preset", deleteMenu, !entries.empty());
    popup.addItem (userItemBase + showFolderItem, "Show preset folder");
    return popup;
}

void PresetComboBox::showPopup()
{
    if (menu == nullptr)
    {
        juce::ComboBox::showPopup();
        return;
    }

    if (!isEnabled())
    {
        // The framework marked the popup active before calling this; with no popup to
        // close, that mark would keep the box from ever opening again.
        hidePopup();
        return;
    }

    auto popup = buildPopup();
    auto& boxLookAndFeel = getLookAndFeel();
    popup.setLookAndFeel (&boxLookAndFeel);

    // The box may be destroyed before the asynchronous menu closes; the SafePointer then drops the
    // result.
    popup.showMenuAsync (boxLookAndFeel.getOptionsForComboBoxPopupMenu (*this, labelForPopup()),
                         [safeBox = juce::Component::SafePointer<PresetComboBox> (this)] (int result)
                         {
                             if (safeBox != nullptr)
                                 safeBox->popupFinished (result);
                         });
}

juce::Label& PresetComboBox::labelForPopup()
{
    for (auto* child : getChildren())
        if (auto* textLabel = dynamic_cast<juce::Label*> (child);
            textLabel != nullptr && textLabel != standInLabel.get())
            return *textLabel;

    // The popup is aligned with the text label; a box without one gets an invisible
    // label over its whole area to stand in.
    if (standInLabel == nullptr)
    {
        standInLabel = std::make_unique<juce::Label>();
        standInLabel->setInterceptsMouseClicks (false, false);
        addChildComponent (*standInLabel);
    }

    standInLabel->setBounds (getLocalBounds());
    return *standInLabel;
}

//==============================================================================
void PresetComboBox::popupFinished (int result)
{
    if (isPopupActive())
        hidePopup();

    // Zero means the menu was dismissed without a choice.
    if (result == 0)
    {
        if (isShowing())
            grabKeyboardFocus();

        return;
    }

    if (menu != nullptr && isUserItem (result))
    {
        // When the check is set and refuses, nothing runs and the box text and focus are left
        // alone.
        if (canUsePresetMenu && !canUsePresetMenu())
            return;

        runUserItem (result - userItemBase);
    }
    else
    {
        choose (result);
    }

    // A shown user preset has no item in the box, so its name is written as the text without
    // notifying.
    if (auto* userMenu = menu.get(); userMenu != nullptr && userMenu->getShownName().isNotEmpty())
        setText (userMenu->getShownName(), juce::dontSendNotification);

    if (isShowing())
        grabKeyboardFocus();
}

void PresetComboBox::runUserItem (int relativeId)
{
    auto& userMenu = *menu.get();

    // Save and show-folder are matched exactly first; then delete, rename and load are tried in
    // that order, each taking any id at or above its base that an earlier test did not take.
    if (relativeId == saveItem)
        userMenu.promptSave();
    else if (relativeId == showFolderItem)
        userMenu.showPresetFolder();
    else if (relativeId >= deleteItemBase)
        userMenu.confirmDelete (relativeId - deleteItemBase);
    else if (relativeId >= renameItemBase)
        userMenu.promptRename (relativeId - renameItemBase);
    else if (relativeId >= loadItemBase)
        userMenu.loadEntry (relativeId - loadItemBase);
}

void PresetComboBox::choose (int itemId)
{
    // Whether a user preset was shown is kept before the choice clears it.
    if (auto* userMenu = menu.get())
        wasUserShownFlag = userMenu->clearShown();

    const auto previousRecordShownId = recordShownId;
    const auto wasSelected = getSelectedId() == itemId;
    // The re-notify below needs itemId to equal the recordShownId set before this call and already
    // be selected; clearing it means a second choice of the same item takes the plain path.
    recordShownId = 0;

    if (itemId == previousRecordShownId && wasSelected)
    {
        // Selecting the selected item again would not notify; going through no
        // selection makes the framework post its change notification once, so the
        // factory preset that is shown loads again.
        setSelectedId (0, juce::dontSendNotification);
    }

    setSelectedId (itemId, juce::sendNotificationAsync);
}

} // namespace halvex::presets
