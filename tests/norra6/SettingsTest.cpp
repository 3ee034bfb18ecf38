/*
 * Tests Settings, the shared settings file and TooltipHost, each against a fresh configuration
 * home set through uisandbox::withConfigHome. onDisk parses the file directly, so checks see what
 * was really written rather than the shared in-memory copy. itemsOf flattens a PopupMenu into
 * MenuItem records, so tests can read texts and ticks and run actions as a user would. The tests
 * cover the file's location and options, defaults on a missing or damaged file, immediate saving,
 * and keys kept across saves. They also cover menus that outlive their editor and locations where
 * the file cannot be used at all.
 */
#include "UiSandbox.h"

#include "norra6/ui/Settings.h"
#include "norra6/ui/TooltipHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

using norra6::ui::Settings;
using norra6::ui::TooltipHost;
using norra6::ui::detail::SharedSettingsFile;

namespace
{
class SettingsFile : public uisandbox::SandboxedTest
{
protected:
    void SetUp() override
    {
        // A new folder per test keeps files written by one test out of the next.
        configHome = uisandbox::freshFolder();
        uisandbox::withConfigHome (configHome.getFullPathName());
    }

    juce::File settingsFile() const
    {
        // The folder and file names the code must use under the configuration home.
        return configHome.getChildFile ("Halvex Audio").getChildFile ("HalvexUI.settings");
    }

    // The file as a fresh reader sees it, without the shared instance.
    std::unique_ptr<juce::XmlElement> onDisk() const { return juce::XmlDocument::parse (settingsFile()); }

    // Returns "(absent)" for a missing key, so a missing entry fails comparisons with "0" or "1"
    // instead of matching an empty string.
    static juce::String storedValue (const juce::XmlElement& xml, const juce::String& key)
    {
        for (auto* e : xml.getChildWithTagNameIterator ("VALUE"))
            if (e->getStringAttribute ("name") == key)
                return e->getStringAttribute ("val");

        return "(absent)";
    }

    juce::File configHome;
};

struct MenuItem
{
    juce::String text;
    bool ticked = false;
    std::function<void()> action;
};

std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;

    // Section headers are wrapped in brackets, so "[OPTIONS]" can be told apart from an item with
    // the same text.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back (
            { item.isSectionHeader ? "[" + item.text + "]" : item.text, item.isTicked, item.action });
    }

    return items;
}
} // namespace

TEST_F (SettingsFile, LivesInTheConfigurationHome)
{
    EXPECT_EQ (SharedSettingsFile::location(), settingsFile());

    // An empty or relative XDG_CONFIG_HOME is not used; the location falls back to ".config" under
    // the user's home.
    for (const auto* unusable : { "", "relative/path" })
    {
        uisandbox::withConfigHome (unusable);
        EXPECT_EQ (SharedSettingsFile::location(),
                   juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                       .getChildFile (".config/Halvex Audio/HalvexUI.settings"))
            << "XDG_CONFIG_HOME \"" << unusable << "\"";
    }

    const auto o = SharedSettingsFile::options();
    // Saves are delayed by 3000 ms, and the file is XML with case-sensitive keys, kept per user.
    EXPECT_EQ (o.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
    EXPECT_FALSE (o.commonToAllUsers);
}

TEST_F (SettingsFile, MissingKeysReadAsTheirDefaults)
{
    Settings settings;
    ASSERT_NE (settings.user(), nullptr);
    // Both keys default to true when missing.
    EXPECT_TRUE (settings.getBool (Settings::showTooltipsKey, true));
    EXPECT_TRUE (settings.getBool (Settings::checkForUpdatesKey, true));

    juce::Component editor;
    TooltipHost host (editor);
    EXPECT_TRUE (host.tooltipsShown());
    ASSERT_NE (host.getWindow(), nullptr);
    // The tooltip window is made a child of the editor component.
    EXPECT_EQ (host.getWindow()->getParentComponent(), &editor);
    // Reading settings and creating a TooltipHost must not create the file.
    EXPECT_FALSE (settingsFile().exists()) << "reading writes nothing";
}

TEST_F (SettingsFile, TogglingTooltipsWritesAtOnceAndLastsIntoTheNextEditor)
{
    {
        juce::Component editor;
        TooltipHost host (editor);
        // Toggling saves at once instead of waiting for the 3000 ms delay; the value is stored as
        // "0" or "1".
        host.toggleTooltips();
        EXPECT_FALSE (host.tooltipsShown());

        // On disk now, not 3 s later, while the editor is still open.
        const auto xml = onDisk();
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (storedValue (*xml, "showTooltips"), "0");
    }

    juce::Component reopened;
    // A host for a new editor reads the stored choice, so tooltips stay off.
    TooltipHost host (reopened);
    EXPECT_FALSE (host.tooltipsShown());

    host.toggleTooltips();
    EXPECT_TRUE (host.tooltipsShown());
    EXPECT_EQ (storedValue (*onDisk(), "showTooltips"), "1");
}

TEST_F (SettingsFile, OptionsSectionTogglesBothChoices)
{
    juce::Component editor;
    TooltipHost host (editor);

    juce::PopupMenu menu;
    // With true, the section has a header and two ticked items; with false, the updates item is
    // left out, leaving two.
    host.addOptionsSection (menu, true);
    auto items = itemsOf (menu);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].text, "[OPTIONS]");
    EXPECT_EQ (items[1].text, "Show tooltips");
    EXPECT_TRUE (items[1].ticked);
    EXPECT_EQ (items[2].text, "Check for updates");
    EXPECT_TRUE (items[2].ticked);

    // Each action flips its setting, and a menu built again shows both unticked.
    items[2].action();
    EXPECT_EQ (storedValue (*onDisk(), "checkForUpdates"), "0");
    items[1].action();
    EXPECT_FALSE (host.tooltipsShown());

    juce::PopupMenu again;
    host.addOptionsSection (again, true);
    const auto after = itemsOf (again);
    EXPECT_FALSE (after[1].ticked);
    EXPECT_FALSE (after[2].ticked);

    juce::PopupMenu withoutUpdates;
    host.addOptionsSection (withoutUpdates, false);
    EXPECT_EQ (itemsOf (withoutUpdates).size(), 2u);
}

TEST_F (SettingsFile, MenuActionsDoNothingOnceTheEditorIsGone)
{
    juce::PopupMenu menu;
    int shown = 0;

    {
        juce::Component editor;
        TooltipHost host (editor);
        host.addOptionsSection (menu, true);
        // The shortcuts item is added after the options section, making it the fourth entry.
        host.addShortcutsItem (menu, [&] { ++shown; });

        const auto items = itemsOf (menu);
        ASSERT_EQ (items.size(), 4u);
        EXPECT_EQ (items[3].text, juce::String (juce::CharPointer_UTF8 ("Keyboard shortcuts\xe2\x80\xa6")));
        items[3].action();
        EXPECT_EQ (shown, 1);
    }

    // The menu outlives the editor and host; running its actions now must neither call the
    // callback again nor write the file.
    for (const auto& item : itemsOf (menu))
        if (item.action)
            item.action();

    EXPECT_EQ (shown, 1);
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (SettingsFile, DamagedFileGivesDefaultsAndTheNextSaveReplacesIt)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
    // The file is cut off mid-attribute, so it cannot be parsed.
    ASSERT_TRUE (
        settingsFile().replaceWithText ("<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"showTo"));

    juce::Component editor;
    TooltipHost host (editor);
    // An unreadable file reads as defaults, and the next toggle writes a complete, parseable file.
    EXPECT_TRUE (host.tooltipsShown());

    host.toggleTooltips();
    const auto xml = onDisk();
    ASSERT_NE (xml, nullptr) << "the damaged file was replaced by a good one";
    EXPECT_EQ (storedValue (*xml, "showTooltips"), "0");
}

TEST_F (SettingsFile, OtherKeysSurviveAToggle)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
    // Keys the host does not manage must survive when the file is rewritten for a toggle.
    ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                                 "  <VALUE name=\"checkForUpdates\" val=\"0\"/>\n"
                                                 "  <VALUE name=\"updateLatest\" val=\"1.3.0\"/>\n"
                                                 "</PROPERTIES>\n"));

    juce::Component editor;
    TooltipHost host (editor);
    host.toggleTooltips();

    const auto xml = onDisk();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (storedValue (*xml, "checkForUpdates"), "0");
    EXPECT_EQ (storedValue (*xml, "updateLatest"), "1.3.0");
    EXPECT_EQ (storedValue (*xml, "showTooltips"), "0");
}

// Settings that cannot be used: tooltips on, updates shown ticked, toggles
// change only the open editor, and nothing at the file's place is touched.
TEST_F (SettingsFile, UnusableSettingsFallBackToDefaultsAndStoreNothing)
{
    // Each case builds an obstacle at or above the file's place; needsNonRoot marks cases that
    // depend on permissions.
    struct Case
    {
        const char* what;
        std::function<bool (const juce::File& settings, const juce::File& configHome)> arrange;
        bool needsNonRoot = false;
    };

    const std::vector<Case> cases{
        { "a folder where the file should be",
          [] (const juce::File& settings, const juce::File&) { return settings.createDirectory().wasOk(); } },
        { "a link that loops on itself",
          [] (const juce::File& settings, const juce::File&)
          {
              // A symbolic link pointing at itself, so resolving the path never ends.
              return settings.getParentDirectory().createDirectory().wasOk() &&
                     ::symlink (settings.getFullPathName().toRawUTF8(),
                                settings.getFullPathName().toRawUTF8()) == 0;
          } },
        { "a folder that cannot be created (a file in the way)",
          [] (const juce::File&, const juce::File& home)
          { return home.getChildFile ("Halvex Audio").replaceWithText ("not a folder"); } },
        { "a file without read permission",
          [] (const juce::File& settings, const juce::File&)
          {
              return settings.getParentDirectory().createDirectory().wasOk() &&
                     settings.replaceWithText (
                         "<PROPERTIES><VALUE name=\"showTooltips\" val=\"0\"/></PROPERTIES>") &&
                     ::chmod (settings.getFullPathName().toRawUTF8(), 0) == 0;
          },
          true },
    };

    for (const auto& c : cases)
    {
        if (c.needsNonRoot && ::geteuid() == 0)
            continue; // permissions do not stop root from reading

        // Each case gets its own new home, so obstacles from earlier cases do not interfere.
        configHome = uisandbox::freshFolder();
        uisandbox::withConfigHome (configHome.getFullPathName());
        ASSERT_TRUE (c.arrange (settingsFile(), configHome)) << c.what;

        // Lists every path under the home with a directory mark, size and link target. Any
        // creation, deletion, resize or relinking then shows up as a difference.
        const auto snapshot = [this]
        {
            juce::StringArray entries;

            for (const auto& f : configHome.findChildFiles (juce::File::findFilesAndDirectories, true))
                entries.add (f.getFullPathName() + (f.isDirectory() ? "/" : "") + " " +
                             juce::String (f.getSize()) + " " + f.getLinkedTarget().getFullPathName());

            return entries.joinIntoString ("\n");
        };
        const auto before = snapshot();

        {
            Settings settings;
            // A null user() signals that no file could be used, and saving reports false.
            EXPECT_EQ (settings.user(), nullptr) << c.what;
            EXPECT_FALSE (settings.setAndSave (Settings::showTooltipsKey, false)) << c.what;

            juce::Component editor;
            TooltipHost host (editor);
            EXPECT_TRUE (host.tooltipsShown()) << c.what;

            juce::PopupMenu menu;
            host.addOptionsSection (menu, true);
            const auto items = itemsOf (menu);
            // The updates item still shows its default tick with no file behind it.
            EXPECT_TRUE (items[2].ticked) << c.what;

            // The tooltip toggle still works for this editor. The updates action and a second
            // toggle also run, and the before-and-after snapshots must still match.
            items[1].action();
            EXPECT_FALSE (host.tooltipsShown()) << c.what << ": the toggle still works for this editor";
            items[2].action();
            host.toggleTooltips();
            EXPECT_TRUE (host.tooltipsShown()) << c.what;
        }

        EXPECT_EQ (snapshot(), before) << c.what;
    }
}
