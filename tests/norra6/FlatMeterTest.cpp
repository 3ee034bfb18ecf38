/*
 * Checks FlatMeter's ballistics, its repaint rule and its drawing. setLevels takes a peak and an
 * RMS level in dB once per frame, moves the shown peak, hold and RMS toward them, and returns
 * whether a repaint is due. fractionFor, geometryFor and readoutFor are the plain mappings the
 * painting uses. Rendered images of a 64 x 200 meter are checked pixel by pixel at positions
 * worked out from them.
 */
#include "norra6/glass/FlatMeter.h"
#include "tests/support/ComponentEvents.h"

#include <gtest/gtest.h>

using norra6::glass::FlatMeter;

namespace
{
// The height on the bars where a level lies, for a meter 64 x 200: bars from
// y = 20 down to y = 182.
float levelY (float levelDb)
{
    // fractionFor maps -60..+6 dB linearly onto 0..1, and the bars run 162 px from y = 182 up to y
    // = 20. For example, -15 dB is 45/66 of the way, y ≈ 71.5.
    return 182.0f - 162.0f * FlatMeter::fractionFor (levelDb);
}

bool isTrack (juce::Colour c)
{
    // Exact colour match: any pixel not of the bare track colour counts as fill or line.
    return c == norra6::glass::meterTrack;
}
} // namespace

TEST (FlatMeter, OneLoudFrameJumpsHoldsThenFallsNeverBelowThePeak)
{
    FlatMeter meter ("IN");

    meter.setLevels (0.0f, -100.0f);
    EXPECT_FLOAT_EQ (meter.getPeakDb(), -15.0f); // 85 % of the way from -100
    EXPECT_FLOAT_EQ (meter.getHoldDb(), -15.0f);

    meter.setLevels (-100.0f, -100.0f);
    EXPECT_NEAR (meter.getPeakDb(), -15.0f - 85.0f * 0.24f, 1e-4f); // falls by 24 % a frame

    // Frames 3 to 25, together with the frame before, make 24 frames of silence, and the hold
    // still stands.
    for (int frame = 3; frame <= 25; ++frame)
        meter.setLevels (-100.0f, -100.0f);

    EXPECT_FLOAT_EQ (meter.getHoldDb(), -15.0f) << "held for 24 frames after the peak";

    meter.setLevels (-100.0f, -100.0f);
    // After the hold, the line falls a fixed 0.7 dB a frame, not by a share of the gap as the peak
    // does.
    EXPECT_NEAR (meter.getHoldDb(), -15.7f, 1e-4f);
    meter.setLevels (-100.0f, -100.0f);
    EXPECT_NEAR (meter.getHoldDb(), -16.4f, 1e-4f);

    // The hold falls linearly while the peak falls by a share of its gap, so every frame checks
    // that the hold never drops below the peak.
    for (int frame = 0; frame < 200; ++frame)
    {
        meter.setLevels (-100.0f, -100.0f);
        ASSERT_GE (meter.getHoldDb(), meter.getPeakDb()) << frame;
    }

    EXPECT_NEAR (meter.getHoldDb(), meter.getPeakDb(), 1e-3f) << "the hold settles onto the decaying peak";
}

TEST (FlatMeter, RmsRisesByHalfAndFallsByFourteenHundredthsOfTheGap)
{
    FlatMeter meter ("OUT");
    meter.setLevels (-100.0f, -20.0f);
    // RMS rises by half the gap: -100 + 0.5 × 80 = -60. It then falls by 14 % of the 40 dB gap
    // down to -100.
    EXPECT_FLOAT_EQ (meter.getRmsDb(), -60.0f);
    meter.setLevels (-100.0f, -100.0f);
    EXPECT_NEAR (meter.getRmsDb(), -60.0f - 40.0f * 0.14f, 1e-4f);
}

TEST (FlatMeter, RepaintsOnlyWhenALevelMovedMoreThanTwoHundredthsSinceTheLastPaint)
{
    FlatMeter meter ("IN");
    EXPECT_TRUE (meter.setLevels (-100.0f, -100.0f)) << "the first frame always paints";
    EXPECT_FALSE (meter.setLevels (-100.0f, -100.0f));

    // Steps of 0.015 dB each: none repaints alone, but they add up against the
    // last painted value, so the second one does.
    // (A rising peak covers 85 % of the gap to its target in one frame.)
    EXPECT_FALSE (meter.setLevels (-100.0f + 0.015f / 0.85f, -100.0f));
    EXPECT_NEAR (meter.getPeakDb(), -99.985f, 1e-4f);
    // After this second step, 0.03 dB has built up since the last paint, above the 0.02 limit.
    EXPECT_TRUE (meter.setLevels (-99.985f + 0.015f / 0.85f, -100.0f));
    EXPECT_NEAR (meter.getPeakDb(), -99.97f, 1e-4f);
}

TEST (FlatMeter, SilenceStaysBlankAndReadsMinusInfinity)
{
    FlatMeter meter ("IN");
    meter.setBounds (0, 0, 64, 200);

    for (int i = 0; i < 10; ++i)
        meter.setLevels (-100.0f, -100.0f);

    // -100 reads -inf. Other levels show one decimal, so -12.34 shows as -12.3.
    EXPECT_EQ (FlatMeter::readoutFor (meter.getHoldDb()), "-inf");
    EXPECT_EQ (FlatMeter::readoutFor (-12.34f), "-12.3");

    const auto image = testsupport::render (meter);
    // x = 10 lies in the peak bar and x = 50 in the RMS bar. y = 180 is just above their bottom at
    // 182.
    EXPECT_TRUE (isTrack (image.getPixelAt (10, 180))) << "peak bar bottom is bare track";
    EXPECT_TRUE (isTrack (image.getPixelAt (50, 180))) << "RMS bar bottom is bare track";
}

TEST (FlatMeter, BarsFillToTheLevelAndClampToTheRange)
{
    struct Case
    {
        float db;
        float fraction;
    };

    // 6 dB is the top, and anything above it clamps to 1. -27 is the midpoint of -60..6. -60 and
    // below give 0.
    for (const auto& c : { Case{ 12.0f, 1.0f }, Case{ 6.0f, 1.0f }, Case{ -27.0f, 0.5f },
                           Case{ -60.0f, 0.0f }, Case{ -75.0f, 0.0f } })
        EXPECT_FLOAT_EQ (FlatMeter::fractionFor (c.db), c.fraction) << c.db;

    // A meter pinned above the ceiling fills its bars to the very top, one
    // pixel inside the track on either side.
    FlatMeter meter ("IN");
    meter.setBounds (0, 0, 64, 200);

    // Sixty frames at +12 dB let peak and RMS settle above the 6 dB ceiling, so both bars are
    // full.
    for (int i = 0; i < 60; ++i)
        meter.setLevels (12.0f, 12.0f);

    const auto image = testsupport::render (meter);
    // y = 24 is 4 px below the bars' top at 20.
    const auto top = image.getPixelAt (15, 24);
    EXPECT_FALSE (isTrack (top));
    EXPECT_GT (top.getBlue(), 200) << "the bar colour at the top of a full bar";
    EXPECT_TRUE (isTrack (image.getPixelAt (2, 100))) << "track edge left of the fill";
}

TEST (FlatMeter, HoldLineAndPeakFillSitAtTheLevelsHeight)
{
    FlatMeter meter ("IN");
    meter.setBounds (0, 0, 64, 200);
    meter.setLevels (0.0f, -100.0f); // peak and hold at -15 dB

    const auto image = testsupport::render (meter);
    // levelY(-15) ≈ 71.5, so y = 71. The pixels 4 px above and below it sit clearly on either side
    // of the level.
    const auto y = (int) std::floor (levelY (-15.0f));

    const auto line = image.getPixelAt (50, y);
    EXPECT_GT (line.getRed(), 150) << "hold line crosses the RMS bar too";

    EXPECT_FALSE (isTrack (image.getPixelAt (15, y + 4))) << "peak bar filled below its level";
    EXPECT_TRUE (isTrack (image.getPixelAt (15, y - 4))) << "and bare above it";
    EXPECT_TRUE (isTrack (image.getPixelAt (50, y + 4))) << "RMS bar bare at silence";
}

TEST (FlatMeter, BarGeometrySpansTheWidthBetweenNameAndReadout)
{
    const auto g = FlatMeter::geometryFor (64.0f, 200.0f);
    EXPECT_FLOAT_EQ (g.nameHeight, 16.0f);
    EXPECT_FLOAT_EQ (g.readoutHeight, 14.0f);
    // Inside a 2 px margin, the 60 px width gives the peak bar 58 % less 1.5 px, which is 33.3 px.
    // After a 3 px gap the RMS bar runs to x = 62. Both bars are 162 px tall from y = 20.
    EXPECT_EQ (g.peakBar, juce::Rectangle<float> (2.0f, 20.0f, 0.58f * 60.0f - 1.5f, 162.0f));
    EXPECT_FLOAT_EQ (g.rmsBar.getX(), g.peakBar.getRight() + 3.0f);
    EXPECT_FLOAT_EQ (g.rmsBar.getRight(), 62.0f);
    EXPECT_FLOAT_EQ (g.rmsBar.getHeight(), 162.0f);

    // Too small for bars: nothing negative.
    for (const auto& [w, h] : { std::pair{ 3.0f, 10.0f }, std::pair{ 5.0f, 30.0f }, std::pair{ 0.0f, 0.0f } })
    {
        // Sizes smaller than the margins must clamp to zero, never going negative. The RMS bar
        // must not pass w - 2, or 2 when w is under 4.
        const auto tiny = FlatMeter::geometryFor (w, h);
        EXPECT_GE (tiny.peakBar.getWidth(), 0.0f) << w;
        EXPECT_GE (tiny.rmsBar.getWidth(), 0.0f) << w;
        EXPECT_GE (tiny.peakBar.getHeight(), 0.0f) << h;
        EXPECT_LE (tiny.rmsBar.getRight(), juce::jmax (w - 2.0f, 2.0f)) << w;
    }
}

TEST (FlatMeter, TintMovesHueTheShorterWayRound)
{
    // Red (hue 0) toward blue (hue 2/3): the short way is backwards through magenta.
    const auto tinted = FlatMeter::tintToward (juce::Colour (0x80ff0000), juce::Colour (0xff0000ff), 0.25f);
    float h, s, b;
    tinted.getHSB (h, s, b);
    // Hue moves from 0 toward 2/3 the short way, back through 1. That path is 1/3 long, and a
    // quarter of it is 1/12, giving 11/12.
    EXPECT_NEAR (h, 1.0f - 1.0f / 12.0f, 0.005f);
    EXPECT_NEAR (s, 1.0f, 0.005f);
    EXPECT_EQ (tinted.getAlpha(), 0x80) << "alpha of the colour tinted";

    const auto grey = FlatMeter::tintToward (juce::Colour (0xff808080), juce::Colour (0xffffffff), 0.25f);
    grey.getHSB (h, s, b);
    // Brightness mixes linearly: 0.502 × 0.75 + 0.25 ≈ 0.626.
    EXPECT_NEAR (b, (128.0f / 255.0f) * 0.75f + 0.25f, 0.005f);
}
