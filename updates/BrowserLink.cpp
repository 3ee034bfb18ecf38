#include "updates/BrowserLink.h"

#include "updates/UpdateService.h"

namespace halvex::updates
{
namespace
{
// RFC 3986's unreserved and reserved characters and "%", less "$", which a
// shell expands even inside double quotes.
bool isSafeUrlCharacter (juce::juce_wchar c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;

    return juce::String ("-._~:/?#[]@!&'()*+,;=%").containsChar (c);
}

bool isSafeWebLink (const juce::String& link)
{
    if (link.isEmpty() || link.length() > maxLinkLength)
        return false;

    for (auto p = link.getCharPointer(); !p.isEmpty(); ++p)
        if (!isSafeUrlCharacter (*p))
            return false;

    const auto scheme = link.upToFirstOccurrenceOf ("://", false, false).toLowerCase();

    if (scheme != "http" && scheme != "https")
        return false;

    const auto rest = link.fromFirstOccurrenceOf ("://", false, false);
    const auto authority = rest.upToFirstOccurrenceOf ("/", false, false)
                               .upToFirstOccurrenceOf ("?", false, false)
                               .upToFirstOccurrenceOf ("#", false, false);
    const auto host =
        authority.fromLastOccurrenceOf ("@", false, false).upToLastOccurrenceOf (":", false, false);

    return host.isNotEmpty() && !host.startsWith ("-");
}
} // namespace

juce::String browserLinkFor (const juce::String& page)
{
    return isSafeWebLink (page) ? page : downloadsPage();
}

bool openInBrowser (const juce::String& page)
{
    // Handed over as it is: a round trip through juce::URL would re-encode it.
    return juce::Process::openDocument (browserLinkFor (page), {});
}
} // namespace halvex::updates
