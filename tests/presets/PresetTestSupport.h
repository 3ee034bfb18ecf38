#pragma once

#include "presets/PresetFormat.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace presettest
{

inline std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

inline float floatWithBits (std::uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

/** Two presets are the same when every field matches, floats compared by bit pattern
    (so -0.0 and 0.0 differ, as they do in a file).
*/
inline bool sameBits (const halvex::presets::Preset& a, const halvex::presets::Preset& b)
{
    if (a.product != b.product || a.name != b.name || a.extras != b.extras ||
        a.parameters.size() != b.parameters.size())
        return false;

    for (size_t i = 0; i < a.parameters.size(); ++i)
        if (a.parameters[i].first != b.parameters[i].first ||
            bitsOf (a.parameters[i].second) != bitsOf (b.parameters[i].second))
            return false;

    return true;
}

/** A small valid preset of the product "Qb2x". */
inline halvex::presets::Preset samplePreset (const std::string& name = "Warm Pad")
{
    halvex::presets::Preset preset;
    preset.product = "Qb2x";
    preset.name = name;
    preset.parameters = { { "threshold", 0.5f }, { "mode", 1.0f }, { "mix", -0.0f } };
    preset.extras = { { "note", "line one\nline two" } };
    return preset;
}

inline std::string serialized (const halvex::presets::Preset& preset)
{
    std::string text;
    halvex::presets::serialize (preset, text);
    return text;
}

} // namespace presettest

namespace halvex::presets
{
inline std::ostream& operator<< (std::ostream& out, ResultCode code)
{
    return out << static_cast<int> (code);
}
} // namespace halvex::presets
