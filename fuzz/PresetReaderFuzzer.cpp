// Feeds arbitrary bytes to the full preset reader and the header-only reader.
//
// Besides the sanitizers' own findings, it checks one promise: whatever the reader
// accepts, the writer can write again, and reading that back gives the same preset
// bit for bit. A difference means the reader let through something the format does
// not allow.
#include "presets/PresetFileName.h"
#include "presets/PresetFormat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
bool sameBits (const halvex::presets::Preset& a, const halvex::presets::Preset& b)
{
    if (a.product != b.product || a.name != b.name || a.extras != b.extras ||
        a.parameters.size() != b.parameters.size())
        return false;

    for (size_t i = 0; i < a.parameters.size(); ++i)
        if (a.parameters[i].first != b.parameters[i].first ||
            std::memcmp (&a.parameters[i].second, &b.parameters[i].second, sizeof (float)) != 0)
            return false;

    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace halvex::presets;

    const std::string_view content (reinterpret_cast<const char*> (data), size);

    PresetHeader header;
    const auto headerResult = readPresetHeader (content.substr (0, 4096), header);

    Preset preset;
    const auto result = readPreset (content, "Qb2x", preset);

    if (result.wasOk())
    {
        if (headerResult.failed() || header.name != preset.name)
            std::abort();

        std::string text;
        const auto written = serialize (preset, text);

        if (written.failed())
        {
            // Only the size limit may stop the writer: escaping can lengthen a value.
            if (written.code != ResultCode::tooLarge)
                std::abort();
        }
        else
        {
            Preset again;

            if (readPreset (text, "Qb2x", again).failed() || !sameBits (again, preset))
                std::abort();
        }
    }

    // Names reach the file-name mapping from typed text; any bytes must be safe there.
    const auto stem = fileStemFor (content.substr (0, 512));

    if (stem.empty() || stem.size() > 96 || stem.find_first_of ("/\\") != std::string::npos || stem[0] == '.')
        std::abort();

    std::string normalized;
    validateName (content.substr (0, 512), normalized);
    return 0;
}
