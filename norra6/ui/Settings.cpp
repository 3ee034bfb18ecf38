#include "norra6/ui/Settings.h"

namespace norra6::ui
{
namespace detail
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
juce::File configurationHome()
{
    // A relative XDG_CONFIG_HOME is invalid and to be ignored.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

    if (juce::File::isAbsolutePath (xdg))
        return juce::File (xdg);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
}
#endif

// True when the file can be read and later replaced: nothing else than a
// readable file (or nothing at all) at its place, inside a folder that exists.
bool isUsable (const juce::File& settings)
{
    if (settings.isDirectory())
        return false;

    if (!settings.getParentDirectory().createDirectory().wasOk())
        return false;

    // A link that leads nowhere, or a file we may not read, holds settings we
    // cannot see; overwriting it would lose them.
    if (settings.exists() || settings.isSymbolicLink())
    {
        juce::FileInputStream in (settings);
        return in.openedOk();
    }

    return true;
}
} // namespace

SharedSettingsFile::SharedSettingsFile() = default;

SharedSettingsFile::~SharedSettingsFile() = default;

juce::PropertiesFile::Options SharedSettingsFile::options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "HalvexUI";
    o.folderName = "Halvex Audio";
    o.filenameSuffix = ".settings";
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

juce::File SharedSettingsFile::location()
{
    const auto o = options();

#if JUCE_LINUX || JUCE_BSD
    return configurationHome()
        .getChildFile (o.folderName)
        .getChildFile (o.applicationName + o.filenameSuffix);
#else
    return o.getDefaultFile();
#endif
}

juce::PropertiesFile* SharedSettingsFile::userSettings()
{
    const juce::ScopedLock sl (openLock);

    if (!opened)
    {
        opened = true;

        if (const auto settings = location(); isUsable (settings))
            file = std::make_unique<juce::PropertiesFile> (settings, options());
    }

    return file.get();
}
} // namespace detail

juce::PropertiesFile* Settings::user() const
{
    return shared->userSettings();
}

bool Settings::getBool (const juce::String& key, bool fallback) const
{
    if (auto* settings = user())
        return settings->getBoolValue (key, fallback);

    return fallback;
}

bool Settings::setAndSave (const juce::String& key, const juce::var& value) const
{
    auto* settings = user();

    if (settings == nullptr)
        return false;

    settings->setValue (key, value);
    return settings->saveIfNeeded();
}
} // namespace norra6::ui
