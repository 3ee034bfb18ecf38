#include "updates/VersionCompare.h"

#include <gtest/gtest.h>

using halvex::updates::isNewerVersion;
using halvex::updates::isPlausibleVersion;

TEST (VersionCompare, NewerOnlyWhenTheFirstDifferingPieceIsGreater)
{
    struct Case
    {
        const char* latest;
        const char* current;
        bool newer;
    };

    const Case cases[] = {
        { "1.10", "1.9", true },  // pieces of digits compare as numbers
        { "1.2.0", "1.2", true }, // a missing piece is the empty text, below "0"
        { "1.2", "1.2.0", false },
        { "1.2.2", "1.2.2", false },
        { "1.3.0", "1.2.2", true },
        { "1.2.1", "1.2.2", false },
        { "2.0b", "2.0a", true },     // pieces with letters compare as text
        { "1.10b", "1.9", false },    // "10b" sorts below "9"
        { "01.2.2", "1.2.2", false }, // same value, leading zero
        { " 1.3.0 ", "1.2.2", true }, // trimmed
        { "1. 3", "1.2", true },      // pieces trimmed too
        { "", "1.2.2", false },
        { "1.3.0", "", false },
        { "1..3", "1.2", false }, // an empty piece is the empty text
        // Values far beyond any machine integer still compare by value.
        { "1.99999999999999999999999", "1.99999999999999999999998", true },
        { "1.99999999999999999999998", "1.99999999999999999999999", false },
        { "100000000000000000000", "2", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isNewerVersion (c.latest, c.current), c.newer) << c.latest << " against " << c.current;
}

TEST (VersionCompare, OnlyVersionLikeTextsArePlausible)
{
    struct Case
    {
        juce::String text;
        bool plausible;
    };

    const Case cases[] = {
        { "1.3.0", true },
        { "2.0b", true },
        { "1.4.0-rc1", true },
        { "7", true },
        { "123456789.0", true },
        { "", false },
        { "abc", false },
        { "v1.3.0", false },
        { "1.3.0 beta", false },
        { "1..3", false },
        { "1.3.", false },
        { "1e+23", false },
        { "1234567890.0", false }, // ten digits: a huge number, not a release
        { "99999999999999999999", false },
        { "1.2.3.4.5.6", true },
        { "1.2.3.4.5.6.7", false },
        { juce::String::repeatedString ("1.", 2000) + "1", false },
        { "1." + juce::String::repeatedString ("0", 60), false },
        { juce::CharPointer_UTF8 ("1.\xd9\xa3"), false }, // an Arabic-Indic digit
    };

    for (const auto& c : cases)
        EXPECT_EQ (isPlausibleVersion (c.text), c.plausible) << c.text.substring (0, 60);
}
