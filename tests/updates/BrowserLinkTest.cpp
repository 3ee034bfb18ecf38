/*
 * Tests that browserLinkFor passes well-formed http and https addresses through unchanged and puts
 * the downloads page in place of anything else. A second test checks that openInBrowser hands each
 * address over as a single argument. It puts an executable script named xdg-open first in PATH
 * that appends its first argument to a file, then checks that file and that a shell substitution
 * in a page created no file.
 */
#include "UpdateTestSupport.h"

#include "updates/BrowserLink.h"
#include "updates/UpdateService.h"

#include <cstdlib>

using halvex::updates::browserLinkFor;
using halvex::updates::downloadsPage;
using halvex::updates::openInBrowser;

// The release page comes from the network; only a web address is opened as it is.
TEST (BrowserLink, OnlyWebAddressesAreOpenedAsTheyAre)
{
    // Kept as they are: either scheme in any case, a query and a fragment, user info with a port,
    // parentheses, a plus sign and quotes in the path, and a bracketed IPv6 host.
    const juce::String kept[] = {
        "https://halvex.audio/releases/1.3.0",
        "http://halvex.audio/r?v=1.3.0&os=linux#notes",
        "HTTPS://Halvex.Audio/R",
        "https://user@halvex.audio:8443/r/(1)+'x'",
        "https://[::1]:8080/r",
    };

    for (const auto& page : kept)
        EXPECT_EQ (browserLinkFor (page), page);

    // Replaced: empty text, no scheme, other schemes, no host, a host starting with "-", shell
    // substitution and quoting characters, a space, a backslash, a newline, a non-ASCII character,
    // and a path of 3000 characters.
    const juce::String replaced[] = {
        "",
        "halvex.audio/releases",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://halvex.audio/x",
        "https://",
        "https:///path",
        "https://-oProxyCommand=x/",
        "https://halvex.audio/$(touch pwned)",
        "https://halvex.audio/`id`",
        "https://halvex.audio/\"; id; \"",
        "https://halvex.audio/a b",
        "https://halvex.audio/a\\b",
        "https://halvex.audio/\n",
        juce::String (juce::CharPointer_UTF8 ("https://halvex.audio/\xc3\xa9")),
        "https://halvex.audio/" + juce::String::repeatedString ("a", 3000),
    };

    // Only the first 60 characters are printed on failure, which keeps the 3000-character case
    // readable.
    for (const auto& page : replaced)
        EXPECT_EQ (browserLinkFor (page), downloadsPage()) << page.substring (0, 60);

    EXPECT_EQ (downloadsPage(), "https://halvex.audio/downloads");
}

// The system's browser is started through a shell; a crafted page must reach it
// as the downloads page and run nothing. A stand-in xdg-open records what it got.
TEST (BrowserLink, ACraftedPageRunsNothing)
{
    const auto folder = updatetest::freshConfigHome().getChildFile ("bin");
    folder.createDirectory();
    const auto record = folder.getChildFile ("opened.txt");
    const auto marker = folder.getChildFile ("pwned");

    const auto opener = folder.getChildFile ("xdg-open");
    // The script writes "$1" on a line of its own, so each call adds one line holding exactly the
    // argument it received.
    opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.getFullPathName() + "'\n", false,
                            false, "\n");
    opener.setExecutePermission (true);

    // The folder goes first in PATH so this script is found before any other xdg-open.
    const juce::String oldPath (std::getenv ("PATH"));
    ::setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    // If the first page reached a shell unquoted, the substitution would create the marker file.
    const juce::String pages[] = { "https://halvex.audio/$(touch " + marker.getFullPathName() + ")",
                                   "https://halvex.audio/releases/1.3.0" };

    for (const auto& page : pages)
        EXPECT_TRUE (openInBrowser (page));

    const auto linesOpened = [&]
    {
        juce::StringArray lines;
        lines.addLines (record.loadFileAsString().trim());
        return lines;
    };

    // PATH is restored straight after the wait and before any ASSERT, so a failed assertion cannot
    // leave the changed PATH behind for later tests.
    const auto bothOpened = updatetest::pumpUntil ([&] { return linesOpened().size() >= 2; }, 5000);
    ::setenv ("PATH", oldPath.toRawUTF8(), 1);

    ASSERT_TRUE (bothOpened);
    auto lines = linesOpened();
    // The two openings can finish in either order, so the lines are sorted before comparing.
    lines.sort (false);
    EXPECT_EQ (lines.joinIntoString (" "),
               "https://halvex.audio/downloads https://halvex.audio/releases/1.3.0");
    // No marker file means the substitution never ran.
    EXPECT_FALSE (marker.exists());
}
