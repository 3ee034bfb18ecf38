#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace halvex::updates
{
/** What the update service announced for one platform. */
struct ServiceAnswer
{
    juce::String latest;   ///< the newest version, never empty
    juce::String page;     ///< the release's web page ("" = none)
    juce::String download; ///< the download link for this platform ("" = none)
};

/** The text of a response body, as the framework's createStringFromData reads
    it (a UTF-16 or UTF-8 byte order mark is honoured; bytes that are not UTF-8
    are read as Windows-1252), with one difference: the framework's UTF-8 check
    lets overlong and surrogate sequences through, and a string holding them
    breaks the framework's own string functions (they measure a text by its
    decoded characters and copy it by its bytes, and write past the end). Such
    bytes are not UTF-8, so they too are read as Windows-1252.
*/
juce::String bodyText (const void* data, size_t numBytes);

/** Reads the service's answer for the platform `token` ("mac", "win", "linux").

    The body must be a JSON object. The newest version is "latest"; when that is
    empty, the platform's own property ("macVersion", "winVersion",
    "linuxVersion"); when still empty, "version"; then trimmed. A "latest" of
    blanks alone therefore yields no version. "page" is trimmed; the download
    link is the "download" object's entry named by the token, trimmed.

    Only JSON strings count: a number, a boolean, an array or an object where
    text belongs reads as missing. The answer counts only when the version is a
    plausible version text (see isPlausibleVersion); otherwise there is no
    answer. A body that nests deeper than any answer would, or holds a number
    or an exponent of more digits than the framework's parser can gather, is
    refused unread: that parser recurses once per level and overflows on such
    numbers.
*/
std::optional<ServiceAnswer> readServiceAnswer (const juce::String& body, const juce::String& token);

/** How deeply arrays and objects may nest in a body before it is refused unread. */
static constexpr int maxJsonNesting = 32;

/** The most digits in a row a number in the body may have before it is refused
    unread, and the most an exponent may have.
*/
static constexpr int maxJsonNumberDigits = 18;
static constexpr int maxJsonExponentDigits = 9;
} // namespace halvex::updates
