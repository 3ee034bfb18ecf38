#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace comp
{

/** Reads the XML document out of a state chunk (magic "VC2!", a little-endian
    length, UTF-8 XML text, a zero byte).

    It decodes the chunk the way the framework's reader does, but refuses two
    kinds of text before they reach the framework's XML parser, which mishandles
    both: text that is not well-formed UTF-8 (the parser reads past the end of
    its string) and a processing instruction anywhere after the leading XML
    declaration (the parser loops for ever on one that follows text inside an
    element). It also refuses a document whose "value" attributes (read as
    numbers when the parameters are restored) hold an exponent of more than
    nine significant digits, on which the framework's number reader overflows.
    None of these ever occurs in a chunk this plug-in writes, so refusing them
    refuses only damaged or hostile data.

    Returns nullptr for anything that is not such a chunk.
*/
std::unique_ptr<juce::XmlElement> readStateChunkXml (const void* data, int sizeInBytes);

} // namespace comp
