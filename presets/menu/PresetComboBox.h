#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace halvex::presets
{

class UserPresetMenu;

/** The preset selector of the editor's header: a combo box whose items are the factory
    presets (added by the editor with IDs 1, 2, ...) and whose popup adds a user
    section built from the presets on disk each time it opens.

    User-section item IDs are userItemBase plus:
        0           "No saved presets yet" (disabled, only when there are none)
        1           "Save preset..."
        2           "Show preset folder"
        100 + i     load user preset i
        500 + i     rename user preset i ("Rename preset" submenu)
        900 + i     delete user preset i ("Delete preset" submenu)
    so the section spans userItemBase to userItemBase + 1299; factory IDs must stay
    below it.

    Without a menu (setMenu) the box is a plain combo box.
*/
class PresetComboBox : public juce::ComboBox
{
public:
    static constexpr int placeholderItem = 0;
    static constexpr int saveItem = 1;
    static constexpr int showFolderItem = 2;
    static constexpr int loadItemBase = 100;
    static constexpr int renameItemBase = 500;
    static constexpr int deleteItemBase = 900;
    static constexpr int userItemRange = 1300;

    explicit PresetComboBox (const juce::String& name = {});
    ~PresetComboBox() override;

    /** The editor's user-preset menu; null makes this a plain combo box. The box keeps
        only a weak reference.
    */
    void setMenu (UserPresetMenu* menuToUse);
    UserPresetMenu* getMenu() const noexcept;

    /** The first item ID of the user section (the editor uses 10000). */
    int userItemBase = 10000;

    /** The factory item ID the editor selected from the processor's shown-preset record,
        0 when none. Choosing that item again reloads it even though the selection does
        not change.
    */
    int recordShownId = 0;

    /** When set and returning false, the user section's items do nothing. */
    std::function<bool()> canUsePresetMenu;

    /** True when the last factory item was chosen while a user preset was shown. */
    bool wasUserShown() const noexcept { return wasUserShownFlag; }

    /** Builds the popup (factory items plus the user section listed afresh) and shows it
        asynchronously; its result goes to popupFinished.
    */
    void showPopup() override;

    /** The popup that showPopup shows: a copy of the factory items with their ticks,
        then the user section. Lists the store again, as opening the popup does.
    */
    juce::PopupMenu buildPopup();

    /** What the popup does when it closes with item `result` (0 when dismissed). */
    void popupFinished (int result);

    /** Chooses factory item `itemId`: the shown user preset is forgotten and the item
        selected with an asynchronous change notification, which also comes when the
        item is the one the editor selected from the record (so it loads again).
    */
    void choose (int itemId);

private:
    bool isUserItem (int itemId) const noexcept;
    void runUserItem (int relativeId);
    juce::Label& labelForPopup();

    juce::WeakReference<UserPresetMenu> menu;
    bool wasUserShownFlag = false;
    std::unique_ptr<juce::Label> standInLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboBox)
};

} // namespace halvex::presets
