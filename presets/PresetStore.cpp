/*
 * Implements the preset store with POSIX file calls and std::filesystem. Operations given a path
 * or name judge it on its text first, then find the file on disk ignoring ASCII case, read it
 * through a descriptor whose real type is checked after opening, and hand the bytes to the format
 * code. Listing and lookup scan the folders in order, so the first folder wins; saving writes
 * atomically to the first folder that accepts the file; renaming writes the new file before
 * removing the old one. Exceptions thrown while touching the disk become a failed Result or a
 * false return.
 */
#include "presets/PresetStore.h"

#include "presets/AtomicFile.h"
#include "presets/PresetFileName.h"

#include <algorithm>
#include <cerrno>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace halvex::presets
{

namespace fs = std::filesystem;

namespace
{
constexpr const char* notOwnedText = "That is not one of this plugin's presets.";
constexpr const char* missingText = "The preset file is missing.";
constexpr const char* readFailedText = "Could not read the preset.";
constexpr const char* tooLargeText = "That file is too large to be a preset.";
constexpr const char* wrongProductText = "This preset belongs to a different plugin.";
constexpr const char* noFolderText = "Could not find a place to keep presets.";
constexpr const char* writeFailedText =
    "Could not write the preset. Check the presets folder and free space.";
constexpr const char* renameFailedText = "Could not rename the preset.";
constexpr const char* deleteFailedText = "Could not delete the preset.";
constexpr const char* unusableFileNameText = "That name cannot be used as a file name.";

// list and existingFor parse the header from only this many leading bytes, so listing never reads
// a whole file.
constexpr size_t prefixBytes = 4096;
// Counts every directory entry examined, preset or not, in list and findPresetFileIn; entries past
// this count are never seen.
constexpr int maxEntriesPerFolder = 2000;
constexpr size_t maxListedPresets = 1000;

// The name shown is the one found on disk, which existingFor reads from the file header, so its
// capitals may differ from the name asked for.
Result alreadyExists (const std::string& foundName)
{
    return Result::fail (ResultCode::alreadyExists, "A preset called \"" + foundName + "\" already exists.");
}

// Opens for reading without following the path into anything that could block
// (a FIFO put where a preset used to be) and checks what was really opened.
struct ReadOnlyFile
{
    // fd stays -1 when open fails; O_NONBLOCK keeps open from waiting for a writer on a FIFO, and
    // O_CLOEXEC keeps the descriptor out of child processes.
    explicit ReadOnlyFile (const fs::path& path)
        : fd (::open (path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
    }

    ~ReadOnlyFile()
    {
        if (fd >= 0)
            ::close (fd);
    }

    bool isOpen() const noexcept { return fd >= 0; }

    // Callers check isOpen first; fstat reports on the object actually opened, not on whatever the
    // path names now.
    bool stat (struct stat& info) const noexcept { return ::fstat (fd, &info) == 0; }

    // Appends up to `limit` bytes; false on a read error.
    bool readUpTo (std::string& text, size_t limit)
    {
        // Each read asks only for what is left below limit, e.g. limit 4096 on an empty string
        // asks for 4096 bytes.
        char buffer[65536];

        while (text.size() < limit)
        {
            const auto wanted = std::min (sizeof (buffer), limit - text.size());
            const auto got = ::read (fd, buffer, wanted);

            // A read interrupted by a signal is retried rather than reported as an error.
            if (got < 0 && errno == EINTR)
                continue;

            if (got < 0)
                return false;

            if (got == 0)
                break;

            text.append (buffer, static_cast<size_t> (got));
        }

        return true;
    }

    int fd = -1;
};

bool isRegularFile (const fs::path& path)
{
    std::error_code ec;
    // Follows links; any error along the way counts as not a regular file.
    return fs::is_regular_file (path, ec) && !ec;
}

// Nothing at all is there any more, not even a dangling link's target: the file was
// deleted (by another instance, another host or by hand) after it was listed.
bool isGone (const fs::path& path)
{
    std::error_code ec;
    return fs::status (path, ec).type() == fs::file_type::not_found;
}

// A path that is ours but whose file has vanished is reported as missing; every other rejected
// path is notOwned.
Result ownershipFailure (const Store& store, std::string_view pathText)
{
    fs::path path;

    if (store.ownedPath (pathText, path) && isGone (path))
        return Result::fail (ResultCode::missing, missingText);

    return Result::fail (ResultCode::notOwned, notOwnedText);
}

std::string withTrailingSeparator (std::string text)
{
    if (text.empty() || text.back() != '/')
        text += '/';

    return text;
}

std::string normalizedFolderText (const fs::path& folder)
{
    // lexically_normal drops "." parts and doubled separators without touching the disk, so
    // "/a/./b" and "/a//b/" both become "/a/b/".
    return withTrailingSeparator (folder.lexically_normal().string());
}

// The preset file in `folder` for a file name. On a case-sensitive file system the
// file may have been written under other capitals (by an older name, or as
// ".HXPRESET" by hand); the product treats those as the same preset, so they are
// looked for too, the exact spelling first.
bool findPresetFileIn (const fs::path& folder, const std::string& fileName, fs::path& found)
{
    // The exact spelling costs one status call; the directory scan runs only when it fails.
    const auto exact = folder / fileName;

    if (isRegularFile (exact))
    {
        found = exact;
        return true;
    }

    std::error_code ec;
    fs::directory_iterator it (folder, fs::directory_options::skip_permission_denied, ec);
    const fs::directory_iterator end;

    // An iteration error ends the scan quietly, and a match beyond maxEntriesPerFolder entries is
    // not found.
    for (int looked = 0; !ec && it != end && looked < maxEntriesPerFolder; ++looked)
    {
        const auto& path = it->path();

        // Names are compared before the disk is asked, so only matching names cost a status call.
        if (equalsIgnoringAsciiCase (path.filename().string(), fileName) && isRegularFile (path))
        {
            found = path;
            return true;
        }

        it.increment (ec);
    }

    return false;
}
} // namespace

Store::Store (std::string code, std::vector<std::string> folderList)
    : productCode (std::move (code)), folders (std::move (folderList))
{
    // An empty folder text would otherwise stand for the current or root folder.
    folders.erase (std::remove (folders.begin(), folders.end(), std::string()), folders.end());
}

bool Store::readPrefix (const std::string& path, std::string& text)
{
    // Cleared first, so every false return leaves text empty.
    text.clear();

    try
    {
        // Checked by path before opening and again with fstat after, because the path may name
        // something else by the time it is opened.
        if (!isRegularFile (path))
            return false;

        ReadOnlyFile file (path);
        struct stat info
        {
        };

        if (!file.isOpen() || !file.stat (info) || !S_ISREG (info.st_mode))
            return false;

        if (!file.readUpTo (text, prefixBytes))
        {
            text.clear();
            return false;
        }

        // An empty file reads without error but counts as no prefix.
        return !text.empty();
    }
    catch (...)
    {
        text.clear();
        return false;
    }
}

std::vector<Entry> Store::list() const
{
    std::vector<Entry> entries;
    // Holds lower-cased header names, so the first folder's file wins over a later one with the
    // same name in other capitals.
    std::unordered_set<std::string> seenNames;

    for (const auto& folder : folders)
    {
        if (entries.size() >= maxListedPresets)
            break;

        try
        {
            std::error_code ec;
            fs::directory_iterator it (fs::path (folder), fs::directory_options::skip_permission_denied, ec);
            const fs::directory_iterator end;

            for (int looked = 0; !ec && it != end && looked < maxEntriesPerFolder; ++looked)
            {
                const auto path = it->path();
                std::string prefix;
                PresetHeader header;

                // Cheapest tests run first; the seenNames insert comes last so that only a preset
                // passing every check claims its name.
                if (hasPresetExtension (path.filename().string()) && isRegularFile (path) &&
                    readPrefix (path.string(), prefix) && readPresetHeader (prefix, header).wasOk() &&
                    header.product == productCode && seenNames.insert (asciiLowercase (header.name)).second)
                {
                    entries.push_back ({ std::move (header.name), path.string() });

                    if (entries.size() >= maxListedPresets)
                        break;
                }

                // increment with an error code ends the loop on failure where ++ would throw.
                it.increment (ec);
            }
        }
        catch (...)
        {
            // Only this folder is given up; the presets found so far stay listed.
        }
    }

    // Order by ASCII lower-casing, e.g. "bass", then "Pad", then "pad2".
    std::sort (entries.begin(), entries.end(),
               [] (const Entry& a, const Entry& b)
               {
                   const auto lowerA = asciiLowercase (a.name);
                   const auto lowerB = asciiLowercase (b.name);
                   return lowerA != lowerB ? lowerA < lowerB : a.name < b.name;
               });

    return entries;
}

bool Store::existingFor (std::string_view name, Entry& entry) const
{
    std::string normalized;

    // An invalid name can have no file, so nothing is found.
    if (validateName (name, normalized).failed())
        return false;

    try
    {
        const auto fileName = fileNameFor (normalized);

        for (const auto& folder : folders)
        {
            fs::path found;

            if (!findPresetFileIn (fs::path (folder), fileName, found))
                continue;

            std::string prefix;
            PresetHeader header;

            entry.path = found.string();
            // A file that exists but whose header cannot be read still counts as taken; its entry
            // then carries the normalized name asked for.
            entry.name = readPrefix (entry.path, prefix) && readPresetHeader (prefix, header).wasOk()
                             ? header.name
                             : normalized;
            return true;
        }
    }
    catch (...)
    {
    }

    return false;
}

bool Store::ownedFile (std::string_view pathText, fs::path& path) const
{
    fs::path candidate;

    // The disk is asked only about a path that passed the text checks.
    if (!ownedPath (pathText, candidate) || !isRegularFile (candidate))
        return false;

    path = candidate;
    return true;
}

bool Store::ownedPath (std::string_view pathText, fs::path& path) const
{
    // A NUL would end the path early for the system, so the file opened would not be
    // the one judged here.
    if (pathText.empty() || pathText.find ('\0') != std::string_view::npos)
        return false;

    // Judged on the text, before the file system is asked anything.
    for (size_t start = 0; start <= pathText.size();)
    {
        // Splits on both '/' and '\\', e.g. "dir\\..\\p" yields "dir", ".." and "p" and is
        // refused; after the last part start passes the size and the loop ends.
        const auto end = std::min (pathText.find_first_of ("/\\", start), pathText.size());

        if (pathText.substr (start, end - start) == "..")
            return false;

        start = end + 1;
    }

    const auto lastSeparator = pathText.find_last_of ("/\\");
    const auto fileName =
        lastSeparator == std::string_view::npos ? pathText : pathText.substr (lastSeparator + 1);

    // A path ending in a separator has an empty last part and is refused here.
    if (fileName.empty() || fileName == "." || fileName == ".." || !hasPresetExtension (fileName))
        return false;

    try
    {
        const fs::path candidate{ std::string (pathText) };
        // Compared as normalized text with each folder's normalized text, with no links resolved,
        // so the file must sit directly in a folder, not below it.
        const auto parent = normalizedFolderText (candidate.parent_path());

        for (const auto& folder : folders)
        {
            if (parent == normalizedFolderText (fs::path (folder)))
            {
                path = candidate;
                return true;
            }
        }
    }
    catch (...)
    {
    }

    return false;
}

Result Store::load (std::string_view pathText, Preset& preset) const
{
    preset = {};
    fs::path path;

    if (!ownedFile (pathText, path))
        return ownershipFailure (*this, pathText);

    if (!isRegularFile (path))
        return Result::fail (ResultCode::missing, missingText);

    std::string content;

    try
    {
        ReadOnlyFile file (path);
        struct stat info
        {
        };

        if (!file.isOpen() || !file.stat (info))
            return Result::fail (ResultCode::readFailed, readFailedText);

        // A non-regular object found after opening is reported as missing, like a file that
        // vanished.
        if (!S_ISREG (info.st_mode))
            return Result::fail (ResultCode::missing, missingText);

        // A negative size, or one above maxPresetFileBytes, is refused before any byte is read.
        if (info.st_size < 0 || static_cast<std::uintmax_t> (info.st_size) > maxPresetFileBytes)
            return Result::fail (ResultCode::tooLarge, tooLargeText);

        // One byte more than allowed tells a file that grew since it was sized.
        if (!file.readUpTo (content, maxPresetFileBytes + 1))
            return Result::fail (ResultCode::readFailed, readFailedText);

        if (content.size() > maxPresetFileBytes)
            return Result::fail (ResultCode::tooLarge, tooLargeText);
    }
    catch (...)
    {
        return Result::fail (ResultCode::readFailed, readFailedText);
    }

    // Parsing and the product check are left to readPreset; content here is at most
    // maxPresetFileBytes.
    return readPreset (content, productCode, preset);
}

Result Store::save (Preset preset, bool replace) const
{
    // Product, name and serialization are checked before the disk is touched, so these errors are
    // reported even when there are no folders.
    if (preset.product != productCode)
        return Result::fail (ResultCode::wrongProduct, wrongProductText);

    std::string normalized;

    if (auto nameCheck = validateName (preset.name, normalized); nameCheck.failed())
        return nameCheck;

    // The file keeps the normalized name, the same one fileNameFor and existingFor work from.
    preset.name = normalized;
    std::string text;

    if (auto written = serialize (preset, text); written.failed())
        return written;

    if (folders.empty())
        return Result::fail (ResultCode::noPresetFolder, noFolderText);

    // With replace set the conflict check is skipped, and the write goes over whichever file
    // findPresetFileIn finds.
    if (!replace)
        if (Entry found; existingFor (normalized, found))
            return alreadyExists (found.name);

    const auto fileName = fileNameFor (normalized);

    for (const auto& folder : folders)
    {
        try
        {
            // Replacing writes over the file that is there, whatever its capitals,
            // so that one preset never ends up as two files.
            fs::path target;

            if (!findPresetFileIn (fs::path (folder), fileName, target))
                target = fs::path (folder) / fileName;

            // On a failed write or an exception the next folder is tried; writeFailed comes only
            // when every folder fails.
            if (writeTextFileAtomic (target, text))
                return Result::ok();
        }
        catch (...)
        {
        }
    }

    return Result::fail (ResultCode::writeFailed, writeFailedText);
}

Result Store::rename (const Entry& entry, std::string_view newName) const
{
    Preset preset;

    // Loading first proves the entry is ours, readable and of this product, and yields the content
    // to write under the new name.
    if (auto loaded = load (entry.path, preset); loaded.failed())
        return loaded;

    std::string normalized;

    if (auto nameCheck = validateName (newName, normalized); nameCheck.failed())
        return nameCheck;

    fs::path oldPath;

    // load does not return the path it resolved, so the path is judged again here to get oldPath.
    if (!ownedFile (entry.path, oldPath))
        return ownershipFailure (*this, entry.path);

    const auto newFileName = fileNameFor (normalized);
    const auto oldFileName = oldPath.filename().string();
    // Compared ignoring case, so renaming "Pad" to "PAD" targets the same file and is never found
    // as a conflict with itself.
    const auto sameFile = equalsIgnoringAsciiCase (newFileName, oldFileName);

    if (!sameFile)
        if (Entry found; existingFor (normalized, found))
            return alreadyExists (found.name);

    preset.name = normalized;
    std::string text;

    if (auto written = serialize (preset, text); written.failed())
        return written;

    fs::path newPath;

    try
    {
        // The new file goes in the folder of the old one, not in the first folder.
        newPath = oldPath.parent_path() / newFileName;
    }
    catch (...)
    {
        return Result::fail (ResultCode::invalidName, unusableFileNameText);
    }

    // The new file is written before the old one is removed, so a failed write leaves the preset
    // as it was.
    if (!writeTextFileAtomic (newPath, text))
        return Result::fail (ResultCode::writeFailed, renameFailedText);

    std::error_code ignored;

    if (!sameFile)
    {
        // A failed removal is ignored and the rename still reports success.
        fs::remove (oldPath, ignored);
    }
    else if (newFileName != oldFileName)
    {
        // Only the capitals changed. A case-insensitive file system has just replaced
        // the file in place; a case-sensitive one now holds the old spelling as well,
        // which would show the old name again, so that one goes.
        std::error_code ec;

        // When equivalence cannot be decided, the old spelling is kept.
        if (!fs::equivalent (oldPath, newPath, ec) && !ec)
            fs::remove (oldPath, ignored);
    }

    return Result::ok();
}

Result Store::remove (const Entry& entry) const
{
    fs::path path;

    if (!ownedFile (entry.path, path))
        return ownershipFailure (*this, entry.path);

    std::error_code ec;
    // fs::remove returns false when nothing was there, which is reported as a failed delete just
    // like an error.
    const auto removed = fs::remove (path, ec);

    if (ec || !removed)
        return Result::fail (ResultCode::writeFailed, deleteFailedText);

    return Result::ok();
}

} // namespace halvex::presets
