/*
 * Builds this build's update endpoint from the maker's site and fixed paths. The platform token is
 * chosen at compile time from the framework's platform macros.
 */
#include "updates/UpdateService.h"

namespace halvex::updates
{
namespace
{
constexpr const char* makerSite = "https://halvex.audio";
constexpr const char* updatesPath = "/api/updates";
constexpr const char* downloadsPath = "/downloads";
} // namespace

Service Service::forThisBuild()
{
    return { "Qb2x", HALVEX_UPDATES_CURRENT_VERSION, juce::String (makerSite) + updatesPath };
}

juce::String platformToken()
{
#if JUCE_MAC
    return "mac";
#elif JUCE_WINDOWS
    return "win";
#else
    return "linux";
#endif
}

juce::String downloadsPage()
{
    return juce::String (makerSite) + downloadsPath;
}
} // namespace halvex::updates
