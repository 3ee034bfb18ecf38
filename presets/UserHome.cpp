/*
 * Looks up home folders on a POSIX system: the account's home from the password database for the
 * real user id, falling back to HOME, and a sandbox home that is HOME only when it differs.
 */
#include "presets/UserHome.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace halvex::presets
{

std::string environmentValue (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr ? std::string (value) : std::string();
}

std::string accountHomeDirectory()
{
    const auto suggested = ::sysconf (_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit; 16384 bytes is used then.
    std::vector<char> buffer (suggested > 0 ? static_cast<size_t> (suggested) : 16384);

    passwd entry{};
    passwd* found = nullptr;

    if (::getpwuid_r (::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != 0)
        return found->pw_dir;

    return environmentValue ("HOME");
}

std::string sandboxHomeDirectory()
{
    auto home = environmentValue ("HOME");

    if (home.empty() || home == accountHomeDirectory())
        return {};

    return home;
}

} // namespace halvex::presets
