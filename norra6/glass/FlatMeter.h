#pragma once

#include "norra6/glass/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace norra6::glass
{
/** The kit's level meter: a bright peak bar and a dimmer RMS bar side by side,
    a peak-hold line across both, the meter's name above and the held level as
    a number below.

    The owner feeds it once per animation frame with setLevels(). The meter
    smooths the levels with per-frame ballistics (so it moves faster at higher
    frame rates), holds the peak for 24 frames before letting it fall, and
    repaints only when something moved by more than 0.02 dB.
*/
class FlatMeter : public juce::Component
{
public:
    explicit FlatMeter (juce::String name);

    /** One animation frame: the newest peak and RMS levels in dB. Returns true
        when the frame moved something visibly and a repaint was requested.
    */
    bool setLevels (float newPeakDb, float newRmsDb);

    /** Draws the ticks at -12, -24 and -48 dB and the frame around the bars. */
    void setShowScale (bool shouldShow);

    /** The colour at the top of the bars; the bottom is always meterLo. */
    void setBarColour (juce::Colour colour);

    juce::Colour getBarColour() const noexcept { return barColour; }
    float getPeakDb() const noexcept { return peakDb; }
    float getRmsDb() const noexcept { return rmsDb; }
    float getHoldDb() const noexcept { return holdDb; }

    static constexpr float floorDb = -60.0f;
    static constexpr float ceilingDb = 6.0f;
    static constexpr int holdFramesAtPeak = 24;

    /** Where the two bars and the hold line are drawn, for a component of the
        given size: the peak bar, the RMS bar, and the band the bars fill.
    */
    struct Geometry
    {
        float nameHeight = 0.0f;
        float readoutHeight = 0.0f;
        juce::Rectangle<float> peakBar;
        juce::Rectangle<float> rmsBar;
    };

    static Geometry geometryFor (float width, float height);

    /** The fraction of a bar's height that a level fills: 0 at or below the
        floor, 1 at or above the ceiling.
    */
    static float fractionFor (float levelDb);

    /** The readout text: the held level with one decimal, or "-inf" at -90 dB
        and below.
    */
    static juce::String readoutFor (float levelDb);

    /** An HSB blend of `from` toward `to` by `amount`: hue the shorter way round
        the circle, saturation and brightness straight, alpha of `from`.
    */
    static juce::Colour tintToward (juce::Colour from, juce::Colour to, float amount);

    void paint (juce::Graphics&) override;

    /** One bar: the track, and a fill up to the level's height in a gradient
        from the bar colour at the top to meterLo at the bottom, fainter for
        the RMS bar.
    */
    void paintBar (juce::Graphics& g, juce::Rectangle<float> barArea, float levelDb, bool bright) const;

private:
    juce::String name;
    bool showScale = false;
    juce::Colour barColour{ meterHi };
    float targetPeakDb = -100.0f;
    float targetRmsDb = -100.0f;
    float peakDb = -100.0f;
    float rmsDb = -100.0f;
    float holdDb = -100.0f;
    int holdFrames = 0;
    float paintedPeakDb = 1.0e9f;
    float paintedRmsDb = 1.0e9f;
    float paintedHoldDb = 1.0e9f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatMeter)
};
} // namespace norra6::glass
