#include "plugin/StateChunkReader.h"

#include "presets/PresetFormat.h"

#include <cstring>
#include <limits>

namespace comp
{

bool isWellFormedUtf8 (const char* text, size_t numBytes) noexcept
{
    const std::string_view view (text, numBytes);
    size_t pos = 0;
    char32_t codePoint = 0;

    while (pos < view.size())
        if (!halvex::presets::detail::decodeUtf8 (view, pos, codePoint))
            return false;

    return true;
}

std::unique_ptr<juce::XmlElement> readStateChunkXml (const void* data, int sizeInBytes)
{
    static constexpr juce::uint32 magic = 0x21324356; // "VC2!" in file order

    if (data == nullptr || sizeInBytes < 9 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    const auto storedLength =
        static_cast<juce::int64> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (storedLength <= 0 || storedLength > std::numeric_limits<int>::max())
        return nullptr;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto available =
        static_cast<size_t> (juce::jmin (static_cast<juce::int64> (sizeInBytes - 8), storedLength));
    const auto* end = static_cast<const char*> (std::memchr (text, 0, available));
    const auto length = end != nullptr ? static_cast<size_t> (end - text) : available;

    if (length == 0 || !isWellFormedUtf8 (text, length))
        return nullptr;

    const juce::String xml = juce::String::fromUTF8 (text, static_cast<int> (length));

    // Only the XML declaration at the very start may open with "<?".
    const auto declaration = xml.trimStart().startsWith ("<?xml") ? xml.indexOf ("<?") : -1;
    if (xml.indexOf (declaration + 1, "<?") >= 0)
        return nullptr;

    return juce::parseXML (xml);
}

} // namespace comp
