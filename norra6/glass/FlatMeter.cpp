/*
 * Implements the level meter. setLevels() advances the per-frame smoothing and the peak hold and
 * decides whether to repaint; paint() only reads the values it last produced and lays out name,
 * bars, scale and readout from geometryFor(). The static helpers map dB to bar fractions, readout
 * text and tints, and hold no state, so layout and colours can be computed without a component.
 */
#include "norra6/glass/FlatMeter.h"

#include "norra6/glass/BrandFont.h"

namespace norra6::glass
{
namespace
{
constexpr float repaintThresholdDb = 0.02f;
// Once the hold count has run out, the hold line drops by this much each frame until it meets the
// peak.
constexpr float holdFallPerFrameDb = 0.7f;

juce::Font kerned (float height, bool bold, float kerning)
{
    auto font = brandFont (height, bold);
    font.setExtraKerningFactor (kerning);
    return font;
}

// Returns a y coordinate, not a height: a level at or below the floor lands on the bar's bottom
// edge, and one at the ceiling lands on its top.
float heightOf (float levelDb, const juce::Rectangle<float>& bar)
{
    return bar.getBottom() - bar.getHeight() * FlatMeter::fractionFor (levelDb);
}
} // namespace

FlatMeter::FlatMeter (juce::String meterName) : name (std::move (meterName))
{
    setTitle (name + " level meter");
    setDescription ("Peak and RMS level in dB");
}

bool FlatMeter::setLevels (float newPeakDb, float newRmsDb)
{
    // Example: from the initial -100 dB with both targets at 0, the peak reaches -15 after one
    // frame (85 % of the gap closed) and the RMS reaches -50 (50 %).
    targetPeakDb = newPeakDb;
    targetRmsDb = newRmsDb;

    // Fast attack, slower release; constants per frame.
    peakDb += (targetPeakDb - peakDb) * (peakDb < targetPeakDb ? 0.85f : 0.24f);
    rmsDb += (targetRmsDb - rmsDb) * (rmsDb < targetRmsDb ? 0.5f : 0.14f);

    // A peak that reaches or passes the hold takes it over and restarts the 24-frame count.
    // Otherwise the count runs down first, and only then does the hold fall, never below the
    // current peak.
    if (peakDb >= holdDb)
    {
        holdDb = peakDb;
        holdFrames = holdFramesAtPeak;
    }
    else if (holdFrames > 0)
    {
        --holdFrames;
    }
    else
    {
        holdDb = juce::jmax (holdDb - holdFallPerFrameDb, peakDb);
    }

    const auto moved = [] (float now, float painted)
    { return std::abs (now - painted) > repaintThresholdDb; };

    // The painted values start at 1e9, so the first call always repaints. After that, a change is
    // measured against the last repainted values, not the last frame, so slow drifts still show.
    if (!moved (peakDb, paintedPeakDb) && !moved (rmsDb, paintedRmsDb) && !moved (holdDb, paintedHoldDb))
        return false;

    paintedPeakDb = peakDb;
    paintedRmsDb = rmsDb;
    paintedHoldDb = holdDb;
    repaint();
    return true;
}

void FlatMeter::setShowScale (bool shouldShow)
{
    // Both setters repaint only on a real change.
    if (showScale != shouldShow)
    {
        showScale = shouldShow;
        repaint();
    }
}

void FlatMeter::setBarColour (juce::Colour colour)
{
    if (barColour != colour)
    {
        barColour = colour;
        repaint();
    }
}

FlatMeter::Geometry FlatMeter::geometryFor (float width, float height)
{
    // A 2 px margin is kept on each side, and negative sizes count as zero.
    const auto w = juce::jmax (width - 4.0f, 0.0f);
    const auto h = juce::jmax (height, 0.0f);

    Geometry geometry;
    // For 40 × 200: w = 36, name 16, readout 14, bars 200 - 16 - 14 - 8 = 162 tall from y = 20.
    // The 8 px are the 4 px gaps above and below the bars.
    geometry.nameHeight = juce::jmin (h, 16.0f);
    const auto rest = h - geometry.nameHeight;
    geometry.readoutHeight = juce::jmin (rest, 14.0f);

    const auto barHeight = juce::jmax (rest - geometry.readoutHeight - 8.0f, 0.0f);
    const auto top = geometry.nameHeight + 4.0f;
    // Never wider than the meter, and never negative on a meter too narrow
    // for its margins.
    const auto peakWidth = juce::jlimit (0.0f, w, 0.58f * w - 1.5f);
    // For w = 36 the peak bar is 0.58 × 36 - 1.5 = 19.38 wide, the gap is 3, and 13.62 is left for
    // the RMS bar. At w = 0 all three are 0.
    const auto gap = juce::jmin (w - peakWidth, 3.0f);

    geometry.peakBar = { 2.0f, top, peakWidth, barHeight };
    geometry.rmsBar = { 2.0f + peakWidth + gap, top, w - peakWidth - gap, barHeight };
    return geometry;
}

float FlatMeter::fractionFor (float levelDb)
{
    // The scale spans 66 dB, so -27 dB fills half the bar.
    return (juce::jlimit (floorDb, ceilingDb, levelDb) - floorDb) / (ceilingDb - floorDb);
}

juce::String FlatMeter::readoutFor (float levelDb)
{
    // The initial hold of -100 dB therefore reads "-inf".
    return levelDb <= -90.0f ? juce::String ("-inf") : juce::String (levelDb, 1);
}

juce::Colour FlatMeter::tintToward (juce::Colour from, juce::Colour to, float amount)
{
    float h1, s1, b1, h2, s2, b2;
    from.getHSB (h1, s1, b1);
    to.getHSB (h2, s2, b2);

    auto dh = h2 - h1;

    // The hue step is wrapped into -0.5 … 0.5 to go the short way. From 0.9 to 0.1 the step is
    // +0.2; amount 0.5 gives 1.0, which the floor below turns to 0.0.
    if (dh > 0.5f)
        dh -= 1.0f;
    else if (dh < -0.5f)
        dh += 1.0f;

    auto hue = h1 + dh * amount;
    hue -= std::floor (hue);

    return juce::Colour::fromHSV (hue, s1 + (s2 - s1) * amount, b1 + (b2 - b1) * amount,
                                  from.getFloatAlpha());
}

void FlatMeter::paint (juce::Graphics& g)
{
    const auto geometry = geometryFor ((float) getWidth(), (float) getHeight());
    // These repeat geometryFor's margins, so the text, ticks and hold line span the same width as
    // the bars.
    const auto w = juce::jmax ((float) getWidth() - 4.0f, 0.0f);
    const auto h = juce::jmax ((float) getHeight(), 0.0f);

    g.setColour (textDim);
    g.setFont (kerned (9.5f, true, 0.12f));
    g.drawText (name, juce::Rectangle<float> (2.0f, 0.0f, w, geometry.nameHeight),
                juce::Justification::centred, true);

    g.setColour (textFaint);
    g.setFont (brandFont (10.0f, false));
    g.drawText (readoutFor (holdDb),
                juce::Rectangle<float> (2.0f, h - geometry.readoutHeight, w, geometry.readoutHeight),
                juce::Justification::centred, true);

    paintBar (g, geometry.peakBar, peakDb, true);
    paintBar (g, geometry.rmsBar, rmsDb, false);

    // Ticks and the hold line use the union of both bars, so both share one vertical scale.
    const auto bars = geometry.peakBar.getUnion (geometry.rmsBar);

    if (showScale)
    {
        g.setColour (lineSoft);

        for (const auto tickDb : { -12.0f, -24.0f, -48.0f })
            g.fillRect (juce::Rectangle<float> (2.0f, heightOf (tickDb, bars) - 0.5f, w, 1.0f));

        g.setColour (line.withAlpha ((juce::uint8) 0xb2));
        // The frame sits 1 px above and below the bars and 1.5 px outside them on the left and
        // right.
        g.drawRoundedRectangle ({ 0.5f, geometry.nameHeight + 3.0f, w + 3.0f, bars.getHeight() + 2.0f }, 3.5f,
                                1.0f);
    }

    // The hold line is drawn even before any signal; at -100 dB it lies on the bars' bottom edge.
    const auto holdY = heightOf (holdDb, bars);
    g.setColour (meterPeak.withAlpha ((juce::uint8) 0xf2));
    g.drawLine (2.0f, holdY, 2.0f + w, holdY, 1.6f);
}

void FlatMeter::paintBar (juce::Graphics& g, juce::Rectangle<float> barArea, float levelDb, bool bright) const
{
    g.setColour (meterTrack);
    g.fillRoundedRectangle (barArea, 2.5f);

    // The gradient spans the whole bar, not just the fill, so a low level shows only colours near
    // meterLo.
    const auto filled = barArea.getHeight() * fractionFor (levelDb);

    if (!(filled > 1.0f))
        return;

    g.setGradientFill (juce::ColourGradient (barColour.withAlpha (bright ? 1.0f : 0.55f), barArea.getX(),
                                             barArea.getY(), meterLo.withAlpha (bright ? 1.0f : 0.65f),
                                             barArea.getX(), barArea.getBottom(), false));
    // The fill is inset by 1 px on each side and grows upward from the bar's bottom edge.
    g.fillRoundedRectangle ({ barArea.getX() + 1.0f, barArea.getBottom() - filled,
                              juce::jmax (barArea.getWidth() - 2.0f, 0.0f), filled },
                            2.0f);
}
} // namespace norra6::glass
