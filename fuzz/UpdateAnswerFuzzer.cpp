// Feeds arbitrary bytes to the reader of the update service's answer, as the
// body of a response, and to the version comparison.
//
// Besides the sanitizers' own findings it checks the promises the rest of the
// update check relies on: an accepted answer holds a plausible, trimmed version
// and trimmed links; the link opened in the browser is a plain web address or
// the downloads page; no two versions are each newer than the other.
#include "updates/BrowserLink.h"
#include "updates/ServiceAnswer.h"
#include "updates/UpdateService.h"
#include "updates/VersionCompare.h"

#include <cstdint>
#include <cstdlib>

namespace
{
void check (bool promise)
{
    if (!promise)
        std::abort();
}

bool isTrimmed (const juce::String& s)
{
    return s == s.trim();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace halvex::updates;

    const auto body = bodyText (data, size);

    for (const auto* token : { "linux", "mac", "win" })
    {
        if (const auto answer = readServiceAnswer (body, token))
        {
            check (isPlausibleVersion (answer->latest));
            check (isTrimmed (answer->latest) && isTrimmed (answer->page) && isTrimmed (answer->download));

            const auto link = browserLinkFor (answer->page);
            check (link == downloadsPage() || link.startsWithIgnoreCase ("http://")
                   || link.startsWithIgnoreCase ("https://"));
            check (!link.containsAnyOf ("$`\"\\ \t\r\n"));
        }
    }

    // Two versions, split at the first line break.
    const auto a = body.upToFirstOccurrenceOf ("\n", false, false);
    const auto b = body.fromFirstOccurrenceOf ("\n", false, false);
    check (!(isNewerVersion (a, b) && isNewerVersion (b, a)));
    check (!isNewerVersion (a, a));

    return 0;
}
