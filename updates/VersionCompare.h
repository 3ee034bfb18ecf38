#pragma once

#include <juce_core/juce_core.h>

namespace halvex::updates
{
/** True when `latest` names a newer version than `current`.

    Both are split at "." (empty pieces count, a missing piece is the empty
    text). Pieces of digits alone on both sides compare by their value, any
    other pair as text, code point by code point; the first pair that differs
    decides. So 1.10 is newer than 1.9 and 1.2.0 newer than 1.2, while 1.10b
    is older than 1.9 (the text "10b" sorts below "9"). Empty texts are never
    newer. Values of any length compare correctly: nothing is converted to a
    machine integer.
*/
bool isNewerVersion (const juce::String& latest, const juce::String& current);

/** True when the text looks like a release version the service may announce:
    one to `maxPieces` pieces separated by ".", each starting with one to nine
    digits followed by letters, digits or "-" (so "1.3.0", "2.0b", "1.4.0-rc1"),
    at most `maxLength` characters in all. Anything else (words, signs,
    blanks, huge numbers, thousands of pieces) is not a version.
*/
bool isPlausibleVersion (const juce::String& text);

static constexpr int maxVersionPieces = 6;
static constexpr int maxVersionLength = 40;
} // namespace halvex::updates
