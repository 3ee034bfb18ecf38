#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace norra6::ui
{
namespace detail
{
/** The one UI settings file of the process, shared by every editor of every
    plug-in instance in the host and by the update check.

    The file is the framework's XML properties file "HalvexUI.settings" in the
    per-user "Halvex Audio" folder. On Linux that folder lives in the user's
    configuration home (XDG_CONFIG_HOME, or ~/.config), where Linux programs
    keep their settings, rather than loose in the home folder. It is opened on
    first use. When it cannot be used (a folder where the file should be, a
    file that exists but cannot be read, a folder that cannot be created) no
    property set is handed out: readers use their defaults and writers change
    nothing, so a file we could not read is never overwritten. A file that
    reads but is damaged counts as empty; the next save replaces it.
*/
class SharedSettingsFile
{
public:
    SharedSettingsFile();
    ~SharedSettingsFile();

    /** The user property set, or nullptr when the file cannot be used. Safe
        from any thread; the property set guards itself.
    */
    juce::PropertiesFile* userSettings();

    /** The options the file is created with. */
    static juce::PropertiesFile::Options options();

    /** Where the file lives for the current user on this platform. */
    static juce::File location();

private:
    juce::CriticalSection openLock;
    bool opened = false;
    std::unique_ptr<juce::PropertiesFile> file;

    JUCE_DECLARE_NON_COPYABLE (SharedSettingsFile)
};
} // namespace detail

/** The kit's handle to the shared UI settings file. Holding one keeps the file
    open; the file goes with its last holder (and is saved then if it changed).
*/
class Settings
{
public:
    /** Whether tooltips are shown; true when absent. */
    static constexpr const char* showTooltipsKey = "showTooltips";

    /** Whether the daily update check runs; true when absent. */
    static constexpr const char* checkForUpdatesKey = "checkForUpdates";

    /** The user property set, or nullptr when settings are unavailable. */
    juce::PropertiesFile* user() const;

    /** The key's value, or `fallback` when it is absent or settings are unavailable. */
    bool getBool (const juce::String& key, bool fallback) const;

    /** Writes the key and saves the file at once when that changed it, rather
        than after the framework's delay. Returns true when the value is on
        disk; false when settings are unavailable or the save failed.
    */
    bool setAndSave (const juce::String& key, const juce::var& value) const;

private:
    juce::SharedResourcePointer<detail::SharedSettingsFile> shared;
};
} // namespace norra6::ui
