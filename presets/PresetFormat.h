#pragma once

#include "presets/PresetResult.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/*  A user preset on disk is a small UTF-8 text file:

        HALVEX-PRESET 1
        product <code>
        name <display name>
        params <N>
        p <parameter id> <8 hex digits: the float's bit pattern>     (N lines)
        extras <M>
        x <key> <escaped value>                                      (M lines)
        end <16 hex digits: FNV-1a of every byte above>

    Every line ends in LF; CR and NUL never appear. Values are stored as bit
    patterns so a save and a load give back exactly the same floats (-0.0 included).
    Everything in this file is pure text work: no files, no parameters, no threads.
*/
namespace halvex::presets
{

/** One user preset as it lives in memory. */
struct Preset
{
    /** Identifies the plug-in the preset belongs to (see detail::isValidProduct). */
    std::string product;

    /** The display name, already validated and trimmed (see validateName). */
    std::string name;

    /** Normalised values (0 to 1) of the covered parameters, in capture order. */
    std::vector<std::pair<std::string, float>> parameters;

    /** Free-form settings that are not host parameters, in order. */
    std::vector<std::pair<std::string, std::string>> extras;
};

/** The two header fields, which is all the preset list needs to know of a file. */
struct PresetHeader
{
    std::string product;
    std::string name;
};

static constexpr int presetFormatVersion = 1;
static constexpr size_t maxPresetParameters = 4096;
static constexpr size_t maxPresetExtras = 16;
static constexpr size_t maxParameterIdBytes = 128;
static constexpr size_t maxExtraKeyBytes = 64;
static constexpr size_t maxExtraValueBytes = 524288;
static constexpr size_t maxProductBytes = 16;
static constexpr size_t maxNameCodePoints = 64;

/** The writer keeps the text before the "end" line this short, leaving room for it. */
static constexpr size_t maxWrittenBodyBytes = 1048544;

/** Readers refuse files longer than this. */
static constexpr size_t maxPresetFileBytes = 1048576;

/** Checks a name typed by the user (any bytes) and trims it.

    On success `normalized` holds the name without leading and trailing spaces (U+0020
    only). On failure the code is invalidName with the sentence to show, and
    `normalized` is left empty.
*/
Result validateName (std::string_view input, std::string& normalized);

/** Writes a preset as file text.

    `text` is cleared first and filled only on success. The preset's name must already
    be in its normalised form: the file keeps exactly what the user will see.
*/
Result serialize (const Preset& preset, std::string& text);

/** The full reader: checks every line and the checksum of a complete file.

    `preset` is cleared first and filled only on success; a preset of another product
    than `expectedProduct` is refused with wrongProduct.
*/
Result readPreset (std::string_view content, std::string_view expectedProduct, Preset& preset);

/** The header-only reader: version, product and name from the start of a file.

    It does not compare the product and ignores everything after the name line, so
    the first few kilobytes of a file are enough (the preset list relies on that).
    `header` is filled only on success.
*/
Result readPresetHeader (std::string_view prefix, PresetHeader& header);

/** True when the bytes are well-formed UTF-8 (see detail::decodeUtf8): no stray
    continuation bytes, no truncated, overlong or surrogate sequences, nothing
    above U+10FFFF. The state chunk and the update check read outside text
    through it too. */
bool isWellFormedUtf8 (std::string_view text) noexcept;

namespace detail
{
/** Decodes one well-formed UTF-8 sequence at `pos`.

    On success the code point is stored and `pos` moves past it. Stray continuation
    bytes, bad lead bytes, truncated and overlong forms, surrogates and values above
    U+10FFFF are refused, leaving `pos` unchanged.
*/
bool decodeUtf8 (std::string_view text, size_t& pos, char32_t& codePoint) noexcept;

/** 1 to 16 bytes, each an ASCII letter, digit, '_' or '-'. */
bool isValidProduct (std::string_view code) noexcept;

/** 1 to 128 bytes of printable ASCII without space (0x21 to 0x7E). */
bool isValidParameterId (std::string_view id) noexcept;

/** 1 to 64 bytes, each an ASCII letter, digit, '-', '.' or '_'. */
bool isValidExtraKey (std::string_view key) noexcept;

/** Makes any byte string safe for one line: LF, CR, backslash and the other control
    bytes become backslash escapes; everything else, 0x80 to 0xFF included, stays.
*/
std::string escapeText (std::string_view value);

/** Reverses escapeText. Fails on an unknown escape, a trailing backslash, a short or
    upper-case "\x" escape, or a result longer than maxExtraValueBytes; `value` is
    then left empty.
*/
bool unescapeText (std::string_view escaped, std::string& value);

/** The next line starting at `pos`, without its LF; fails when no LF follows, so
    an unterminated last line is never accepted. On success `pos` moves past the LF.
*/
bool nextLine (std::string_view text, size_t& pos, std::string_view& line) noexcept;

/** Reads the version, product and name lines starting at `pos` (see
    readPresetHeader). On success `pos` is just after the name line.
*/
Result parseHeaderLines (std::string_view text, size_t& pos, PresetHeader& header);

/** The 16 hex digits written on the "end" line for the given text. */
std::string checksumText (std::string_view body);
} // namespace detail

} // namespace halvex::presets
