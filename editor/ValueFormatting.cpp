/*
 * Formats and parses the editor's parameter values as text, and maps time parameters between a 0
 * to 100 position and seconds on a log scale. Each parser returns nullopt for text it cannot read
 * or for a value outside its range. attackRange and releaseRange give each mode's shortest and
 * longest time, and secondsAt, parseTime and timeStepsFor all read those ranges with the same log
 * mapping.
 */
#include "editor/ValueFormatting.h"

#include "norra6/ui/NumberParsing.h"

#include <cmath>

namespace compui
{
namespace
{
const juce::String micro = juce::String (juce::CharPointer_UTF8 ("\xc2\xb5"));
const juce::String greekMu = juce::String (juce::CharPointer_UTF8 ("\xce\xbc"));

// round() as the layout uses it: to the nearest, ties away from zero.
double roundToTenth (double value)
{
    // Example: 1.25 becomes 12.5, which rounds to 13, giving 1.3.
    return std::round (value * 10.0) / 10.0;
}
} // namespace

juce::String tip (const juce::String& title, const juce::String& text)
{
    return title + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x94 ")) + text;
}

juce::String formatSeconds (float seconds)
{
    const auto x = (double) seconds;

    // Below 1 ms the time is shown in whole microseconds, below 100 ms as milliseconds with two
    // decimals, below 1 s in whole milliseconds, and otherwise as seconds with two decimals:
    // 0.0425 gives "42.50 ms" and 0.25 gives "250 ms".
    if (x < 0.001)
        return juce::String ((juce::int64) std::llround (x * 1000000.0)) + " " + micro + "s";

    if (x < 0.1)
        return juce::String (x * 1000.0, 2) + " ms";

    if (x < 1.0)
        return juce::String ((juce::int64) std::llround (x * 1000.0)) + " ms";

    return juce::String (x, 2) + " s";
}

//==============================================================================
juce::String formatDecibels (float value)
{
    // Values within 0.05 of zero print as 0.0, so a tiny negative value never shows as -0.0.
    const auto shown = std::abs (value) < 0.05f ? 0.0f : value;
    return juce::String (shown, 1) + " dB";
}

std::optional<float> parseDecibels (const juce::String& text)
{
    return norra6::ui::parseNumberWithSuffix (text, "dB");
}

juce::String formatRatio (float value, bool tube)
{
    // In tube mode the shown ratio is clamped to 1.5 to 10, the same range outside which
    // parseRatio rejects typed values.
    const auto shown = tube ? juce::jlimit (1.5f, 10.0f, value) : value;
    return juce::String (shown, 2) + ":1";
}

std::optional<float> parseRatio (const juce::String& text, bool tube)
{
    const auto value = norra6::ui::parseNumberWithSuffix (text, ":1");

    if (value.has_value() && tube && (*value < 1.5f || *value > 10.0f))
        return std::nullopt;

    return value;
}

juce::String formatHertz (float value)
{
    // 21 Hz and below reads OFF, and parseHertz maps "off" back to 20, which lies in that range.
    // Above it the value is truncated, so 99.9 shows as 99 Hz.
    if (value <= 21.0f)
        return "OFF";

    return juce::String ((juce::int64) value) + " Hz";
}

std::optional<float> parseHertz (const juce::String& text)
{
    if (text.trim().equalsIgnoreCase ("off"))
        return 20.0f;

    return norra6::ui::parseNumberWithSuffix (text, "Hz");
}

juce::String formatPercent (float value)
{
    const auto whole = std::round (value);

    // Within 0.01 of a whole number the value has no decimals: 49.996 gives "50 %", while 49.5
    // gives "49.5 %".
    if (std::abs (value - whole) <= 0.01f)
        return juce::String ((juce::int64) whole) + " %";

    return juce::String (value, 1) + " %";
}

std::optional<float> parsePercent (const juce::String& text)
{
    return norra6::ui::parseNumberWithSuffix (text, "%");
}

//==============================================================================
double TimeRange::secondsAt (float position) const
{
    if (isFixed())
        return shortest;

    const auto p = juce::jmin (1.0, (double) position / 100.0);

    // A negative position gives the shortest time, and positions above 100 are clamped to the
    // longest.
    if (p < 0.0)
        return shortest;

    // Exponential mapping: for 0.0005 to 0.3 s, position 50 gives 0.0005 × √600 ≈ 12.2 ms.
    return shortest * std::pow (longest / shortest, p);
}

TimeRange attackRange (int mode, bool fetAll)
{
    // Modes without a case get a fixed 10 ms range. In mode 0 the fetAll flag scales both ends by
    // 0.7.
    switch (mode)
    {
        case 0:
        {
            const auto factor = fetAll ? 0.7 : 1.0;
            return { 0.00002 * factor, 0.00002 * 40.0 * factor };
        }
        case 2:
            return { 0.0005, 0.0005 * 600.0 };
        case 3:
            return { 0.00002, 0.00002 * 15000.001 };
        default:
            return { 0.01, 0.01 };
    }
}

TimeRange releaseRange (int mode, bool fetAll)
{
    switch (mode)
    {
        case 0:
        {
            const auto factor = fetAll ? 0.6 : 1.0;
            return { 0.05 * factor, 0.05 * 22.0 * factor };
        }
        case 1:
            return { 0.06, 0.06 };
        case 2:
            return { 0.005, 0.005 * 2000.0 };
        case 3:
            return { 0.005, 0.005 * 800.0 };
        default:
            return { 0.2, 0.2 };
    }
}

std::optional<float> parseTime (const juce::String& typed, TimeRange range)
{
    auto text = typed.trim().toLowerCase();
    double unit = 0.001;

    // Without a unit the number is read as milliseconds. The plain "s" test comes last because
    // "ms" and "us" also end with s.
    if (text.endsWith (micro + "s") || text.endsWith ("us") || text.endsWith (greekMu + "s"))
    {
        unit = 0.000001;
        text = text.dropLastCharacters (2);
    }
    else if (text.endsWith ("ms"))
    {
        text = text.dropLastCharacters (2);
    }
    else if (text.endsWith ("s"))
    {
        unit = 1.0;
        text = text.dropLastCharacters (1);
    }

    const auto number = norra6::ui::parseNumberWithSuffix (text.trimEnd(), {});

    // Zero, negative and NaN values are rejected, because the log mapping needs a positive time.
    if (!number.has_value() || !(*number > 0.0f))
        return std::nullopt;

    const auto t = (double) *number * unit;
    const auto a = range.shortest;
    const auto b = range.longest;

    // A tolerance of one part in 100000 accepts a typed value that rounds just past a range end;
    // jlimit then clamps it.
    if (t < 0.99999 * a || t > 1.00001 * b)
        return std::nullopt;

    // A range with no span has no scale, so any accepted time maps to the middle position.
    if (b <= a)
        return 50.0f;

    // This is the inverse of secondsAt: for 0.0005 to 0.3 s, typing 12.2 ms gives about 50.
    return (float) (100.0 * std::log (juce::jlimit (a, b, t) / a) / std::log (b / a));
}

TimeSteps timeStepsFor (TimeRange range)
{
    if (range.shortest > 0.0 && range.longest > 0.0)
    {
        // The steps are the position changes that multiply the time by 1.1 and by 1.02. Over a
        // 600-to-1 range that is 100·ln 1.1 / ln 600 ≈ 1.5 and about 0.3, never below 0.1.
        const auto l = std::log (range.longest / range.shortest);

        if (l > 0.0)
            return { juce::jmax (0.1, roundToTenth (100.0 * std::log (1.1) / l)),
                     juce::jmax (0.1, roundToTenth (100.0 * std::log (1.02) / l)) };
    }

    // Ranges that are invalid or have no span get the default steps.
    return {};
}
} // namespace compui
