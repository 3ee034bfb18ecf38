/*
 * Builds the list of default folders where user presets live. isUsableFolderName first decides
 * whether the folder name can stand as one path component. userPresetDirectoriesFor then joins it
 * to a fixed middle path under either the Windows base or each non-empty home.
 * defaultUserPresetDirectories picks the layout at compile time from JUCE's platform macros and
 * supplies this system's base or homes.
 */
#include "presets/PresetFolders.h"

#include "presets/PresetFileName.h"
#include "presets/UserHome.h"

#include <juce_core/juce_core.h>

namespace halvex::presets
{

namespace
{
bool isUsableFolderName (std::string_view name) noexcept
{
    // A name longer than 120 bytes, "." or "..", or one ending in a space or dot is refused.
    if (name.empty() || name.size() > 120 || name == "." || name == ".." || name.back() == ' ' ||
        name.back() == '.')
        return false;

    for (const auto c : name)
    {
        const auto byte = static_cast<unsigned char> (c);

        // The check runs byte by byte, so the bytes of multi-byte UTF-8 characters (0x80 and
        // above) pass. Only control bytes and the forbidden punctuation fail.
        if (byte < 0x20 || byte == 0x7f || isForbiddenInFileNames (static_cast<char32_t> (byte)))
            return false;
    }

    return true;
}
} // namespace

std::vector<std::string> userPresetDirectoriesFor (FolderLayout layout, std::string_view windowsBase,
                                                   std::string_view accountHome, std::string_view sandboxHome,
                                                   std::string_view folderName)
{
    std::vector<std::string> folders;

    // A bad folder name gives an empty list for every layout.
    if (!isUsableFolderName (folderName))
        return folders;

    if (layout == FolderLayout::windows)
    {
        // An empty base adds nothing, so the Windows list holds zero or one folder.
        if (!windowsBase.empty())
            folders.push_back (std::string (windowsBase) + "\\Halvex Audio\\Presets\\" +
                               std::string (folderName));

        return folders;
    }

    const std::string_view middle = layout == FolderLayout::macOS
                                        ? "/Library/Application Support/Halvex Audio/Presets/"
                                        : "/.local/share/Halvex Audio/Presets/";

    // The account home comes first, and empty homes are skipped.
    for (const auto home : { accountHome, sandboxHome })
        if (!home.empty())
            folders.push_back (std::string (home) + std::string (middle) + std::string (folderName));

    return folders;
}

std::vector<std::string> defaultUserPresetDirectories (std::string_view folderName)
{
#if JUCE_WINDOWS
    const auto base =
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName();
    // The Windows layout uses only the base, so both homes are passed empty.
    return userPresetDirectoriesFor (FolderLayout::windows, base.toStdString(), {}, {}, folderName);
#elif JUCE_MAC
    return userPresetDirectoriesFor (FolderLayout::macOS, {}, accountHomeDirectory(), sandboxHomeDirectory(),
                                     folderName);
#else
    return userPresetDirectoriesFor (FolderLayout::freedesktop, {}, accountHomeDirectory(),
                                     sandboxHomeDirectory(), folderName);
#endif
}

} // namespace halvex::presets
