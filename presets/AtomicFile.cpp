/*
 * Replaces a file by writing the text to an exclusively created temporary file in the same folder,
 * syncing it and renaming it over the target. writeAll feeds the text in bounded chunks.
 * TemporaryFile holds the descriptor and path, so every early return closes the descriptor and
 * unlinks the file until the rename has succeeded.
 */
#include "presets/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace halvex::presets
{

namespace
{
constexpr int maxNameAttempts = 64;
constexpr size_t maxChunkBytes = 1048576;

// The counter is shared by every call in the process, so fetch_add gives each attempt its own
// suffix, even across threads.
std::atomic<unsigned long long> temporaryNameCounter{ 0 };

bool writeAll (int fd, std::string_view text)
{
    while (!text.empty())
    {
        const auto chunk = std::min (text.size(), maxChunkBytes);
        const auto written = ::write (fd, text.data(), chunk);

        // An interrupted write is retried. A zero-byte write fails instead of looping.
        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        // A partial write drops only the bytes written. For example, 3 MiB goes out as three 1 MiB
        // writes at least.
        text.remove_prefix (static_cast<size_t> (written));
    }

    return true;
}

// Owns the temporary file until it has been renamed into place.
struct TemporaryFile
{
    std::filesystem::path path;
    int fd = -1;
    bool renamed = false;

    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close (fd);

        if (!renamed && !path.empty())
            ::unlink (path.c_str());
    }

    bool close()
    {
        const auto result = ::close (fd);
        // Setting fd to -1 stops the destructor from closing the descriptor twice.
        fd = -1;
        return result == 0;
    }
};
} // namespace

bool writeTextFileAtomic (const std::filesystem::path& target, std::string_view text)
{
    try
    {
        const auto fileName = target.filename().string();

        if (fileName.empty() || fileName == "." || fileName == "..")
            return false;

        const auto folder = target.parent_path();
        std::error_code ignored;

        // An error here surfaces when open fails.
        if (!folder.empty())
            std::filesystem::create_directories (folder, ignored);

        const auto stem = fileName + ".tmp-" + std::to_string (::getpid()) + "-";
        TemporaryFile temporary;

        for (int attempt = 0; attempt < maxNameAttempts; ++attempt)
        {
            const auto candidate = folder / (stem + std::to_string (temporaryNameCounter.fetch_add (1)));
            const auto fd = ::open (candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

            if (fd >= 0)
            {
                temporary.path = candidate;
                temporary.fd = fd;
                break;
            }

            // Only a name collision is retried. After 64 collisions fd stays -1.
            if (errno != EEXIST)
                return false;
        }

        if (temporary.fd < 0)
            return false;

        // The data must be on disk before the rename makes it the preset, or a power
        // cut could leave an empty file where the old preset used to be.
        if (!writeAll (temporary.fd, text) || ::fsync (temporary.fd) != 0 || !temporary.close())
            return false;

        if (::rename (temporary.path.c_str(), target.c_str()) != 0)
            return false;

        temporary.renamed = true;
        return true;
    }
    catch (...)
    {
        // A thrown exception becomes false, and the destructor still removes the temporary file.
        return false;
    }
}

} // namespace halvex::presets
