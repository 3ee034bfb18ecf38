#pragma once

#include "presets/PresetFormat.h"
#include "presets/PresetResult.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace halvex::presets
{

/** One preset file as the list shows it. */
struct Entry
{
    /** The display name, as stored in the file's header. */
    std::string name;

    /** Absolute path of the file. */
    std::string path;
};

/** The user presets of one product, kept as files in an ordered list of folders.

    A store is a plain value that is built again for every operation and looks at the
    disk afresh each time: there is no cache to go stale when another instance of the
    plug-in (or another host) saves into the same folders. Writing goes to the first
    folder that accepts the file; reading and listing look at all of them, the first
    folder winning when two hold the same name.

    Nothing the store is given, neither a path, a name nor the content of a file, can
    make it read or write outside its own folders: paths are accepted only when they
    name a preset file directly inside one of the folders, and names only ever become
    file names through fileStemFor.

    Names are compared ignoring the capitals of ASCII letters everywhere, so "Pad" and
    "pad" are one preset even on a file system that would keep them apart.
*/
class Store
{
public:
    Store (std::string productCode, std::vector<std::string> folders);

    const std::string& getProductCode() const noexcept { return productCode; }
    const std::vector<std::string>& getFolders() const noexcept { return folders; }

    /** Reads at most the first 4096 bytes of a file. True only when the path is a
        regular file that opens and gives at least one byte.
    */
    static bool readPrefix (const std::string& path, std::string& text);

    /** The presets of this product in all folders, sorted by name ignoring ASCII case.

        Never fails: unreadable, foreign and damaged files are simply left out. To keep
        the menu quick on a large or wrong folder, at most 2000 entries are looked at in
        each folder and the list stops at 1000 presets.
    */
    std::vector<Entry> list() const;

    /** Finds the file that saving `name` would replace, searching the folders in order.
        The entry's name is the one inside the file when its header can be read, so
        the user is told what is really there.
    */
    bool existingFor (std::string_view name, Entry& entry) const;

    /** Accepts only a regular preset file directly inside one of the store's folders,
        judged on the text of the path (no ".." anywhere, no links resolved).
    */
    bool ownedFile (std::string_view pathText, std::filesystem::path& path) const;

    /** The same judgement on the text of the path alone, without asking whether a
        regular file is there. It tells a listed preset that has since been deleted
        (reported as missing) from a path that was never one of ours.
    */
    bool ownedPath (std::string_view pathText, std::filesystem::path& path) const;

    /** Loads one of this store's preset files. `preset` is cleared first and filled
        only on success.
    */
    Result load (std::string_view pathText, Preset& preset) const;

    /** Saves a captured preset under its (validated and trimmed) name. Unless
        `replace` is set, a name that is taken is refused with alreadyExists.
    */
    Result save (Preset preset, bool replace) const;

    /** Gives a listed preset a new name, in the folder it is in. A change of capitals
        only is the same preset and never a conflict.
    */
    Result rename (const Entry& entry, std::string_view newName) const;

    /** Deletes a listed preset's file. */
    Result remove (const Entry& entry) const;

private:
    std::string productCode;
    std::vector<std::string> folders;
};

} // namespace halvex::presets
