#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halvex::presets
{

/** The shapes that the default preset folders take on each kind of system. */
enum class FolderLayout
{
    windows,    ///< base + "\Halvex Audio\Presets\" + folder name
    macOS,      ///< home + "/Library/Application Support/Halvex Audio/Presets/" + folder name
    freedesktop ///< home + "/.local/share/Halvex Audio/Presets/" + folder name
};

/** Builds the list of default preset folders for one layout.

    On the home-based layouts there is one folder per non-empty home, the account home
    first and the sandbox home second, so that a sandboxed host still finds (and
    prefers) the presets the user made elsewhere. A folder name that cannot safely be
    one path component gives an empty list, and saving then reports that there is no
    place for presets.
*/
std::vector<std::string> userPresetDirectoriesFor (FolderLayout layout, std::string_view windowsBase,
                                                   std::string_view accountHome, std::string_view sandboxHome,
                                                   std::string_view folderName);

/** userPresetDirectoriesFor with this system's layout and the current homes. */
std::vector<std::string> defaultUserPresetDirectories (std::string_view folderName);

} // namespace halvex::presets
