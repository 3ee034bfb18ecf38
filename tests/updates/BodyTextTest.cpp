#include "updates/ServiceAnswer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using halvex::updates::bodyText;

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

// A body becomes text the way the framework reads data, except that sequences
// its UTF-8 check lets through although they are not UTF-8 are read as
// Windows-1252 too: a string holding them makes the framework write past the
// end of its own buffers (substring, trim, JSON parsing).
TEST (BodyText, ReadsUtf8AndTakesEverythingElseForWindows1252)
{
    const std::pair<std::string, juce::String> cases[] = {
        { "{\"latest\":\"1.3.0\"}", "{\"latest\":\"1.3.0\"}" },
        { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e", utf8 ("caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e") },
        { "\xef\xbb\xbf"
          "1.3.0",
          "1.3.0" }, // UTF-8 byte order mark
        { std::string ("\xff\xfe"
                       "1\0.\0"
                       "3\0",
                       8),
          "1.3" },                                                             // UTF-16, little end first
        { "caf\xe9", utf8 ("caf\xc3\xa9") },                                   // Latin text, not UTF-8
        { "\xc0\xaf", utf8 ("\xc3\x80\xc2\xaf") },                             // overlong "/"
        { "a\xf0\x8e\x8e\x8e", utf8 ("a\xc3\xb0\xc5\xbd\xc5\xbd\xc5\xbd") },   // overlong, four bytes
        { "\xed\xa0\x80", utf8 ("\xc3\xad\xc2\xa0\xe2\x82\xac") },             // a surrogate
        { "\xf4\x90\x80\x80", utf8 ("\xc3\xb4\x07\xe2\x82\xac\xe2\x82\xac") }, // above U+10FFFF
        { "1.3\xe2\x82", utf8 ("1.3\xc3\xa2\xe2\x80\x9a") },                   // cut at the end
        { std::string ("\xc0\xaf\0tail", 7), utf8 ("\xc3\x80\xc2\xaf") },      // ends at a zero byte
        { "\xef\xbb\xbf", "" }, // nothing but the byte order mark
        { "", "" },
    };

    for (const auto& [bytes, expected] : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (bytes.data(), (int) bytes.size()));
        const auto text = bodyText (bytes.data(), bytes.size());
        EXPECT_EQ (text, expected);

        // What the framework stores is the UTF-8 of what it decodes, byte for byte.
        EXPECT_EQ (std::strlen (text.toRawUTF8()), text.getNumBytesAsUTF8());
    }
}
