/*
 * Writes and reads the line-based preset text format, and validates names, product codes,
 * parameter ids and extra keys. serialize checks the whole preset, builds the body in the fixed
 * line order and appends an "end" line holding the hash of that body. readPreset refuses CR and
 * NUL and then parses the header through parseHeaderLines, which it shares with readPresetHeader.
 * It then reads the two counted sections, rejecting duplicates, and requires the "end" line to be
 * the last line with a hash that matches. Every failure returns a Result with a code and one of
 * the fixed sentences, and the output arguments receive data only on success.
 */
#include "presets/PresetFormat.h"

#include "presets/PresetHash.h"

#include <cmath>
#include <cstring>
#include <unordered_set>

namespace halvex::presets
{

namespace
{
// Every sentence this file can return. The menu shows them unchanged.
constexpr const char* notValidText = "That name is not valid text.";
constexpr const char* needsName = "A preset needs a name.";
constexpr const char* controlCharacters = "Preset names cannot contain control characters.";
constexpr const char* nameTooLong = "Preset names can be up to 64 characters.";
constexpr const char* onlyDots = "Please use letters or numbers in the name.";
constexpr const char* notTrimmed = "The name must be trimmed before saving.";
constexpr const char* badProduct = "Bad product code.";
constexpr const char* parameterNotSaved = "A parameter could not be saved: ";
constexpr const char* notHalvex = "This is not a Halvex preset.";
constexpr const char* damaged = "The preset file is damaged.";
constexpr const char* tooManySettings = "Too many settings to save.";
constexpr const char* extraNotSaved = "An extra could not be saved: ";
constexpr const char* presetTooLarge = "The preset is too large to save.";
constexpr const char* wrongProductText = "This preset belongs to a different plugin.";
constexpr const char* newerVersionText = "This preset was saved by a newer version of the plugin.";

// Each prefix includes its trailing space, so startsWith also checks the separator.
constexpr std::string_view headerPrefix = "HALVEX-PRESET ";
constexpr std::string_view productPrefix = "product ";
constexpr std::string_view namePrefix = "name ";
constexpr std::string_view paramsPrefix = "params ";
constexpr std::string_view extrasPrefix = "extras ";
constexpr std::string_view parameterPrefix = "p ";
constexpr std::string_view extraPrefix = "x ";
constexpr std::string_view endPrefix = "end ";

// Six digits cap a parsed count at 999999, so size_t cannot overflow.
constexpr size_t maxCountDigits = 6;
// Sixteen hex digits hold the full 64-bit hash.
constexpr size_t checksumDigits = 16;

Result damagedFile()
{
    return Result::fail (ResultCode::invalidData, damaged);
}

bool startsWith (std::string_view text, std::string_view prefix) noexcept
{
    return text.substr (0, prefix.size()) == prefix;
}

bool isAsciiDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}
bool isAsciiLetter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isLowerHexDigit (char c) noexcept
{
    return isAsciiDigit (c) || (c >= 'a' && c <= 'f');
}

int lowerHexValue (char c) noexcept
{
    // This is valid only after isLowerHexDigit has passed, because an upper-case letter would give
    // a wrong value.
    return isAsciiDigit (c) ? c - '0' : c - 'a' + 10;
}

// 1 to 6 decimal digits (leading zeros allowed), nothing else.
bool parseShortDecimal (std::string_view digits, size_t& value) noexcept
{
    // Leading zeros are accepted, so "0042" gives 42. An empty string or a seventh digit fails.
    if (digits.empty() || digits.size() > maxCountDigits)
        return false;

    value = 0;

    for (const auto c : digits)
    {
        if (!isAsciiDigit (c))
            return false;

        value = value * 10 + static_cast<size_t> (c - '0');
    }

    return true;
}

// There is no length limit here. Callers fix the digit count to 8 or 16, so the 64-bit value
// cannot overflow, and an empty string would give 0.
bool parseLowerHex (std::string_view digits, std::uint64_t& value) noexcept
{
    value = 0;

    for (const auto c : digits)
    {
        if (!isLowerHexDigit (c))
            return false;

        value = (value << 4) | static_cast<std::uint64_t> (lowerHexValue (c));
    }

    return true;
}

// The "params N" and "extras M" lines.
bool parseCountLine (std::string_view line, std::string_view prefix, size_t maximum, size_t& count) noexcept
{
    // The count must also be at most the maximum, so "params 4097" fails.
    return startsWith (line, prefix) && parseShortDecimal (line.substr (prefix.size()), count) &&
           count <= maximum;
}

bool isForbiddenInName (char32_t c) noexcept
{
    // Refuses C0 and C1 controls and a listed set of invisible Unicode formatting, separator and
    // direction code points.
    return c <= 0x1f || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

std::uint32_t floatBits (float value) noexcept
{
    std::uint32_t bits;
    // memcpy copies the bit pattern without converting the value, so -0.0 keeps its sign bit.
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

float floatFromBits (std::uint32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

bool isFiniteBits (std::uint32_t bits) noexcept
{
    // An all-ones exponent means infinity or NaN. 0x7f800000 (+inf) is refused and 0x3f800000
    // (1.0) passes.
    return (bits & 0x7f800000u) != 0x7f800000u;
}
} // namespace

bool isWellFormedUtf8 (std::string_view text) noexcept
{
    char32_t codePoint = 0;

    // decodeUtf8 advances pos on each success, so the loop stops at the first bad sequence. Empty
    // text counts as well-formed.
    for (size_t pos = 0; pos < text.size();)
        if (!detail::decodeUtf8 (text, pos, codePoint))
            return false;

    return true;
}

//==============================================================================
namespace detail
{
bool decodeUtf8 (std::string_view text, size_t& pos, char32_t& codePoint) noexcept
{
    if (pos >= text.size())
        return false;

    const auto lead = static_cast<std::uint8_t> (text[pos]);

    if (lead < 0x80)
    {
        codePoint = lead;
        ++pos;
        return true;
    }

    size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;

    // The lead byte gives the length and the top value bits. For example, 0xc3 0xa9 gives (0x03 <<
    // 6) | 0x29 = 0xe9.
    if ((lead & 0xe0) == 0xc0)
    {
        length = 2;
        value = lead & 0x1fu;
        smallest = 0x80;
    }
    else if ((lead & 0xf0) == 0xe0)
    {
        length = 3;
        value = lead & 0x0fu;
        smallest = 0x800;
    }
    else if ((lead & 0xf8) == 0xf0)
    {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    }
    else
        return false; // a continuation byte, or 0xf8 to 0xff

    // The remaining byte count is checked before any continuation byte is read, so a truncated
    // sequence cannot read past the end.
    if (text.size() - pos < length)
        return false;

    for (size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<std::uint8_t> (text[pos + i]);

        if ((next & 0xc0) != 0x80)
            return false;

        value = (value << 6) | (next & 0x3fu);
    }

    // Overlong forms fall below `smallest`, e.g. 0xc0 0x80 decodes to 0 and is refused.
    if (value < smallest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return false;

    codePoint = value;
    // pos moves only here, which keeps it unchanged on every failure.
    pos += length;
    return true;
}

bool isValidProduct (std::string_view code) noexcept
{
    if (code.empty() || code.size() > maxProductBytes)
        return false;

    for (const auto c : code)
        if (!(isAsciiLetter (c) || isAsciiDigit (c) || c == '_' || c == '-'))
            return false;

    return true;
}

bool isValidParameterId (std::string_view id) noexcept
{
    if (id.empty() || id.size() > maxParameterIdBytes)
        return false;

    // Spaces are excluded because readPreset splits a "p" line at the first space.
    for (const auto c : id)
        if (c < 0x21 || c > 0x7e)
            return false;

    return true;
}

bool isValidExtraKey (std::string_view key) noexcept
{
    if (key.empty() || key.size() > maxExtraKeyBytes)
        return false;

    // Spaces are excluded for the same reason, since "x" lines are also split at the first space.
    for (const auto c : key)
        if (!(isAsciiLetter (c) || isAsciiDigit (c) || c == '-' || c == '.' || c == '_'))
            return false;

    return true;
}

std::string escapeText (std::string_view value)
{
    std::string escaped;
    escaped.reserve (value.size());

    for (const auto c : value)
    {
        const auto byte = static_cast<std::uint8_t> (c);

        // The backslash is doubled so that every escape is unambiguous. A byte such as 0x09
        // becomes "\x09".
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\\')
            escaped += "\\\\";
        else if (byte < 0x20 || byte == 0x7f)
            escaped += "\\x" + toLowerHex (byte, 2);
        else
            escaped += c;
    }

    return escaped;
}

bool unescapeText (std::string_view escaped, std::string& value)
{
    // value is emptied first and assigned only at the end, so it stays empty on any failure.
    value.clear();
    std::string decoded;
    decoded.reserve (escaped.size());

    for (size_t i = 0; i < escaped.size(); ++i)
    {
        if (escaped[i] != '\\')
        {
            decoded += escaped[i];
        }
        else
        {
            if (++i >= escaped.size())
                return false;

            switch (escaped[i])
            {
                case '\\':
                    decoded += '\\';
                    break;
                case 'n':
                    decoded += '\n';
                    break;
                case 'r':
                    decoded += '\r';
                    break;
                case 'x':
                {
                    // Both hex digits must exist after the 'x', so at least 3 bytes must remain
                    // from i.
                    if (escaped.size() - i < 3 || !isLowerHexDigit (escaped[i + 1]) ||
                        !isLowerHexDigit (escaped[i + 2]))
                        return false;

                    decoded += static_cast<char> (lowerHexValue (escaped[i + 1]) * 16 +
                                                  lowerHexValue (escaped[i + 2]));
                    i += 2;
                    break;
                }
                default:
                    return false;
            }
        }

        // The size is checked after each byte, so an oversized value stops early.
        if (decoded.size() > maxExtraValueBytes)
            return false;
    }

    value = std::move (decoded);
    return true;
}

bool nextLine (std::string_view text, size_t& pos, std::string_view& line) noexcept
{
    // pos equal to the size is allowed, and find then returns npos, so the call fails.
    if (pos > text.size())
        return false;

    const auto end = text.find ('\n', pos);

    if (end == std::string_view::npos)
        return false;

    line = text.substr (pos, end - pos);
    pos = end + 1;
    return true;
}

Result parseHeaderLines (std::string_view text, size_t& pos, PresetHeader& header)
{
    // The work uses a copy, so pos is unchanged if any header line fails.
    auto cursor = pos;
    std::string_view line;

    // The version line must have 1 to 6 characters after the prefix.
    if (!nextLine (text, cursor, line) || line.size() < headerPrefix.size() + 1 ||
        line.size() > headerPrefix.size() + maxCountDigits || !startsWith (line, headerPrefix))
        return Result::fail (ResultCode::invalidData, notHalvex);

    size_t version = 0;

    if (!parseShortDecimal (line.substr (headerPrefix.size()), version) || version == 0)
        return Result::fail (ResultCode::invalidData, notHalvex);

    // A newer version has its own code, separate from data that is not a preset at all.
    if (version > static_cast<size_t> (presetFormatVersion))
        return Result::fail (ResultCode::newerVersion, newerVersionText);

    if (!nextLine (text, cursor, line) || !startsWith (line, productPrefix))
        return damagedFile();

    const auto product = line.substr (productPrefix.size());

    if (!isValidProduct (product))
        return damagedFile();

    if (!nextLine (text, cursor, line) || !startsWith (line, namePrefix))
        return damagedFile();

    const auto name = line.substr (namePrefix.size());
    std::string normalized;

    // The stored name must already be normalised, so a name line such as " Pad" is treated as
    // damaged.
    if (validateName (name, normalized).failed() || normalized != name)
        return damagedFile();

    header.product = std::string (product);
    header.name = std::move (normalized);
    pos = cursor;
    return Result::ok();
}

std::string checksumText (std::string_view body)
{
    return toLowerHex (presetHash (body), static_cast<int> (checksumDigits));
}
} // namespace detail

//==============================================================================
Result validateName (std::string_view input, std::string& normalized)
{
    // normalized is cleared here and filled only at the end, so it stays empty on every failure.
    normalized.clear();

    // This first pass rejects bad UTF-8. The later pass can therefore ignore the decoder's result.
    for (size_t pos = 0; pos < input.size();)
    {
        char32_t c;

        if (!detail::decodeUtf8 (input, pos, c))
            return Result::fail (ResultCode::invalidName, notValidText);
    }

    const auto first = input.find_first_not_of (' ');

    if (first == std::string_view::npos)
        return Result::fail (ResultCode::invalidName, needsName);

    // Only U+0020 is trimmed, so "  Pad  " becomes "Pad" while tabs are left to the control check.
    const auto trimmed = input.substr (first, input.find_last_not_of (' ') - first + 1);

    // Every code point is looked at before the length is judged, so a long name with
    // a control character is told about the control character.
    size_t codePoints = 0;

    for (size_t pos = 0; pos < trimmed.size(); ++codePoints)
    {
        char32_t c = 0;
        // trimmed is cut at ASCII spaces inside well-formed text, so decoding it cannot fail.
        detail::decodeUtf8 (trimmed, pos, c);

        if (isForbiddenInName (c))
            return Result::fail (ResultCode::invalidName, controlCharacters);
    }

    // Length is counted in code points, not bytes: 64 characters that each take three bytes still
    // pass.
    if (codePoints > maxNameCodePoints)
        return Result::fail (ResultCode::invalidName, nameTooLong);

    // A name made only of dots, such as "...", is refused, while ". a" passes.
    if (trimmed.find_first_not_of ('.') == std::string_view::npos)
        return Result::fail (ResultCode::invalidName, onlyDots);

    normalized = std::string (trimmed);
    return Result::ok();
}

Result serialize (const Preset& preset, std::string& text)
{
    text.clear();

    if (!detail::isValidProduct (preset.product))
        return Result::fail (ResultCode::invalidData, badProduct);

    std::string normalized;

    if (auto nameCheck = validateName (preset.name, normalized); nameCheck.failed())
        return nameCheck;

    // A name with surrounding spaces is refused rather than trimmed silently.
    if (normalized != preset.name)
        return Result::fail (ResultCode::invalidName, notTrimmed);

    // Both counts are checked before any text is built.
    if (preset.parameters.size() > maxPresetParameters || preset.extras.size() > maxPresetExtras)
        return Result::fail (ResultCode::tooLarge, tooManySettings);

    std::string body;
    body.reserve (64 + preset.name.size() + preset.parameters.size() * 32);

    body.append (headerPrefix).append (std::to_string (presetFormatVersion)).append ("\n");
    body.append (productPrefix).append (preset.product).append ("\n");
    body.append (namePrefix).append (preset.name).append ("\n");
    body.append (paramsPrefix).append (std::to_string (preset.parameters.size())).append ("\n");

    for (const auto& [id, value] : preset.parameters)
    {
        // Each id and value is checked while writing, and the message names the id that failed.
        if (!detail::isValidParameterId (id) || !std::isfinite (value))
            return Result::fail (ResultCode::invalidData, parameterNotSaved + id);

        body.append (parameterPrefix)
            .append (id)
            .append (" ")
            .append (toLowerHex (floatBits (value), 8))
            .append ("\n");
    }

    body.append (extrasPrefix).append (std::to_string (preset.extras.size())).append ("\n");

    for (const auto& [key, value] : preset.extras)
    {
        // The error message names the key that failed.
        if (!detail::isValidExtraKey (key) || value.size() > maxExtraValueBytes)
            return Result::fail (ResultCode::tooLarge, extraNotSaved + key);

        body.append (extraPrefix).append (key).append (" ").append (detail::escapeText (value)).append ("\n");
    }

    // The limit leaves room for "end ", 16 digits and LF: 1048544 + 21 = 1048565, within
    // maxPresetFileBytes.
    if (body.size() > maxWrittenBodyBytes)
        return Result::fail (ResultCode::tooLarge, presetTooLarge);

    // The hash covers every byte before the "end" line, the same range readPreset checks.
    const auto checksum = detail::checksumText (body);
    body.append (endPrefix).append (checksum).append ("\n");
    // text is assigned only here, so it stays cleared after any failure.
    text = std::move (body);
    return Result::ok();
}

Result readPresetHeader (std::string_view prefix, PresetHeader& header)
{
    // The header is parsed from offset 0, and anything after the name line is never read.
    size_t pos = 0;
    return detail::parseHeaderLines (prefix, pos, header);
}

Result readPreset (std::string_view content, std::string_view expectedProduct, Preset& preset)
{
    preset = {};

    // A CR means the file went through a tool that changed its line ends; a NUL means
    // it is not text. Both are refused before anything else is looked at.
    if (content.find_first_of (std::string_view ("\0\r", 2)) != std::string_view::npos)
        return damagedFile();

    size_t pos = 0;
    PresetHeader header;

    if (auto headerCheck = detail::parseHeaderLines (content, pos, header); headerCheck.failed())
        return headerCheck;

    // The product must match exactly, with case significant.
    if (header.product != expectedProduct)
        return Result::fail (ResultCode::wrongProduct, wrongProductText);

    Preset result;
    result.product = std::move (header.product);
    result.name = std::move (header.name);

    std::string_view line;
    size_t count = 0;

    if (!detail::nextLine (content, pos, line) ||
        !parseCountLine (line, paramsPrefix, maxPresetParameters, count))
        return damagedFile();

    // The set holds views into content and detects repeated ids, and later repeated keys.
    std::unordered_set<std::string_view> seen;
    // count is at most maxPresetParameters here, so the reserve is bounded.
    result.parameters.reserve (count);

    for (size_t i = 0; i < count; ++i)
    {
        if (!detail::nextLine (content, pos, line) || !startsWith (line, parameterPrefix))
            return damagedFile();

        const auto rest = line.substr (parameterPrefix.size());
        // Ids contain no spaces, so the first space separates the id from the value.
        const auto space = rest.find (' ');

        if (space == std::string_view::npos)
            return damagedFile();

        const auto id = rest.substr (0, space);
        const auto digits = rest.substr (space + 1);
        std::uint64_t bits = 0;

        // The value must be exactly 8 lower-case hex digits that give a finite float, and the id
        // must not repeat.
        if (!detail::isValidParameterId (id) || digits.size() != 8 || !parseLowerHex (digits, bits) ||
            !isFiniteBits (static_cast<std::uint32_t> (bits)) || !seen.insert (id).second)
            return damagedFile();

        result.parameters.emplace_back (std::string (id), floatFromBits (static_cast<std::uint32_t> (bits)));
    }

    if (!detail::nextLine (content, pos, line) ||
        !parseCountLine (line, extrasPrefix, maxPresetExtras, count))
        return damagedFile();

    // The set is cleared so that extra keys are checked only against each other.
    seen.clear();

    for (size_t i = 0; i < count; ++i)
    {
        if (!detail::nextLine (content, pos, line) || !startsWith (line, extraPrefix))
            return damagedFile();

        const auto rest = line.substr (extraPrefix.size());
        const auto space = rest.find (' ');

        if (space == std::string_view::npos)
            return damagedFile();

        const auto key = rest.substr (0, space);
        std::string value;

        // The split uses the first space, so an escaped value may itself contain spaces.
        if (!detail::isValidExtraKey (key) || !detail::unescapeText (rest.substr (space + 1), value) ||
            !seen.insert (key).second)
            return damagedFile();

        result.extras.emplace_back (std::string (key), std::move (value));
    }

    // bodyEnd is where the "end" line starts, i.e. the end of the hashed range.
    const auto bodyEnd = pos;

    // The "end" line must be exactly 20 bytes long and the last line, with nothing after its LF.
    if (!detail::nextLine (content, pos, line) || line.size() != endPrefix.size() + checksumDigits ||
        !startsWith (line, endPrefix) || pos != content.size())
        return damagedFile();

    const auto digits = line.substr (endPrefix.size());
    std::uint64_t stored = 0;

    // The line length was checked as 16 digits, so the parsed value fits in 64 bits before it is
    // compared.
    if (!parseLowerHex (digits, stored) || stored != presetHash (content.substr (0, bodyEnd)))
        return damagedFile();

    preset = std::move (result);
    return Result::ok();
}

} // namespace halvex::presets
