#include "plugin/StateChunkReader.h"

#include <cstring>
#include <limits>

namespace comp
{

bool isWellFormedUtf8 (const char* text, size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    size_t i = 0;

    while (i < numBytes)
    {
        const unsigned char lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        int length = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t smallest = 0;

        if ((lead & 0xe0) == 0xc0)
        {
            length = 2;
            codePoint = lead & 0x1fu;
            smallest = 0x80;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            length = 3;
            codePoint = lead & 0x0fu;
            smallest = 0x800;
        }
        else if ((lead & 0xf8) == 0xf0)
        {
            length = 4;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        }
        else
        {
            return false; // a continuation byte or an invalid lead byte
        }

        if (numBytes - i < static_cast<size_t> (length))
            return false;

        for (int k = 1; k < length; ++k)
        {
            const unsigned char next = bytes[i + static_cast<size_t> (k)];
            if ((next & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += static_cast<size_t> (length);
    }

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
