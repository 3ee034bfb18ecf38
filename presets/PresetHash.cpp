/*
 * Writes value as exactly digits lower-case hex, filling from the right; unused high places stay
 * '0' and nibbles beyond digits are dropped.
 */
#include "presets/PresetHash.h"

namespace halvex::presets
{

std::string toLowerHex (std::uint64_t value, int digits)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text (static_cast<size_t> (digits), '0');

    for (int i = digits - 1; i >= 0; --i)
    {
        text[static_cast<size_t> (i)] = hexDigits[value & 0xf];
        value >>= 4;
    }

    return text;
}

} // namespace halvex::presets
