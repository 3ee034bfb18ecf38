#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace halvex::presets
{

/** Starting value of every FNV-1a hash in the preset code.

    It is the eight ASCII bytes "HalvexP1" read as one big-endian number. We do not
    start from the published FNV offset basis, so our checksums are our own.

    Never change it: the checksum line of every saved preset and the hash suffix of
    every long file name were computed from it, and a different value would make old
    files look damaged and old long names miss their files.
*/
static constexpr std::uint64_t presetHashSeed = 0x48616c7665785031ull;

/** The FNV-1a 64-bit prime. */
static constexpr std::uint64_t presetHashPrime = 0x100000001b3ull;

/** FNV-1a over the bytes in order, starting from presetHashSeed (or a running value). */
constexpr std::uint64_t presetHash (std::string_view bytes, std::uint64_t hash = presetHashSeed) noexcept
{
    for (const auto c : bytes)
        hash = (hash ^ static_cast<std::uint8_t> (c)) * presetHashPrime;

    return hash;
}

/** Lower-case hexadecimal, most significant nibble first, exactly `digits` digits. */
std::string toLowerHex (std::uint64_t value, int digits);

} // namespace halvex::presets
