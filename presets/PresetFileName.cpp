/*
 * Turns any preset name into a file stem and a file name that desktop file systems accept, and
 * provides the ASCII case-folding helpers and the preset-extension test. fileStemFor walks the
 * name as UTF-8 with the format code's decoder and replaces each undecodable byte, control
 * character and forbidden punctuation mark with '_'. It then fixes a leading dot, trailing spaces
 * and dots, an empty result and device names, in that order. Last, it shortens an over-long stem
 * and adds a hash of the full name. fileNameFor only appends the extension.
 */
#include "presets/PresetFileName.h"

#include "presets/PresetFormat.h"
#include "presets/PresetHash.h"

namespace halvex::presets
{

namespace
{
constexpr size_t maxStemBytes = 96;
// 87 bytes plus '-' plus 8 hex digits gives 96, so a shortened stem never exceeds maxStemBytes.
constexpr size_t cutStemBytes = 87;

bool isReplacedInFileName (char32_t c) noexcept
{
    return c <= 0x1f || (c >= 0x7f && c <= 0x9f) || isForbiddenInFileNames (c);
}

void trimTrailingSpacesAndDots (std::string& stem)
{
    const auto last = stem.find_last_not_of (" .");
    // A stem made only of spaces and dots gives npos, so everything is erased.
    stem.erase (last == std::string::npos ? 0 : last + 1);
}

char lowerAscii (char c) noexcept
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char> (c - 'A' + 'a') : c;
}

// "con", "prn", "aux", "nul", and "com" or "lpt" followed by one digit, including
// the superscript digits that Windows also treats as device numbers.
bool isReservedDeviceName (std::string_view part)
{
    const auto lower = asciiLowercase (part);

    if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul")
        return true;

    // A shorter string yields itself here, so "co" cannot match.
    const auto base = std::string_view (lower).substr (0, 3);

    if (base != "com" && base != "lpt")
        return false;

    const auto number = std::string_view (lower).substr (3);

    if (number.size() == 1)
        return number[0] >= '0' && number[0] <= '9';

    // Any other suffix length after "com" or "lpt" fails, so "com" and "com10" are not reserved.
    return number == "\xc2\xb9" || number == "\xc2\xb2" || number == "\xc2\xb3";
}
} // namespace

std::string asciiLowercase (std::string_view text)
{
    std::string lower (text);

    for (auto& c : lower)
        c = lowerAscii (c);

    return lower;
}

bool equalsIgnoringAsciiCase (std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii (a[i]) != lowerAscii (b[i]))
            return false;

    return true;
}

bool hasPresetExtension (std::string_view fileName) noexcept
{
    // The size must be strictly greater, so a file name that is only the extension is refused.
    return fileName.size() > presetFileExtension.size() &&
           equalsIgnoringAsciiCase (fileName.substr (fileName.size() - presetFileExtension.size()),
                                    presetFileExtension);
}

bool isForbiddenInFileNames (char32_t c) noexcept
{
    switch (c)
    {
        case '"':
        case '*':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
        case '\\':
        case '|':
            return true;
        default:
            return false;
    }
}

std::string fileStemFor (std::string_view name)
{
    std::string stem;
    // Each input byte yields at most one output byte before the later fix-ups, so this is enough
    // room.
    stem.reserve (name.size());

    for (size_t pos = 0; pos < name.size();)
    {
        const auto start = pos;
        char32_t c = 0;

        // On failure decodeUtf8 leaves pos where it was, so the explicit step is needed to move
        // on. Each bad byte becomes one '_'.
        if (!detail::decodeUtf8 (name, pos, c))
        {
            stem += '_';
            ++pos;
        }
        else if (isReplacedInFileName (c))
        {
            // pos is already past the whole sequence, so a multi-byte character becomes a single
            // '_'.
            stem += '_';
        }
        else
        {
            stem.append (name.substr (start, pos - start));
        }
    }

    if (!stem.empty() && stem[0] == '.')
        stem[0] = '_';

    trimTrailingSpacesAndDots (stem);

    // The empty case comes from an empty name or from trimming, e.g. " . " becomes "preset".
    if (stem.empty())
        stem = "preset";

    // Only the part before the first dot is tested, so "Aux" becomes "_Aux" and "con.x" becomes
    // "_con.x".
    if (isReservedDeviceName (std::string_view (stem).substr (0, stem.find ('.'))))
        stem.insert (0, 1, '_');

    if (stem.size() > maxStemBytes)
    {
        // Cut on a character boundary, never inside a UTF-8 sequence.
        auto cut = cutStemBytes;

        // The stem is longer than 96 bytes here, so index 87 exists. The loop steps back over
        // continuation bytes to reach a lead byte.
        while (cut > 0 && (static_cast<unsigned char> (stem[cut]) & 0xc0) == 0x80)
            --cut;

        stem.erase (cut);
        trimTrailingSpacesAndDots (stem);
        stem += '-';
        // The hash is taken over the original name rather than the stem, so long names that share
        // their first 87 bytes still get different suffixes.
        stem += toLowerHex (presetHash (name) & 0xffffffffu, 8);
    }

    return stem;
}

std::string fileNameFor (std::string_view name)
{
    return fileStemFor (name) + std::string (presetFileExtension);
}

} // namespace halvex::presets
