#pragma once

#include <juce_core/juce_core.h>

namespace halvex::updates
{
/** The address to open in the browser for a release page that arrived from the
    network.

    Only an absolute http or https URL with a host, made of the characters a URL
    may hold and at most maxLinkLength long, is opened as it is. Anything else
    (another scheme such as file: or javascript:, blanks, quotes, "$", "`",
    "\\", control characters, an empty page) gives the maker's downloads page:
    the text reaches a shell on some systems, and a link from the network must
    never become a command or a local file.
*/
juce::String browserLinkFor (const juce::String& page);

/** Opens browserLinkFor(page) in the default browser. Returns false when no
    browser could be started.
*/
bool openInBrowser (const juce::String& page);

static constexpr int maxLinkLength = 2048;
} // namespace halvex::updates
