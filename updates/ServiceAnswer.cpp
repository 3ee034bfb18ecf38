#include "updates/ServiceAnswer.h"

#include "updates/VersionCompare.h"

#include "presets/PresetFormat.h"

#include <cstdint>
#include <limits>

namespace halvex::updates
{
namespace
{
// True when the framework's JSON parser can be given the body without harm: it
// recurses once per level of nesting, it gathers the digits of a number in a
// 64-bit integer and those of an exponent in a 32-bit one, and longer runs of
// digits overflow them. After a minus sign and any white space it takes the
// next character as a digit whatever it is, even the end of the text, and reads
// on past it; so a minus must be followed by a digit. Strings are skipped.
bool isSafeToParse (const juce::String& body)
{
    int depth = 0, digitRun = 0, digitLimit = 0;
    juce::juce_wchar previous = 0, beforePrevious = 0;
    bool inString = false, escaped = false, minusWantsDigit = false;

    for (auto p = body.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;

            continue;
        }

        if (minusWantsDigit && !(c >= '0' && c <= '9'))
        {
            if (!juce::CharacterFunctions::isWhitespace (c))
                return false;

            continue;
        }

        minusWantsDigit = false;

        if (c >= '0' && c <= '9')
        {
            if (digitRun == 0)
            {
                const auto isE = [] (juce::juce_wchar x) { return x == 'e' || x == 'E'; };
                const auto exponent =
                    isE (previous) || ((previous == '+' || previous == '-') && isE (beforePrevious));
                digitLimit = exponent ? maxJsonExponentDigits : maxJsonNumberDigits;
            }

            if (++digitRun > digitLimit)
                return false;

            continue;
        }

        digitRun = 0;
        beforePrevious = previous;
        previous = c;

        if (c == '"')
            inString = true;
        else if (c == '-')
            minusWantsDigit = true;
        else if ((c == '[' || c == '{') && ++depth > maxJsonNesting)
            return false;
        else if (c == ']' || c == '}')
            --depth;
    }

    return !minusWantsDigit;
}

// A property's text when it is a JSON string, "" otherwise.
juce::String textOf (const juce::var& object, const char* name)
{
    const auto& value = object[name];
    return value.isString() ? value.toString() : juce::String();
}
} // namespace

juce::String bodyText (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);

    if (bytes == nullptr || numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max())
        return {};

    const auto isUtf16 = numBytes >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes) ||
                                           juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes));
    const auto skip = numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes) ? 3u : 0u;

    if (isUtf16)
        return juce::String::createStringFromData (data, (int) numBytes);

    // Read here rather than by the framework, which reads a byte past the end
    // of a body that holds nothing but a byte order mark.
    const auto* text = reinterpret_cast<const char*> (bytes + skip);

    if (halvex::presets::isWellFormedUtf8 (std::string_view (text, numBytes - skip)))
        return juce::String::fromUTF8 (text, (int) (numBytes - skip));

    juce::String latin;
    latin.preallocateBytes (numBytes * 3);

    for (size_t i = skip; i < numBytes && bytes[i] != 0; ++i)
        latin += juce::String::charToString (
            juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage (bytes[i]));

    return latin;
}

std::optional<ServiceAnswer> readServiceAnswer (const juce::String& body, const juce::String& token)
{
    if (!isSafeToParse (body))
        return std::nullopt;

    const auto json = juce::JSON::parse (body);

    if (!json.isObject())
        return std::nullopt;

    auto latest = textOf (json, "latest");

    if (latest.isEmpty())
        latest = textOf (json, (token + "Version").toRawUTF8());

    if (latest.isEmpty())
        latest = textOf (json, "version");

    latest = latest.trim();

    if (!isPlausibleVersion (latest))
        return std::nullopt;

    ServiceAnswer answer;
    answer.latest = latest;
    answer.page = textOf (json, "page").trim();

    if (const auto& download = json["download"]; download.isObject())
        answer.download = textOf (download, token.toRawUTF8()).trim();

    return answer;
}
} // namespace halvex::updates
