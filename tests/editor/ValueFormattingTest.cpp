// The value texts and the typed values they read back, with the examples the
// product's texts are written to.

#include "editor/ValueFormatting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Reads the literal as UTF-8, so the escaped multi-byte sequences become single characters and
// compare equal to what the formatting functions return.
juce::String u (const char* utf8)
{
    return juce::String (juce::CharPointer_UTF8 (utf8));
}
} // namespace

TEST (ValueFormatting, TextsOfEveryKindOfValue)
{
    const struct
    {
        juce::String shown, expected;
    } cases[] = {
        { compui::formatSeconds (0.00002f), u ("20 \xc2\xb5s") },
        { compui::formatSeconds (0.0015f), "1.50 ms" },
        { compui::formatSeconds (0.35f), "350 ms" },
        { compui::formatSeconds (1.1f), "1.10 s" },
        { compui::formatSeconds (0.0999f), "99.90 ms" },
        { compui::formatDecibels (-18.0f), "-18.0 dB" },
        { compui::formatDecibels (0.02f), "0.0 dB" },
        { compui::formatDecibels (-0.04f), "0.0 dB" },
        { compui::formatRatio (4.0f, false), "4.00:1" },
        { compui::formatRatio (12.0f, true), "10.00:1" },
        { compui::formatRatio (12.0f, false), "12.00:1" },
        { compui::formatRatio (1.1f, true), "1.50:1" },
        { compui::formatHertz (21.0f), "OFF" },
        { compui::formatHertz (21.5f), "21 Hz" },
        { compui::formatHertz (80.7f), "80 Hz" },
        { compui::formatPercent (40.0f), "40 %" },
        { compui::formatPercent (40.5f), "40.5 %" },
        { compui::formatPercent (99.995f), "100 %" },
        { compui::tip ("MIX", "blend"), u ("MIX \xe2\x80\x94 blend") },
        { compui::tip ({}, {}), u (" \xe2\x80\x94 ") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.shown, c.expected);
}

TEST (ValueFormatting, TypedValuesWithAndWithoutUnits)
{
    // Units are optional when typing.
    EXPECT_EQ (compui::parseDecibels ("-12 dB"), -12.0f);
    EXPECT_EQ (compui::parseDecibels ("-12"), -12.0f);
    EXPECT_EQ (compui::parseRatio ("4:1", false), 4.0f);
    EXPECT_EQ (compui::parseRatio ("12", false), 12.0f);
    // With the flag set, 12 and 1.4 are rejected because they lie outside 1.5 to 10, the limits
    // formatRatio clamps to.
    EXPECT_EQ (compui::parseRatio ("12", true), std::nullopt);
    EXPECT_EQ (compui::parseRatio ("1.4", true), std::nullopt);
    EXPECT_EQ (compui::parseRatio ("10:1", true), 10.0f);
    // OFF is read with any case and surrounding spaces, and gives 20 Hz.
    EXPECT_EQ (compui::parseHertz (" Off "), 20.0f);
    EXPECT_EQ (compui::parseHertz ("120 Hz"), 120.0f);
    EXPECT_EQ (compui::parsePercent ("55 %"), 55.0f);
    EXPECT_EQ (compui::parsePercent ("loud"), std::nullopt);
}

TEST (ValueFormatting, TypedTimesInEveryUnit)
{
    // parseTime returns a position from 0 to 100 on the range, or nothing when the text is not a
    // time inside that range.
    const auto tubeAttack = compui::attackRange (2, false);
    const auto fetAttack = compui::attackRange (0, false);
    const auto fetAllAttack = compui::attackRange (0, true);
    const auto optoAttack = compui::attackRange (1, false);
    // The tube attack maps positions logarithmically from 0.5 ms up to 600 times that, 300 ms. For
    // example, 1.5 ms gives 100 times log 3 over log 600.
    const auto tubePosition = [] (double seconds)
    { return (float) (100.0 * std::log (seconds / 0.0005) / std::log (600.0)); };

    const struct
    {
        const char* text;
        compui::TimeRange range;
        std::optional<float> position;
    } cases[] = {
        { "1.5", tubeAttack, tubePosition (0.0015) }, // a bare number is in milliseconds
        { "1.5 ms", tubeAttack, tubePosition (0.0015) },
        { "1.5 s", tubeAttack, std::nullopt }, // above 300 ms
        { "300ms", tubeAttack, 100.0f },
        { "0.3s", tubeAttack, 100.0f },
        { "500 us", tubeAttack, 0.0f },
        { "0.4 ms", tubeAttack, std::nullopt },
        { "600us", fetAllAttack, std::nullopt }, // FET ALL ends at 560 µs
        { "600 us", fetAttack, (float) (100.0 * std::log (30.0) / std::log (40.0)) },
        { "20 \xc2\xb5s", fetAttack, 0.0f }, // micro sign
        { "20 \xce\xbcs", fetAttack, 0.0f }, // Greek mu
        { "10 ms", optoAttack, 50.0f },      // the fixed time itself
        { "11 ms", optoAttack, std::nullopt },
        { "0", tubeAttack, std::nullopt },
        { "-3 ms", tubeAttack, std::nullopt },
        { "fast", tubeAttack, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto position = compui::parseTime (u (c.text), c.range);
        ASSERT_EQ (position.has_value(), c.position.has_value());
        if (position.has_value())
        {
            EXPECT_NEAR (*position, *c.position, 0.001f);
        }
    }
}

TEST (ValueFormatting, TimeRangesOfTheCharacters)
{
    // The FET attack spans 20 µs times 40, so its top is 0.8 ms.
    EXPECT_NEAR (compui::attackRange (0, false).secondsAt (100.0f), 0.0008, 1e-9);
    EXPECT_NEAR (compui::attackRange (0, true).secondsAt (0.0f), 0.000014, 1e-9);
    EXPECT_NEAR (compui::releaseRange (0, true).secondsAt (100.0f), 0.66, 1e-9);
    // Positions outside 0 to 100 still give the times expected here: 10 s at 150 and 5 ms at -5.
    EXPECT_NEAR (compui::releaseRange (2, false).secondsAt (150.0f), 10.0, 1e-9);
    EXPECT_NEAR (compui::releaseRange (3, false).secondsAt (-5.0f), 0.005, 1e-12);
    EXPECT_NEAR (compui::attackRange (3, false).secondsAt (100.0f), 0.3, 1e-6);
    // These characters' times at position 30 are expected to come out exactly, without rounding
    // error.
    EXPECT_DOUBLE_EQ (compui::releaseRange (1, false).secondsAt (30.0f), 0.06);
    EXPECT_DOUBLE_EQ (compui::releaseRange (7, false).secondsAt (30.0f), 0.2);
    EXPECT_DOUBLE_EQ (compui::attackRange (7, false).secondsAt (30.0f), 0.01);
}
