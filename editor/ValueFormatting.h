#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/*  The texts the editor shows for parameter values and the typed texts it
    accepts back. Each "format" function turns a value in parameter units into
    what a value box shows; each "parse" function reads what the user typed and
    gives the value, or nothing when the text is refused.
*/
namespace compui
{
/** A tooltip: title + " — " + text. */
juce::String tip (const juce::String& title, const juce::String& text);

/** Seconds as the value boxes show them: "20 µs", "1.50 ms", "350 ms", "1.10 s". */
juce::String formatSeconds (float seconds);

/** Decibels with one decimal; magnitudes below 0.05 read "0.0 dB". */
juce::String formatDecibels (float value);
std::optional<float> parseDecibels (const juce::String& text);

/** A ratio with two decimals and ":1"; in TUBE the value is first held to
    1.5 … 10, the range the tube model honours.
*/
juce::String formatRatio (float value, bool tube);

/** A typed ratio; in TUBE a value outside 1.5 … 10 is refused. */
std::optional<float> parseRatio (const juce::String& text, bool tube);

/** The sidechain high-pass: "OFF" at 21 Hz and below, else whole hertz. */
juce::String formatHertz (float value);

/** "off" (any case) gives 20 Hz, the filter's off position. */
std::optional<float> parseHertz (const juce::String& text);

/** Percent: no decimals within 0.01 of a whole number, else one. */
juce::String formatPercent (float value);
std::optional<float> parsePercent (const juce::String& text);

/** A time range of the attack or release knob: the time at knob position p
    (0 … 100) is shortest × (longest / shortest)^(p / 100). A fixed time has
    longest equal to shortest.
*/
struct TimeRange
{
    double shortest = 0.0;
    double longest = 0.0;

    bool isFixed() const noexcept { return !(longest > shortest); }

    /** Seconds at a knob position; positions above 100 give the longest time,
        negative ones the shortest.
    */
    double secondsAt (float position) const;
};

/** The attack range of a character (0 FET, 1 OPTO, 2 TUBE, 3 CLEAN); FET ALL
    runs at 0.7 times the FET range.
*/
TimeRange attackRange (int mode, bool fetAll);

/** The release range of a character; FET ALL runs at 0.6 times the FET range. */
TimeRange releaseRange (int mode, bool fetAll);

/** Reads a typed time ("300 us", "1.5ms", "2 s"; a bare number is in
    milliseconds) and gives the knob position for it within `range`: 50 for a
    fixed time that was typed exactly, nothing for times outside the range.
*/
std::optional<float> parseTime (const juce::String& text, TimeRange range);

/** The coarse and fine steps on the 0 … 100 position scale that change a time
    in `range` by about 10 % and 2 %; 5 and 1 for a fixed time.
*/
struct TimeSteps
{
    double coarse = 5.0;
    double fine = 1.0;
};

TimeSteps timeStepsFor (TimeRange range);
} // namespace compui
