#include "plugin/StateChunkReader.h"

#include "presets/PresetFormat.h"

#include <cstring>
#include <limits>

namespace comp
{

namespace
{
// The framework reads a number's exponent into an int, digit by digit, and
// overflows on more than nine significant digits; a "value" attribute (what
// the parameter state reads as a number) must not hold such an exponent.
bool hasReadableExponents (const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c != 'e' && c != 'E')
            continue;

        auto q = p;

        if (*q == '+' || *q == '-')
            ++q;

        while (*q == '0')
            ++q;

        int digits = 0;

        while (q.isDigit())
        {
            ++q;

            if (++digits > 9)
                return false;
        }
    }

    return true;
}

bool hasReadableNumbers (const juce::XmlElement& element)
{
    if (!hasReadableExponents (element.getStringAttribute ("value")))
        return false;

    for (const auto* child : element.getChildIterator())
        if (!hasReadableNumbers (*child))
            return false;

    return true;
}
} // namespace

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

    if (length == 0 || !halvex::presets::isWellFormedUtf8 (std::string_view (text, length)))
        return nullptr;

    const juce::String xml = juce::String::fromUTF8 (text, static_cast<int> (length));

    // Only the XML declaration at the very start may open with "<?".
    const auto declaration = xml.trimStart().startsWith ("<?xml") ? xml.indexOf ("<?") : -1;
    if (xml.indexOf (declaration + 1, "<?") >= 0)
        return nullptr;

    auto document = juce::parseXML (xml);

    if (document != nullptr && !hasReadableNumbers (*document))
        return nullptr;

    return document;
}

} // namespace comp
