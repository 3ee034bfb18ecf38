/*
 * These tests exercise the text preset format. serialize writes a fixed line layout sealed by an
 * "end" line holding a 16-digit lowercase checksum. readPreset parses that text and verifies it
 * against an expected product, and readPresetHeader reads only the version, product and name. The
 * tests pin the exact bytes written, bit-exact round trips at every limit, name validation, the
 * writer's refusals, the escaping of extra values and the reader's message for each kind of bad
 * input. Outputs start with stale values to show that a failing call empties them and a successful
 * one overwrites them.
 */
#include "presets/PresetFormat.h"
#include "presets/PresetHash.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace halvex::presets;
using presettest::bitsOf;
using presettest::floatWithBits;
using presettest::sameBits;
using presettest::samplePreset;
using presettest::serialized;

namespace
{
// notHalvex answers a missing or malformed first line and version 0, and newer answers a
// well-formed first line with a higher version. damaged covers nearly everything else, including a
// CR before the first LF.
const std::string damaged = "The preset file is damaged.";
const std::string notHalvex = "This is not a Halvex preset.";
const std::string newer = "This preset was saved by a newer version of the plugin.";

// Hand-made file text with a correct "end" line, for cases that must fail (or pass)
// for some reason other than the checksum.
std::string sealed (const std::string& body)
{
    // The end line is computed as the writer would compute it, so a case built with this helper
    // can fail only through its body.
    return body + "end " + detail::checksumText (body) + "\n";
}

// This builds multi-byte names by repeating a unit; for example, 64 emoji are 256 bytes but only
// 64 characters.
std::string repeat (const std::string& unit, size_t times)
{
    std::string text;

    for (size_t i = 0; i < times; ++i)
        text += unit;

    return text;
}

const std::string emoji = "\xf0\x9f\x8e\xb9"; // U+1F3B9, four bytes
} // namespace

//==============================================================================
TEST (PresetFormat, WritesTheDocumentedTextWithOurOwnChecksumSeed)
{
    const auto text = serialized (samplePreset());

    // The expected text runs: magic and version, product, name, the parameter count with one "p id
    // digits" line per parameter, then the extra count with one "x key value" line per extra.
    // Extra values are escaped, as the line break here becomes \n.
    const std::string body = "HALVEX-PRESET 1\n"
                             "product Qb2x\n"
                             "name Warm Pad\n"
                             "params 3\n"
                             "p threshold 3f000000\n"
                             "p mode 3f800000\n"
                             "p mix 80000000\n"
                             "extras 1\n"
                             "x note line one\\nline two\n";

    // FNV-1a written out here from its definition, with the seed "HalvexP1" that
    // every saved file depends on: if the library's constant ever moves, this fails.
    std::uint64_t hash = 0x48616c7665785031ull;

    // Each byte is widened as unsigned before the XOR, so bytes above 0x7f hash the same whether
    // char is signed or not.
    for (const auto c : body)
        hash = (hash ^ static_cast<unsigned char> (c)) * 0x100000001b3ull;

    char digits[17];
    // The full 64-bit hash is written as 16 zero-padded lowercase hex digits.
    std::snprintf (digits, sizeof (digits), "%016llx", static_cast<unsigned long long> (hash));

    // The checksum covers every byte before "end ", and exactly one LF ends the file.
    EXPECT_EQ (text, body + "end " + digits + "\n");
    EXPECT_NE (presetHashSeed, 0xcbf29ce484222325ull) << "must not be the published FNV offset basis";
}

TEST (PresetFormat, RoundTripsEveryFieldBitForBit)
{
    // All 256 byte values, NUL and line breaks included, must survive as an extra value.
    std::string everyByte;

    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char> (b);

    struct Case
    {
        const char* what;
        Preset preset;
    };

    Preset empty{ "Qb2x", "Empty", {}, {} };

    // This product code mixes lower and upper case letters, a digit, '-' and '_' to show that all
    // of these are accepted.
    Preset floats{ "a-Z_09", "Floats", {}, {} };
    // The values cover both zeros, values such as 0.1f that have no exact decimal form, the
    // largest finite floats, the smallest normal and the smallest denormal. The round trip is
    // compared bit for bit, so -0.0 must not come back as 0.0.
    for (const auto v : { 0.0f, -0.0f, 1.0f, 0.5f, 0.1f, -1.5f, 1.0e30f,
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(), std::numeric_limits<float>::min() })
        floats.parameters.emplace_back ("v" + std::to_string (floats.parameters.size()), v);

    // A 128-byte id is the longest the writer accepts; 129 bytes is refused.
    Preset longId{ "Qb2x",
                   std::string ("Long ") + "\xc3\xa9" + " id",
                   { { std::string (128, '~'), 0.25f }, { "!", 0.75f } },
                   {} };

    // Keys may contain '.', '-' and '_'. A trailing space, an empty value and a value of exactly
    // maxExtraValueBytes must all come back unchanged.
    Preset extras{ "Qb2x",
                   "Extras",
                   { { "mode", 0.0f } },
                   { { "bytes", everyByte },
                     { "empty", "" },
                     { "escapes", "a\nb\rc\\d\te" },
                     { "K.e-y_9", "trailing space " },
                     { "huge", std::string (maxExtraValueBytes, 'z') } } };

    // Sixteen bytes is the longest product code accepted, and 64 four-byte characters, 256 bytes,
    // the longest name.
    Preset atLimits{ "ABCDEFGHIJKLMNOP", repeat (emoji, 64), {}, {} };
    for (size_t i = 0; i < maxPresetParameters; ++i)
        atLimits.parameters.emplace_back ("p" + std::to_string (i), static_cast<float> (i) / 4096.0f);
    for (size_t i = 0; i < maxPresetExtras; ++i)
        atLimits.extras.emplace_back ("k" + std::to_string (i), "v");

    const Case cases[] = { { "no parameters, no extras", empty },
                           { "floats incl. -0.0 and extremes", floats },
                           { "128-byte id", longId },
                           { "extras with every byte", extras },
                           { "every count at its limit, 64 emoji name", atLimits } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The stale text shows that serialize replaces its output rather than appending to it.
        std::string text = "stale";
        ASSERT_TRUE (serialize (c.preset, text).wasOk());
        // Even with every limit reached at once, the text must fit within maxPresetFileBytes.
        ASSERT_LE (text.size(), maxPresetFileBytes);

        Preset back;
        // The text is read back with the preset's own product, since readPreset rejects a file
        // made for another product.
        const auto result = readPreset (text, c.preset.product, back);
        ASSERT_TRUE (result.wasOk()) << result.message;
        EXPECT_TRUE (sameBits (back, c.preset));
    }

    // Empty lists still write both count lines, with 0.
    EXPECT_NE (serialized (empty).find ("params 0\nextras 0\n"), std::string::npos);
}

//==============================================================================
TEST (PresetName, ValidatesAndTrimsAsDocumented)
{
    struct Case
    {
        std::string input;
        ResultCode code;
        std::string message; // the normalised name when the code is ok
    };

    // Length overruns share the invalidName code, so only the message tells them apart.
    const auto tooLong = ResultCode::invalidName;
    const std::string notText = "That name is not valid text.";
    const std::string noName = "A preset needs a name.";
    const std::string control = "Preset names cannot contain control characters.";
    const std::string length = "Preset names can be up to 64 characters.";
    const std::string dots = "Please use letters or numbers in the name.";

    // Only spaces are trimmed, from both ends, and tabs count as control characters. Checks run in
    // this order: valid UTF-8, then control and format characters over the whole string, then
    // length in characters, then dots-only names. So "\x01\xff" reports not-text, and 80 letters
    // plus \x01 report a control character. " . . " trims to ". ." and passes because its space
    // keeps it from being dots only.
    const Case cases[] = {
        { "  Warm Pad  ", ResultCode::ok, "Warm Pad" },
        { "Warm  Pad", ResultCode::ok, "Warm  Pad" },
        { "", ResultCode::invalidName, noName },
        { "    ", ResultCode::invalidName, noName },
        { "\tPad", ResultCode::invalidName, control }, // tabs are not trimmed
        { "Pad\x7f", ResultCode::invalidName, control },
        { std::string ("Pad\0x", 5), ResultCode::invalidName, control },
        { "Pad\xc2\x85", ResultCode::invalidName, control }, // U+0085
        { "a\xd8\x9c"
          "b",
          ResultCode::invalidName, control }, // U+061C
        { "a\xe2\x80\x8e"
          "b",
          ResultCode::invalidName, control }, // U+200E
        { "a\xe2\x80\xa8"
          "b",
          ResultCode::invalidName, control }, // U+2028
        { "a\xe2\x80\xae"
          "b",
          ResultCode::invalidName, control }, // U+202E
        { "a\xe2\x81\xa6"
          "b",
          ResultCode::invalidName, control }, // U+2066
        { "a\xe2\x81\xa9"
          "b",
          ResultCode::invalidName, control }, // U+2069
        { "\xef\xbb\xbf"
          "Pad",
          ResultCode::invalidName, control }, // U+FEFF
        { "a\xe2\x80\xaf"
          "b",
          ResultCode::ok,
          "a\xe2\x80\xaf"
          "b" },                                                  // U+202F is allowed
        { "Pad\x80", ResultCode::invalidName, notText },          // stray continuation
        { "\xc0\xaf", ResultCode::invalidName, notText },         // overlong '/'
        { "\xe0\x80\xaf", ResultCode::invalidName, notText },     // overlong '/'
        { "\xed\xa0\x80", ResultCode::invalidName, notText },     // surrogate
        { "\xf4\x90\x80\x80", ResultCode::invalidName, notText }, // above U+10FFFF
        { "\xf8\x88\x80\x80\x80", ResultCode::invalidName, notText },
        { "Pad\xe2\x82", ResultCode::invalidName, notText }, // truncated
        { "\x01\xff", ResultCode::invalidName, notText },    // text checked first
        { repeat (emoji, 64), ResultCode::ok, repeat (emoji, 64) },
        { repeat (emoji, 65), tooLong, length },
        { std::string (64, 'a'), ResultCode::ok, std::string (64, 'a') },
        { std::string (65, 'a'), tooLong, length },
        { "  " + std::string (64, 'a') + "  ", ResultCode::ok, std::string (64, 'a') },
        { std::string (80, 'a') + "\x01", ResultCode::invalidName, control }, // all scanned before length
        { "...", ResultCode::invalidName, dots },
        { ".", ResultCode::invalidName, dots },
        { " . . ", ResultCode::ok, ". ." },
        { "...a", ResultCode::ok, "...a" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::PrintToString (c.input));
        // A failure must leave the output empty, not stale, and a success must come with an empty
        // message.
        std::string normalized = "stale";
        const auto result = validateName (c.input, normalized);
        EXPECT_EQ (result.code, c.code);

        if (c.code == ResultCode::ok)
        {
            EXPECT_EQ (normalized, c.message);
            EXPECT_TRUE (result.message.empty());
        }
        else
        {
            EXPECT_EQ (result.message, c.message);
            EXPECT_TRUE (normalized.empty());
        }
    }
}

//==============================================================================
TEST (PresetFormat, WriterRefusesWhatItCannotWrite)
{
    struct Case
    {
        const char* what;
        Preset preset;
        ResultCode code;
        std::string message;
    };

    // Each case copies the sample preset and applies one change, so it differs from a valid preset
    // in exactly one way.
    const auto with = [] (auto change)
    {
        auto preset = samplePreset();
        change (preset);
        return preset;
    };

    const auto tooManyParameters = with (
        [] (Preset& p)
        {
            p.parameters.clear();
            // The <= loop runs one past the limit, giving the 4097 parameters the case name refers
            // to.
            for (size_t i = 0; i <= maxPresetParameters; ++i)
                p.parameters.emplace_back ("p" + std::to_string (i), 0.0f);
        });

    const auto tooManyExtras = with (
        [] (Preset& p)
        {
            p.extras.clear();
            for (size_t i = 0; i <= maxPresetExtras; ++i)
                p.extras.emplace_back ("k" + std::to_string (i), "");
        });

    // The writer validates instead of normalising, so an untrimmed name is refused rather than
    // trimmed. Product codes must be 1 to 16 bytes with no dot or space. Parameter messages end
    // with the offending id and extra messages with the offending key. An invalid or over-long key
    // reports the tooLarge code, the same as an oversized value.
    const Case cases[] = {
        { "empty product", with ([] (Preset& p) { p.product = ""; }), ResultCode::invalidData,
          "Bad product code." },
        { "17-byte product", with ([] (Preset& p) { p.product = std::string (17, 'Q'); }),
          ResultCode::invalidData, "Bad product code." },
        { "dot in product", with ([] (Preset& p) { p.product = "Qb.2"; }), ResultCode::invalidData,
          "Bad product code." },
        { "space in product", with ([] (Preset& p) { p.product = "Qb 2"; }), ResultCode::invalidData,
          "Bad product code." },
        { "untrimmed name", with ([] (Preset& p) { p.name = "  Warm Pad  "; }), ResultCode::invalidName,
          "The name must be trimmed before saving." },
        { "bad name", with ([] (Preset& p) { p.name = "..."; }), ResultCode::invalidName,
          "Please use letters or numbers in the name." },
        { "4097 parameters", tooManyParameters, ResultCode::tooLarge, "Too many settings to save." },
        { "17 extras", tooManyExtras, ResultCode::tooLarge, "Too many settings to save." },
        { "infinite value",
          with ([] (Preset& p) { p.parameters[0].second = std::numeric_limits<float>::infinity(); }),
          ResultCode::invalidData, "A parameter could not be saved: threshold" },
        { "NaN value", with ([] (Preset& p) { p.parameters[1].second = std::nanf (""); }),
          ResultCode::invalidData, "A parameter could not be saved: mode" },
        { "space in id", with ([] (Preset& p) { p.parameters[1].first = "a b"; }), ResultCode::invalidData,
          "A parameter could not be saved: a b" },
        { "empty id", with ([] (Preset& p) { p.parameters[1].first = ""; }), ResultCode::invalidData,
          "A parameter could not be saved: " },
        { "129-byte id", with ([] (Preset& p) { p.parameters[1].first = std::string (129, 'i'); }),
          ResultCode::invalidData, "A parameter could not be saved: " + std::string (129, 'i') },
        { "bad key", with ([] (Preset& p) { p.extras[0].first = "a/b"; }), ResultCode::tooLarge,
          "An extra could not be saved: a/b" },
        { "65-byte key", with ([] (Preset& p) { p.extras[0].first = std::string (65, 'k'); }),
          ResultCode::tooLarge, "An extra could not be saved: " + std::string (65, 'k') },
        { "oversized extra",
          with ([] (Preset& p) { p.extras[0].second = std::string (maxExtraValueBytes + 1, 'v'); }),
          ResultCode::tooLarge, "An extra could not be saved: note" },
        { "text over the limit",
          with (
              [] (Preset& p)
              {
                  // Each value is allowed alone, but together they push the text past
                  // maxPresetFileBytes, which has its own message.
                  p.extras = { { "a", std::string (maxExtraValueBytes, 'v') },
                               { "b", std::string (maxExtraValueBytes, 'v') } };
              }),
          ResultCode::tooLarge, "The preset is too large to save." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::string text = "stale";
        const auto result = serialize (c.preset, text);
        EXPECT_EQ (result.code, c.code);
        EXPECT_EQ (result.message, c.message);
        // Every refusal leaves the output empty.
        EXPECT_TRUE (text.empty());
    }
}

//==============================================================================
TEST (PresetEscaping, EscapesLineBreaksBackslashesAndControlBytes)
{
    // Only LF, CR and backslash get letter escapes. Tab, every other byte below 0x20 and 0x7f
    // become \x with two lowercase hex digits, while space, '~' and bytes from 0x80 up pass
    // through unchanged. The length 16 counts the input bytes exactly.
    EXPECT_EQ (detail::escapeText (std::string ("a\nb\rc\\d\te\x01\x1f\x7f\x80\xff ~", 16)),
               std::string ("a\\nb\\rc\\\\d\\x09e\\x01\\x1f\\x7f\x80\xff ~"));
    // The explicit length keeps the NUL byte, which would otherwise end the literal and leave an
    // empty string.
    EXPECT_EQ (detail::escapeText (std::string ("\0", 1)), "\\x00");

    struct Case
    {
        std::string escaped;
        bool ok;
        std::string value;
    };

    // Raw control bytes are accepted on input, but the only escapes accepted are \\, \n, \r and \x
    // followed by two lowercase hex digits. So \t, an upper-case X or hex digit, a short \x and a
    // trailing backslash all fail. The limit applies to the decoded size: maxExtraValueBytes plus
    // one escaped LF is one byte too many.
    const Case cases[] = {
        { "plain \x01 raw", true, "plain \x01 raw" }, // raw control bytes pass through
        { "\\\\\\n\\r\\x09\\x7f\\xff", true, "\\\n\r\t\x7f\xff" },
        { "\\X41", false, "" },
        { "\\xA0", false, "" }, // upper-case hexadecimal
        { "\\xg0", false, "" },
        { "\\x4", false, "" },
        { "\\t", false, "" },
        { "abc\\", false, "" },
        { std::string (maxExtraValueBytes, 'v'), true, std::string (maxExtraValueBytes, 'v') },
        { std::string (maxExtraValueBytes, 'v') + "\\n", false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.escaped.substr (0, 40));
        std::string value = "stale";
        // On failure the output is emptied rather than left partly decoded.
        EXPECT_EQ (detail::unescapeText (c.escaped, value), c.ok);
        EXPECT_EQ (value, c.value);
    }
}

//==============================================================================
TEST (PresetReader, RefusesEachDamagedOrForeignFileWithItsMessage)
{
    // These are the shared opening lines for hand-built cases, and their product matches the one
    // passed to readPreset below.
    const std::string head = "HALVEX-PRESET 1\nproduct Qb2x\nname Pad\n";
    const auto valid = serialized (samplePreset());

    struct Case
    {
        const char* what;
        std::string content;
        ResultCode code;
        std::string message;
    };

    // A CR goes before each LF, and pos then advances by 2 to step over the inserted CR and the LF
    // after it.
    auto crlf = valid;
    for (size_t pos = 0; (pos = crlf.find ('\n', pos)) != std::string::npos; pos += 2)
        crlf.insert (pos, 1, '\r');

    auto upperChecksum = valid;
    // The last 17 bytes are the 16 checksum digits and the final LF, and only the digits are
    // uppercased.
    for (auto i = upperChecksum.size() - 17; i < upperChecksum.size() - 1; ++i)
        upperChecksum[i] = static_cast<char> (std::toupper (upperChecksum[i]));

    // Versions and counts may carry leading zeros up to six digits, while seven digits, a sign, an
    // extra space or lower-case magic are refused. A newer version is reported from the first line
    // alone, before the checksum is checked, yet a CR ending that line still counts as damage. A
    // well-formed foreign product gives wrongProduct, but a malformed product code gives damaged.
    // Count mismatches, duplicate ids or keys, non-finite values, bad digits or escapes, an
    // upper-case checksum and any byte after the end line all give damaged.
    const Case cases[] = {
        { "valid", valid, ResultCode::ok, "" },
        { "leading zeros in counts and version",
          sealed ("HALVEX-PRESET 000001\nproduct Qb2x\nname Pad\nparams 000001\np a 3f800000\nextras 00\n"),
          ResultCode::ok, "" },
        { "CR LF line ends", crlf, ResultCode::invalidData, damaged },
        { "CR LF before a newer header", "HALVEX-PRESET 2\r\ngarbage", ResultCode::invalidData, damaged },
        { "NUL byte", sealed (head + "params 0\nextras 1\nx k a" + std::string (1, '\0') + "b\n"),
          ResultCode::invalidData, damaged },
        { "empty", "", ResultCode::invalidData, notHalvex },
        { "header without LF", "HALVEX-PRESET 1", ResultCode::invalidData, notHalvex },
        { "version 0", sealed ("HALVEX-PRESET 0\nproduct Qb2x\nname Pad\nparams 0\nextras 0\n"),
          ResultCode::invalidData, notHalvex },
        { "seven-digit version",
          sealed ("HALVEX-PRESET 0000001\nproduct Qb2x\nname Pad\nparams 0\nextras 0\n"),
          ResultCode::invalidData, notHalvex },
        { "two spaces before version",
          sealed ("HALVEX-PRESET  1\nproduct Qb2x\nname Pad\nparams 0\nextras 0\n"), ResultCode::invalidData,
          notHalvex },
        { "lower-case magic", sealed ("halvex-preset 1\nproduct Qb2x\nname Pad\nparams 0\nextras 0\n"),
          ResultCode::invalidData, notHalvex },
        { "version with sign", "HALVEX-PRESET +1\n", ResultCode::invalidData, notHalvex },
        { "version 2 with garbage", "HALVEX-PRESET 2\n\x01\x02 garbage", ResultCode::newerVersion, newer },
        { "version 999999", "HALVEX-PRESET 999999\n", ResultCode::newerVersion, newer },
        { "other product", sealed ("HALVEX-PRESET 1\nproduct Zz9\nname Pad\nparams 0\nextras 0\n"),
          ResultCode::wrongProduct, "This preset belongs to a different plugin." },
        { "bad product code", sealed ("HALVEX-PRESET 1\nproduct Qb.2\nname Pad\nparams 0\nextras 0\n"),
          ResultCode::invalidData, damaged },
        { "missing name line", "HALVEX-PRESET 1\nproduct Qb2x\n", ResultCode::invalidData, damaged },
        { "untrimmed name", sealed ("HALVEX-PRESET 1\nproduct Qb2x\nname  Pad\nparams 0\nextras 0\n"),
          ResultCode::invalidData, damaged },
        { "65-character name",
          sealed ("HALVEX-PRESET 1\nproduct Qb2x\nname " + std::string (65, 'n') + "\nparams 0\nextras 0\n"),
          ResultCode::invalidData, damaged },
        { "count promises more lines", sealed (head + "params 2\np a 3f800000\nextras 0\n"),
          ResultCode::invalidData, damaged },
        { "count promises fewer lines", sealed (head + "params 0\np a 3f800000\nextras 0\n"),
          ResultCode::invalidData, damaged },
        { "4097 parameters", sealed (head + "params 4097\nextras 0\n"), ResultCode::invalidData, damaged },
        { "seven-digit count", sealed (head + "params 0000000\nextras 0\n"), ResultCode::invalidData,
          damaged },
        { "duplicate id", sealed (head + "params 2\np a 3f800000\np a 3f000000\nextras 0\n"),
          ResultCode::invalidData, damaged },
        { "infinity", sealed (head + "params 1\np threshold 7f800000\nextras 0\n"), ResultCode::invalidData,
          damaged },
        { "NaN", sealed (head + "params 1\np threshold 7fc00000\nextras 0\n"), ResultCode::invalidData,
          damaged },
        { "upper-case value digits", sealed (head + "params 1\np a 3F800000\nextras 0\n"),
          ResultCode::invalidData, damaged },
        { "seven value digits", sealed (head + "params 1\np a 3f80000\nextras 0\n"), ResultCode::invalidData,
          damaged },
        { "two spaces before value", sealed (head + "params 1\np a  3f800000\nextras 0\n"),
          ResultCode::invalidData, damaged },
        { "id over 128 bytes",
          sealed (head + "params 1\np " + std::string (129, 'i') + " 3f800000\nextras 0\n"),
          ResultCode::invalidData, damaged },
        { "17 extras", sealed (head + "params 0\nextras 17\n"), ResultCode::invalidData, damaged },
        { "duplicate key", sealed (head + "params 0\nextras 2\nx k a\nx k b\n"), ResultCode::invalidData,
          damaged },
        { "key without value field", sealed (head + "params 0\nextras 1\nx k\n"), ResultCode::invalidData,
          damaged },
        { "bad key", sealed (head + "params 0\nextras 1\nx k/y a\n"), ResultCode::invalidData, damaged },
        { "upper-case X escape", sealed (head + "params 0\nextras 1\nx k \\X41\n"), ResultCode::invalidData,
          damaged },
        { "non-hex escape digit", sealed (head + "params 0\nextras 1\nx k \\x4g\n"), ResultCode::invalidData,
          damaged },
        { "tab escape", sealed (head + "params 0\nextras 1\nx k \\t\n"), ResultCode::invalidData, damaged },
        { "trailing backslash", sealed (head + "params 0\nextras 1\nx k abc\\\n"), ResultCode::invalidData,
          damaged },
        { "upper-case checksum", upperChecksum, ResultCode::invalidData, damaged },
        { "byte after the end line", valid + "x", ResultCode::invalidData, damaged },
        { "line after the end line", valid + "\n", ResultCode::invalidData, damaged },
        { "end line without LF", valid.substr (0, valid.size() - 1), ResultCode::invalidData, damaged },
        { "short checksum", valid.substr (0, valid.size() - 2) + "\n", ResultCode::invalidData, damaged },
        { "no end line", head + "params 0\nextras 0\n", ResultCode::invalidData, damaged },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starting from a named sample lets the check below show that a failed read clears every
        // field, the product included.
        Preset preset = samplePreset ("Stale");
        const auto result = readPreset (c.content, "Qb2x", preset);
        EXPECT_EQ (result.code, c.code);
        EXPECT_EQ (result.message, c.message);

        if (c.code != ResultCode::ok)
        {
            EXPECT_TRUE (preset.name.empty() && preset.parameters.empty() && preset.extras.empty() &&
                         preset.product.empty());
        }
    }
}

TEST (PresetReader, AnySingleByteChangeBeforeTheEndLineIsCaught)
{
    const auto valid = serialized (samplePreset());
    const auto endLine = valid.rfind ("end ");
    // A flip in the header lines can produce another message, since version 0 is notHalvex and a
    // changed product may give wrongProduct, so only flips from "params " onward must report
    // damaged.
    const auto afterHeader = valid.find ("params ");

    for (size_t i = 0; i < endLine; ++i)
    {
        auto tampered = valid;
        // Flipping the lowest bit always changes the byte; for example, the version digit '1'
        // (0x31) becomes '0' (0x30).
        tampered[i] = static_cast<char> (tampered[i] ^ 0x01);

        Preset preset;
        const auto result = readPreset (tampered, "Qb2x", preset);
        SCOPED_TRACE ("byte " + std::to_string (i));
        EXPECT_TRUE (result.failed());

        // Past the header lines only the checksum or the line rules can object.
        if (i >= afterHeader)
        {
            EXPECT_EQ (result.message, damaged);
        }
    }
}

TEST (PresetReader, HeaderOnlyReaderWorksOnAPrefixAndLeavesTheProductToTheCaller)
{
    auto big = samplePreset ("Big One");
    // This product differs from the one used elsewhere, and the header reader returns it without
    // judging it.
    big.product = "Other-9";
    big.parameters.clear();
    // 1000 parameter lines push the text past 4096 bytes, so the header read below sees a prefix
    // with no end line.
    for (int i = 0; i < 1000; ++i)
        big.parameters.emplace_back ("param" + std::to_string (i), 0.25f);

    const auto text = serialized (big);
    ASSERT_GT (text.size(), 4096u);

    PresetHeader header;
    // The prefix stops mid-file, so the header reader needs neither the checksum nor the end line.
    ASSERT_TRUE (readPresetHeader (std::string_view (text).substr (0, 4096), header).wasOk());
    EXPECT_EQ (header.product, "Other-9");
    EXPECT_EQ (header.name, "Big One");

    PresetHeader untouched{ "keep", "keep" };
    // A higher version is reported before anything else is parsed.
    EXPECT_EQ (readPresetHeader ("HALVEX-PRESET 3\n", untouched).code, ResultCode::newerVersion);
    // A name line without its LF is damaged even in a header-only read, and neither failure
    // touches the header passed in.
    EXPECT_EQ (readPresetHeader ("HALVEX-PRESET 1\nproduct Qb2x\nname Pad", untouched).message, damaged);
    EXPECT_EQ (untouched.name, "keep");
}
