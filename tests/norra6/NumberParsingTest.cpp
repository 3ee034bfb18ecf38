/*
 * Checks parseNumberWithSuffix, which reads a finite float, optionally followed by a unit matching
 * the suffix in any letter case, and returns nothing for anything else. The same table runs twice,
 * once in the default locale and once under a locale whose decimal separator is the comma, to show
 * that the point is used either way.
 */
#include "norra6/ui/NumberParsing.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

using norra6::ui::parseNumberWithSuffix;

namespace
{
struct ParseCase
{
    const char* name;
    juce::String text;
    juce::String suffix;
    std::optional<float> expected;
};

void checkCases (const std::vector<ParseCase>& cases)
{
    for (const auto& c : cases)
    {
        const auto result = parseNumberWithSuffix (c.text, c.suffix);
        // ASSERT_EQ returns from checkCases on a mismatch, so an empty result is never
        // dereferenced; the remaining cases are skipped.
        ASSERT_EQ (result.has_value(), c.expected.has_value()) << c.name;

        if (c.expected.has_value())
        {
            EXPECT_FLOAT_EQ (*result, *c.expected) << c.name;
        }
    }
}

std::vector<ParseCase> commonCases()
{
    // A run of 5000 nines overflows as an integer, but after "0." it is a fraction that rounds to
    // 1.0f.
    const auto none = std::optional<float>{};
    const auto huge = juce::String::repeatedString ("9", 5000);

    // Float range decides acceptance: 1e39 exceeds the largest float and is refused, while 1e-400
    // underflows to 0 and is accepted.
    return {
        { "bare number", "-12", "dB", -12.0f },
        { "suffix attached", "-12dB", "dB", -12.0f },
        { "suffix after a space", "-12 dB", "dB", -12.0f },
        { "suffix in capitals", "-12 DB", "dB", -12.0f },
        { "surrounding spaces", "  -12  ", "dB", -12.0f },
        { "tabs and spaces around number and unit", "\t-12 \tdb\n", "dB", -12.0f },
        { "partial suffix", "-12 d", "dB", none },
        { "longer word after the number", "-12 dBFS", "dB", none },
        { "unit alone", "dB", "dB", none },
        { "empty suffix accepts only the bare number", "-12 dB", "", none },
        { "empty suffix bare number", "3.25", "", 3.25f },
        { "explicit plus", "+4.5", "", 4.5f },
        { "exponent", "1e1", "", 10.0f },
        { "point as decimal separator", "1.5", "", 1.5f },
        { "comma is no decimal separator", "1,5", "", none },
        { "empty", "", "", none },
        { "only spaces", "   ", "", none },
        { "only a sign", "-", "", none },
        { "sign and unit", "- dB", "dB", none },
        { "inf", "inf", "", none },
        { "infinity", "-infinity", "", none },
        { "nan", "nan", "", none },
        { "beyond the largest float", "1e39", "", none },
        { "overflows a double", "1e400", "", none },
        { "largest float", "3.4028234663852886e38", "", 3.4028234663852886e38f },
        { "thousands of digits", huge, "", none },
        { "thousands of fraction digits", "0." + huge, "", 1.0f },
        { "tiny number becomes zero", "1e-400", "", 0.0f },
        { "trailing text", "12abc", "", none },
        { "two numbers", "1 2", "", none },
        { "stray bytes that are not UTF-8", juce::String::fromUTF8 ("12\xff\xfe"), "", none },
        { "non-ASCII unit", juce::String::fromUTF8 ("12 \xc2\xb5s"), juce::String::fromUTF8 ("\xc2\xb5s"),
          12.0f },
    };
}

// Sets a process locale for the lifetime of the object and restores the old one.
class ScopedLocale
{
public:
    // std::setlocale may overwrite the string it returned on the next call, so the current name is
    // copied into a std::string before switching.
    explicit ScopedLocale (const char* name) : previous (std::setlocale (LC_ALL, nullptr))
    {
        // active records whether the requested locale exists; the destructor restores the old
        // locale either way.
        active = std::setlocale (LC_ALL, name) != nullptr;
    }

    ~ScopedLocale() { std::setlocale (LC_ALL, previous.c_str()); }

    bool active = false;

private:
    std::string previous;
};
} // namespace

TEST (NumberParsing, ReadsNumbersWithAndWithoutTheirUnit)
{
    checkCases (commonCases());
}

TEST (NumberParsing, CommaDecimalLocaleChangesNothing)
{
    const ScopedLocale german ("de_DE.UTF-8");
    ASSERT_TRUE (german.active) << "the de_DE.UTF-8 locale is missing; scripts/install-deps.sh generates it";

    // The locale is really in force: the C library now stops reading "1.5" at the point.
    char* end = nullptr;
    const char* text = "1.5";
    // Under the comma locale strtod reads "1.5" as 1 and stops at the point, which proves the
    // locale is in force before the table runs.
    EXPECT_EQ (std::strtod (text, &end), 1.0);
    ASSERT_EQ (end, text + 1) << "strtod did not switch to the decimal comma";

    checkCases (commonCases());
}
