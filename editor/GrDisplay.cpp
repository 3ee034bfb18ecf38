/*
 * Draws the compressor's gain-reduction view: a scrolling history of input level and gain
 * reduction, a needle meter with a readout, and a draggable threshold line. advanceFrame smooths
 * each new pair of values into ring buffers and sets changed while the picture moves. paint
 * composes the repainted rows into an off-screen frame at the screen's pixel scale, from a cached
 * background and backplate, raster-drawn traces and framework drawing, then copies that frame out.
 * Setters and resized mark the caches dirty or reset them. The mouse handlers turn drags and wheel
 * steps on the line into callbacks.
 */
#include "editor/GrDisplay.h"

#include "editor/PixelBlend.h"
#include "editor/Theme.h"
#include "norra6/glass/BrandFont.h"
#include "norra6/glass/CornerVignette.h"
#include "norra6/glass/GrainTile.h"
#include "norra6/glass/LightMix.h"
#include "norra6/glass/LuminousTail.h"
#include "norra6/ui/HostModifiers.h"

#include <cmath>
#include <cstring>

namespace compui
{
namespace
{
// Half the needle's sweep in radians on either side of straight up; the scale runs from −1.15 to
// +1.15.
constexpr float scaleHalfAngle = 1.15f;
// The reduction that fills the needle scale and the history's full depth; anything above it is
// clamped.
constexpr float fullReductionDb = 24.0f;
// At fullReductionDb the reduction curve hangs 36 % of the height down.
constexpr float grDepthFraction = 0.36f;
// The cross-fade's length; advanceFrame divides dt by it.
constexpr float backgroundFadeMs = 280.0f;

const juce::Colour bypassedLight1{ 0xff6a7078 }, bypassedLight2{ 0xff868c94 };

/** A colour with its alpha set to a fraction (0 … 1, rounded to a byte). */
juce::Colour at (juce::Colour colour, float fraction)
{
    return colour.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (255.0f * fraction)));
}

/** A colour with its own alpha scaled by the glow. */
juce::Colour dimmed (juce::Colour colour, float glow)
{
    return colour.withAlpha (
        (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (colour.getAlpha() * glow)));
}

/** The needle's scale: 0 … 1 along the arc for a reduction, compressed toward the top. */
float scalePosition (float reduction)
{
    // The 0.62 power spreads small reductions out: 6 dB gives 0.25^0.62 ≈ 0.42 of the arc, and 12
    // dB about 0.65.
    return std::pow (juce::jlimit (0.0f, 1.0f, reduction / fullReductionDb), 0.62f);
}

float angleAt (float position)
{
    // Position 0 maps to −scaleHalfAngle, 0.5 to straight up, and 1 to +scaleHalfAngle.
    return 2.0f * scaleHalfAngle * position - scaleHalfAngle;
}

juce::Point<float> polar (float cx, float cy, float r, float angle)
{
    // Angles run clockwise from straight up, because screen y grows downward.
    return { cx + r * std::sin (angle), cy - r * std::cos (angle) };
}

/** Moves a smoothed value toward its target by one factor when rising and another when falling. */
float follow (float value, float target, float rising, float falling)
{
    value += (target - value) * (target > value ? rising : falling);
    // Snapping within 1e-4 lets a settled value equal its target exactly, which the != checks in
    // advanceFrame need in order to see that nothing moves any more.
    return std::abs (target - value) < 1.0e-4f ? target : value;
}
} // namespace

GrDisplay::GrDisplay()
{
    setTitle ("Gain reduction display");
    setDescription ("Live gain-reduction history, needle and readout");
    setOpaque (true);
    // Input starts at −100 dB, below the curve's −60 dB floor, and reduction at 0, so both
    // histories start at their edges.
    inputHistory.fill (-100.0f);
    reductionHistory.fill (0.0f);
    // Whole-decibel detents catch the dragged line within 0.15 dB.
    feel.detentStep = 1.0;
    feel.detentWindow = 0.15;
}

void GrDisplay::cancelInteraction()
{
    // onDragEnd fires only when a drag was in progress, so ending a mere hover stays silent.
    const auto wasDragging = dragging;
    dragging = false;
    setHover (false);

    if (wasDragging && onDragEnd)
        onDragEnd();
}

void GrDisplay::setHover (bool shouldHover)
{
    if (hover == shouldHover)
        return;

    hover = shouldHover;
    setMouseCursor (hover ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
    changed = true;
    repaint();
}

juce::String GrDisplay::getTooltip()
{
    return hover ? hoverTooltip : juce::String();
}

bool GrDisplay::setLayoutFields (juce::Rectangle<float> leftWell, juce::Rectangle<float> rightWell,
                                 float newStripTop, float newUiScale)
{
    // Returns false and leaves the caches alone when nothing changed, so repeated calls with the
    // same layout do not rebuild the background.
    if (leftWell == wells[0] && rightWell == wells[1] && newStripTop == stripTop && newUiScale == uiScale)
        return false;

    wells[0] = leftWell;
    wells[1] = rightWell;
    stripTop = newStripTop;
    uiScale = newUiScale;
    // dirty forces rebuildBackground, because the wells, ladder labels and strip cut-off are
    // painted into the cached background.
    dirty = true;
    changed = true;
    repaint();
    return true;
}

void GrDisplay::setModeColour (juce::Colour colour, bool crossFade)
{
    // A colour already in a valid, current background is ignored, so a repeated call cannot
    // restart the cross-fade.
    if (colour == modeColour && background.isValid() && !dirty)
        return;

    modeColour = colour;
    // A cross-fade needs an old image to fade from; without one the new background simply appears.
    crossFadePending = crossFade && background.isValid();
    dirty = true;
    changed = true;
    repaint();
}

void GrDisplay::setLightColours (juce::Colour l1, juce::Colour l2)
{
    if (l1 == light1 && l2 == light2)
        return;

    // The lights are drawn live each frame, not into the background, so no rebuild is needed.
    light1 = l1;
    light2 = l2;
    changed = true;
    repaint();
}

void GrDisplay::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;

    bypassed = shouldBeBypassed;

    // A bypassed display cannot be dragged, so any drag or hover ends here.
    if (bypassed)
        cancelInteraction();

    changed = true;
    repaint();
}

void GrDisplay::setThresholdState (float thresholdDb, bool enabled)
{
    if (thresholdDb != threshold || enabled != lineEnabled)
    {
        threshold = thresholdDb;
        lineEnabled = enabled;
        changed = true;
    }

    // If the new state disables the line or takes it off the scale, any hover or drag on it ends.
    if ((dragging || hover) && !(lineEnabled && !bypassed && isLineOnScale()))
        cancelInteraction();
}

//==============================================================================
float GrDisplay::thresholdY (float db) const noexcept
{
    const auto H = (float) getHeight();
    // Maps −60 … 0 dB onto the lower half, from the bottom edge up to the middle, clamping outside
    // that range. At H = 400, −30 dB is y = 300.
    return H - H / 2.0f * juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f);
}

float GrDisplay::onScaleLimit() const noexcept
{
    // The lowest y the line may take: 10 px above the knob strip, or 4 px above the bottom when no
    // strip top is known.
    return (stripTop > 0.0f ? stripTop - 6.0f : (float) getHeight()) - 4.0f;
}

bool GrDisplay::isLineOnScale() const noexcept
{
    return thresholdY (threshold) <= onScaleLimit();
}

bool GrDisplay::wantsThresholdBox() const noexcept
{
    // The separate threshold box is wanted when the line is enabled but cannot be shown here:
    // before the display has a size, or when the threshold falls below onScaleLimit.
    return lineEnabled && !bypassed && (getWidth() <= 0 || getHeight() <= 0 || !isLineOnScale());
}

juce::Rectangle<int> GrDisplay::getLiveArea() const noexcept
{
    // Below the strip's top nothing live is drawn: the input history ends
    // there, and the line is only drawn on scale, above it.
    const auto bottom =
        stripTop > 0.0f ? juce::jmin (getHeight(), (int) std::ceil (stripTop) + 1) : getHeight();
    return { 0, 0, getWidth(), bottom };
}

bool GrDisplay::grabbable() const noexcept
{
    return lineEnabled && !bypassed && getWidth() > 0 && getHeight() > 0 && isLineOnScale();
}

bool GrDisplay::nearLine (float mouseY) const noexcept
{
    // The grab zone is ±6 px, widened with the UI scale but not narrowed below 6.
    return std::abs (mouseY - thresholdY (threshold)) <= 6.0f * juce::jmax (uiScale, 1.0f);
}

float GrDisplay::getInputHistory (int j) const noexcept
{
    // j = 0 is the oldest of the count stored entries. Adding 2 · historySize keeps the index
    // non-negative before %. With a full buffer, j = 0 is writeIndex itself, the slot to be
    // overwritten next.
    return inputHistory[(size_t) ((writeIndex - count + j + 2 * historySize) % historySize)];
}

float GrDisplay::getReductionHistory (int j) const noexcept
{
    return reductionHistory[(size_t) ((writeIndex - count + j + 2 * historySize) % historySize)];
}

juce::String GrDisplay::readoutText (float reduction)
{
    // Below 0.05 dB the readout shows 0.0 with no minus sign; 3.26 dB reads −3.3.
    return reduction < 0.05f ? juce::String ("0.0") : "-" + juce::String (reduction, 1);
}

float GrDisplay::needleAngle (float reduction) noexcept
{
    return angleAt (scalePosition (reduction));
}

//==============================================================================
void GrDisplay::advanceFrame (float inputPeakDb, float gainReductionDb, float dt)
{
    // Non-finite values are read as silence and no reduction, so they do not enter the smoothing.
    if (!std::isfinite (inputPeakDb))
        inputPeakDb = -100.0f;
    if (!std::isfinite (gainReductionDb))
        gainReductionDb = 0.0f;

    // Two smoothing stages: quick to rise, slow to fall, then a gentle blend.
    input1 = follow (input1, inputPeakDb, 0.55f, 0.055f);
    // Rising takes 55 % of the gap per frame and falling 5.5 % or 6 %, so input1 moving from −100
    // toward 0 dB reaches −45 in one frame. The second stage then follows the first by 42 % of the
    // gap each frame.
    reduction1 = follow (reduction1, gainReductionDb, 0.55f, 0.06f);
    input2 = follow (input2, input1, 0.42f, 0.42f);
    reduction2 = follow (reduction2, reduction1, 0.42f, 0.42f);

    // The histories scroll; once every entry is the same value the picture
    // stops moving and no repaint is needed.
    const auto previous = (size_t) ((writeIndex + historySize - 1) % historySize);
    const auto moved =
        count == 0 || inputHistory[previous] != input2 || reductionHistory[previous] != reduction2;
    // After a change the picture keeps scrolling for historySize frames, until the differing
    // sample has left the buffer; only then does framesUntilFlat reach 0.
    framesUntilFlat = moved ? historySize : juce::jmax (0, framesUntilFlat - 1);

    inputHistory[(size_t) writeIndex] = input2;
    reductionHistory[(size_t) writeIndex] = reduction2;
    writeIndex = (writeIndex + 1) % historySize;
    // growing keeps frames coming while the buffer fills, even with constant values, because the
    // curve still extends leftward.
    const auto growing = count < historySize;
    count = juce::jmin (historySize, count + 1);
    // The readout follows the unsmoothed reduction, not the history's smoothed one.
    rawReduction = gainReductionDb;

    // Readout with its peak hold: the mark holds for 30 frames, then falls.
    const auto oldReadout = readout, oldHeld = held;
    readout = follow (readout, rawReduction, 0.45f, 0.1f);

    // held rises with the readout at once and restarts a 30-frame hold. After the hold it falls
    // 0.18 dB per frame but not below the readout: a peak 6 dB above a readout of 0 takes 30
    // frames of hold plus 34 of falling.
    if (readout >= held)
    {
        held = readout;
        holdCounter = 30;
    }
    else
    {
        holdCounter = juce::jmax (0, holdCounter - 1);

        if (holdCounter < 1)
            held = juce::jmax (readout, held - 0.18f);
    }

    const auto fading = backgroundFade < 1.0f;

    if (fading)
        backgroundFade = juce::jmin (1.0f, backgroundFade + juce::jmax (0.0f, dt) / backgroundFadeMs);

    // changed stays set until paint clears it, so frames that pass without a paint still report
    // it.
    changed = changed || framesUntilFlat > 0 || growing || fading || readout != oldReadout || held != oldHeld;
}

//==============================================================================
void GrDisplay::resized()
{
    // A resize ends any drag, because the threshold's y mapping is about to change.
    cancelInteraction();

    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    scaleArc.clear();
    majorTicks.clear();
    minorTicks.clear();

    if (W > 0.0f && H > 0.0f)
    {
        // The radius is the smaller of 28 % of the width and 44 % of the height, and the pivot
        // sits 0.4 R below the middle. At 1000 × 400: R = 176, pivot at (500, 270.4).
        radius = juce::jmin (0.28f * W, 0.44f * H);
        needleX = W / 2.0f;
        needleY = H / 2.0f + 0.4f * radius;
        scaleArc.addCentredArc (needleX, needleY, radius, radius, 0.0f, -scaleHalfAngle, scaleHalfAngle,
                                true);

        const auto tick = [this] (juce::Path& path, float reduction, float inner)
        {
            const auto angle = needleAngle (reduction);
            path.startNewSubPath (polar (needleX, needleY, radius - 1.0f, angle));
            path.lineTo (polar (needleX, needleY, radius - inner, angle));
        };

        // Major ticks reach 7.5 px in from the arc. Minor ticks, 4.5 px long, mark every other
        // whole decibel from 1 to 23.
        for (const auto major : { 0.0f, 3.0f, 6.0f, 12.0f, 24.0f })
            tick (majorTicks, major, 7.5f);

        for (int i = 1; i <= 23; ++i)
            if (i != 3 && i != 6 && i != 12)
                tick (minorTicks, (float) i, 4.5f);
    }

    // Emptying the caches and zeroing plateSide make the next paint rebuild both the background
    // and the backplate at the new size. Setting backgroundFade to 1 drops any cross-fade in
    // progress.
    background = {};
    previousBackground = {};
    plateSide = 0;
    backgroundFade = 1.0f;
    dirty = true;
    changed = true;
}

//==============================================================================
void GrDisplay::mouseMove (const juce::MouseEvent& e)
{
    setHover (grabbable() && nearLine (e.position.y));
}

void GrDisplay::mouseExit (const juce::MouseEvent&)
{
    setHover (false);
    // setHover returns early when hover is already false, so the cursor is reset here as well.
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

// On a plain click, hands keyboard focus to the editor; a drag starts only if the click lands on
// the line.
void GrDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (!isEnabled())
        return;

    // A right-click or control-click leaves focus alone.
    if (!(e.mods.isRightButtonDown() || e.mods.isCtrlDown()))
    {
        // The editor takes the keyboard, so that its shortcuts answer next.
        for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        {
            if (parent->getWantsKeyboardFocus())
            {
                parent->grabKeyboardFocus();
                break;
            }
        }
    }

    // A drag needs a grabbable line near the pointer and an onThresholdChange to report to.
    if (!(grabbable() && nearLine (e.position.y)) || !onThresholdChange)
        return;

    dragging = true;
    // grabOffset keeps the line where it was relative to the pointer, so it does not jump to the
    // click. virtualY tracks a pointer position that fine drags slow down.
    grabOffset = thresholdY (threshold) - e.position.y;
    virtualY = lastMouseY = e.position.y;
    changed = true;
    repaint();

    if (onDragStart)
        onDragStart();
}

// Maps the pointer's movement, not its position, onto the threshold, clamped to the on-scale range
// and snapped to detents.
void GrDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (!dragging)
        return;

    const auto H = (float) getHeight();
    const auto fine = norra6::ui::isFineDrag (e.mods);
    // In fine mode the line moves at a quarter of the pointer's speed.
    virtualY += (e.position.y - lastMouseY) * (fine ? 0.25f : 1.0f);
    lastMouseY = e.position.y;

    // Between 0 dB and the lowest on-scale point; the pointer's travel beyond
    // either limit is dropped, so turning back responds at once.
    const auto valueAt = [H] (float y) { return (H - y) / (H / 2.0f) * 60.0f - 60.0f; };
    // The "threshold" parameter keeps tenths of a decibel; the lowest point is
    // rounded up to a tenth so that the value it stores still lies on scale.
    const auto lowest = juce::jmax (-60.0f, std::ceil (valueAt (onScaleLimit()) * 10.0f - 1.0e-3f) / 10.0f);
    // valueAt inverts thresholdY without clamping. With H = 400 and stripTop 360 the limit is y =
    // 350, valueAt gives −45 dB, and lowest is −45.0. The −1e-3 keeps a value that is a whole
    // tenth, but computed a hair above it, from being raised a further tenth.
    auto value = juce::jlimit (juce::jmin (lowest, 0.0f), 0.0f, valueAt (virtualY + grabOffset));
    virtualY = thresholdY (value) - grabOffset;

    // Whole-decibel detents, switched off by the fine modifier. A detent just
    // below the lowest on-scale point is not taken: it would push the line off
    // the scale and end the drag under the pointer.
    if (!fine && feel.detentStep > 0.0)
    {
        const auto step = (float) feel.detentStep;
        // For example, −11.9 dB is within 0.15 of −12 and snaps to it, while −11.8 stays where it
        // is.
        const auto detent = std::round (value / step) * step;

        if (std::abs (value - detent) <= (float) feel.detentWindow && detent >= lowest && detent <= 0.0f)
            value = detent;
    }

    // The callback fires only on an actual change.
    if (!juce::approximatelyEqual (value, threshold))
    {
        threshold = value;
        changed = true;
        repaint();

        if (onThresholdChange)
            onThresholdChange (value);
    }
}

void GrDisplay::mouseUp (const juce::MouseEvent& e)
{
    if (!dragging)
        return;

    dragging = false;
    changed = true;
    repaint();
    hover = !hover; // force the cursor to be set afresh
    setHover (grabbable() && nearLine (e.position.y));

    if (onDragEnd)
        onDragEnd();
}

void GrDisplay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel is ignored during a drag.
    if (dragging)
        return;

    // Away from the line, the wheel goes to the base class, which passes it on to the parent.
    if (!(onWheelStep && grabbable() && nearLine (e.position.y)))
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // wheelStepper turns the wheel's movement and its timing into whole steps; a result of 0 is
    // dropped.
    const auto steps = wheelStepper.step (wheel, juce::Time::getMillisecondCounterHiRes());

    if (steps != 0)
        onWheelStep (steps, e.mods.isShiftDown());
}

//==============================================================================
void GrDisplay::paint (juce::Graphics& g)
{
    // Cleared first, so anything that sets it during this paint is picked up by the next frame.
    changed = false;
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    // p is the device-pixel ratio, at least 1.
    const auto p = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (W <= 0.0f || H <= 0.0f)
        return;

    // The picture is composed in a frame of the display's own, at the screen's
    // pixel scale, and copied to the screen once: the cached images are copied
    // and blended into it row by row, the traces drawn into its pixels by the
    // trace raster, the rest by the framework. Only the rows being repainted
    // are composed.
    const auto frameWidth = juce::jmax (1, juce::roundToInt (W * p));
    // At W = 500 and p = 2 the frame is 1000 pixels wide; it is reallocated only when that size
    // changes.
    const auto frameHeight = juce::jmax (1, juce::roundToInt (H * p));

    if (frame.getWidth() != frameWidth || frame.getHeight() != frameHeight)
        frame = juce::Image (juce::Image::RGB, frameWidth, frameHeight, false, juce::SoftwareImageType());

    const auto clip = g.getClipBounds().toFloat() * p;
    const auto rowBegin = juce::jlimit (0, frameHeight, (int) std::floor (clip.getY()));
    // rowBegin … rowEnd are the frame rows covering the clip, widened outward to whole rows.
    const auto rowEnd = juce::jlimit (rowBegin, frameHeight, (int) std::ceil (clip.getBottom()));

    if (rowBegin >= rowEnd)
        return;

    juce::Graphics fg (frame);
    fg.reduceClipRegion (0, rowBegin, frameWidth, rowEnd - rowBegin);
    // Framework drawing into the frame is clipped to those rows and works in display coordinates
    // through the scale.
    fg.addTransform (juce::AffineTransform::scale (p));

    paintFrame (fg, p, rowBegin, rowEnd);

    // At p = 1 the frame is copied pixel for pixel; otherwise it is scaled back down by 1 / p.
    if (p == 1.0f)
        g.drawImageAt (frame, 0, 0);
    else
        g.drawImageTransformed (frame, juce::AffineTransform::scale (1.0f / p));
}

// Composes rows rowBegin … rowEnd of the frame back to front: the background, then the traces and
// line, the needle meter, and the readout and caption. g draws through the frame's clip and scale,
// while the raster writes frame pixels directly.
void GrDisplay::paintFrame (juce::Graphics& g, float p, int rowBegin, int rowEnd)
{
    // 1. The cached background, cross-faded after a change of colour.
    if (dirty || !background.isValid() || p != backgroundScale)
        rebuildBackground (p);

    // Bypass dims the background to 30 %, and glow scales it further.
    const auto opacity = (bypassed ? 0.3f : 1.0f) * glow;
    // The row-by-row memcpy cannot blend. It is used only when the background is fully opaque, not
    // cross-fading and the same size as the frame.
    const auto plainCopy = background.isValid() && opacity >= 0.999f &&
                           !(backgroundFade < 1.0f && previousBackground.isValid()) &&
                           background.getBounds() == frame.getBounds();

    if (plainCopy)
    {
        const juce::Image::BitmapData from (background, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (frame, juce::Image::BitmapData::writeOnly);

        for (int row = rowBegin; row < rowEnd; ++row)
            std::memcpy (to.getLinePointer (row), from.getLinePointer (row),
                         (size_t) (to.width * to.pixelStride));
    }
    else
    {
        // The glass fills underneath whenever the background is missing or drawn partly
        // transparent.
        if (!background.isValid() || opacity < 0.999f)
            g.fillAll (comp::theme::glass);

        if (background.isValid() && opacity > 0.004f)
        {
            const auto toLogical = juce::AffineTransform::scale (1.0f / backgroundScale);

            // The new background is drawn over the old one at the eased fade progress.
            if (backgroundFade < 1.0f && previousBackground.isValid())
            {
                g.setOpacity (opacity);
                g.drawImageTransformed (previousBackground, toLogical);
                g.setOpacity (opacity * norra6::glass::LightMix::easedProgress (backgroundFade));
                g.drawImageTransformed (background, toLogical);
            }
            else
            {
                g.setOpacity (opacity);
                g.drawImageTransformed (background, toLogical);
            }
        }

        g.setOpacity (1.0f);
    }

    // Bypass swaps the mode's lights for the two fixed bypassed colours.
    const auto l1 = bypassed ? bypassedLight1 : light1;
    const auto l2 = bypassed ? bypassedLight2 : light2;

    // 2. Histories and the threshold line; 3. the needle meter.
    {
        // The frame's pixels stay locked for the raster only while the traces and needle are
        // drawn; the readout below is drawn by the framework alone.
        juce::Image::BitmapData frameData (frame, juce::Image::BitmapData::readWrite);
        raster.setTarget (frameData, rowBegin, rowEnd);
        paintHistories (g, l1, l2, p, rowBegin, rowEnd);
        paintNeedle (g, l1, l2, p, frameData, rowBegin, rowEnd);
    }

    // 4. Readout: number and unit on one baseline, centred together.
    const auto s = uiScale;
    const auto s1 = juce::jmax (s, 0.05f);
    // The readout box, 300 × 56 at scale 1, is centred 0.3 R above the pivot, the same centre as
    // the backplate.
    const auto box =
        juce::Rectangle<float> (300.0f * s1, 56.0f * s1).withCentre ({ needleX, needleY - 0.3f * radius });
    const auto numberFont = norra6::brandFont (52.0f * s1, false);
    auto unitFont = norra6::brandFont (12.0f * s1, true);
    unitFont.setExtraKerningFactor (0.1f);
    const auto number = readoutText (readout);
    const auto numberWidth = numberFont.getStringWidthFloat (number);
    const auto unitWidth = unitFont.getStringWidthFloat ("DB");
    const auto gap = 5.0f * s1;
    // The number, a 5·s gap and the unit are measured together, centred as one and rounded to
    // whole pixels. The baseline puts the middle of the number's ascent and descent on the box's
    // centre.
    const auto left = (float) juce::roundToInt (box.getCentreX() - (numberWidth + gap + unitWidth) / 2.0f);
    const auto baseline = (float) juce::roundToInt (
        box.getCentreY() + (numberFont.getAscent() - numberFont.getDescent()) / 2.0f);

    g.setColour (comp::theme::textHi);
    g.setFont (numberFont);
    g.drawSingleLineText (number, juce::roundToInt (left), juce::roundToInt (baseline));
    g.setColour (comp::theme::textDim);
    g.setFont (unitFont);
    g.drawSingleLineText ("DB", juce::roundToInt (left + numberWidth + gap), juce::roundToInt (baseline));

    // 5. Caption.
    auto captionFont = norra6::brandFont (12.0f * s, true);
    captionFont.setExtraKerningFactor (0.12f);
    g.setFont (captionFont);
    // The caption sits just below the readout box and reads BYPASSED while bypassed.
    g.drawText (
        bypassed ? "BYPASSED" : "GAIN REDUCTION",
        juce::Rectangle<float> (needleX - 150.0f * s, box.getBottom() - 2.0f * s, 300.0f * s, 14.0f * s),
        juce::Justification::centred, false);
}

// Draws the input history, the threshold line and the reduction history in that order, so the
// reduction lies over the other two.
void GrDisplay::paintHistories (juce::Graphics& g, juce::Colour l1, juce::Colour l2, float p, int rowBegin,
                                int rowEnd)
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    const auto s = uiScale;
    // n is the number of stored entries; each curve needs at least 3.
    const auto n = count;
    const auto rows = frame.getHeight();

    // The curve through a history, in the frame's pixels: entry j of n at
    // x = W - (n - 1 - j) W / 479, the newest at the right edge.
    const auto setCurve = [&] (auto yOf, auto valueAt, float yOffset)
    {
        // With n = 480, entry 0 is at x = 0 and the newest at W. With fewer entries the curve
        // starts further right and grows leftward as the buffer fills. The points are in frame
        // pixels for the raster.
        curvePoints.resize ((size_t) n);

        for (int j = 0; j < n; ++j)
            curvePoints[(size_t) j] = { (W - (float) (n - 1 - j) * W / 479.0f) * p,
                                        (yOf (valueAt (j)) + yOffset) * p };

        raster.setCurve (curvePoints.data(), n);
    };

    // One colour per frame row, from a function of the row's middle in display
    // coordinates; only the rows being composed are worked out.
    const auto fillRows = [rows, p, rowBegin, rowEnd] (std::vector<juce::PixelARGB>& out, auto colourAt)
    {
        // The tables hold one colour per frame row, and only the rows rowBegin … rowEnd, the
        // raster's target rows, are worked out again.
        out.resize ((size_t) rows);

        for (int row = rowBegin; row < rowEnd; ++row)
            out[(size_t) row] = colourAt (((float) row + 0.5f) / p).getPixelARGB();
    };

    if (n >= 3)
    {
        // a. The input level over the full height, cut off above the knob
        // strip: between yb and yt each layer fades from its colour at yb to
        // transparent at yt, and below yt nothing is drawn.
        juce::ColourGradient fill (comp::theme::waveHi.withAlpha ((juce::uint8) 0x6b), W / 2.0f, H / 2.0f,
                                   at (l1.withMultipliedBrightness (1.35f), 0.06f * glow), W / 2.0f, H,
                                   false);
        // The fill gradient runs from the middle down to the bottom; fillAt clamps, so everything
        // above the middle gets the start colour.
        fill.addColour (0.8, comp::theme::waveLo.withAlpha ((juce::uint8) 0x26));
        const auto fillAt = [&fill, H] (float y) {
            return fill.getColourAtPosition (juce::jlimit (0.0, 1.0, (double) ((y - H / 2.0f) / (H / 2.0f))));
        };

        // yt is the strip's top on a whole pixel, and yb lies 18·s above it (at least 9 px). With
        // stripTop 360 and s = 1, a colour is at half alpha at y = 351. Without a strip top both
        // are H, the early returns in faded cover every y, and the division is never reached.
        const auto yt = stripTop > 0.0f ? (float) juce::roundToInt (stripTop) : H;
        const auto yb = stripTop > 0.0f ? (float) juce::roundToInt (yt - 18.0f * juce::jmax (s, 0.5f)) : H;
        const auto faded = [yt, yb] (float y, juce::Colour colourAt, juce::Colour colourAtFadeStart)
        {
            if (y >= yt)
                return juce::Colours::transparentBlack;

            if (y < yb)
                return colourAt;

            return colourAtFadeStart.interpolatedWith (colourAtFadeStart.withAlpha ((juce::uint8) 0),
                                                       (y - yb) / (yt - yb));
        };

        const auto wide = at (comp::theme::meterHi, 0.1f * glow);
        const auto thin = at (comp::theme::meterHi, 0.45f * glow);
        fillRows (inputFillRows, [&] (float y) { return faded (y, fillAt (y), fillAt (yb)); });
        fillRows (wideRows, [&] (float y) { return faded (y, wide, wide); });
        fillRows (thinRows, [&] (float y) { return faded (y, thin, thin); });

        // The input curve uses the full height, 0 dB at the top and −60 dB at the bottom, unlike
        // the threshold line's lower-half scale.
        setCurve ([H] (float level) { return H - H * juce::jlimit (0.0f, 1.0f, (level + 60.0f) / 60.0f); },
                  [this] (int j) { return getInputHistory (j); }, 0.0f);
        raster.fillBelow (inputFillRows);
        // A wide, faint stroke under a thin, brighter one; stroke's second argument is a vertical
        // offset, 0 here.
        raster.stroke (4.0f * p, 0.0f, wideRows);
        raster.stroke (1.1f * p, 0.0f, thinRows);
    }

    // b. The threshold line with its tag.
    if (lineEnabled && !bypassed && isLineOnScale())
    {
        // Hover or drag brightens the line and its tag 1.6 times, capped at full alpha.
        const auto k = (hover || dragging) ? 1.6f : 1.0f;
        const auto y = thresholdY (threshold);
        g.setColour (at (l1, juce::jmin (0.3f * k, 1.0f) * glow));
        g.fillRect (juce::Rectangle<float> (0.0f, y - 0.5f, W, 1.0f));

        const auto rightValid = wells[1].getWidth() > 0.0f && wells[1].getHeight() > 0.0f;
        // The tag ends 9 px left of the right meter well, or 14 px from the edge when there is no
        // well, the same column as the ladder's right labels.
        const auto xR = rightValid ? wells[1].getX() - 9.0f : W - 14.0f;
        auto tagFont = norra6::brandFont (8.4f * s, false);
        tagFont.setExtraKerningFactor (0.14f);
        g.setFont (tagFont);
        g.setColour (at (l1, juce::jmin (0.75f * k, 1.0f) * glow));
        g.drawText ("THR", juce::Rectangle<float> (xR - 34.0f * s, y - 13.0f * s, 34.0f * s, 11.0f * s),
                    juce::Justification::centredRight, false);
    }

    if (n >= 3)
    {
        // c. The gain reduction, hanging from the top edge; its shadow is the
        // same curve 2.4 pixels lower.
        const auto depth = [H] (float reduction)
        { return juce::jlimit (0.0f, fullReductionDb, reduction) * grDepthFraction * H / fullReductionDb; };

        // depth maps 0 … 24 dB onto 0 … 0.36 H, the same scale as the background's reduction
        // ladder. The fill's gradient spans d, at least 26 px, down to the held peak's depth. q
        // puts its 0.12 stop 20 px above that end, kept within 0.5 … 0.97: d = 100 gives 0.8, and
        // d = 26 gives 0.23, raised to 0.5.
        const auto d = juce::jmax (26.0f, depth (held));
        auto q = (d - 20.0f) / d;
        q = juce::jmin (0.97f, q < 0.5f ? 0.5f : q);
        juce::ColourGradient fill (at (l1, 0.0f), W / 2.0f, 0.0f, at (l2, 0.32f * glow), W / 2.0f, d, false);
        fill.addColour (0.45, at (l1, 0.02f * glow));
        fill.addColour (q, at (l1, 0.12f * glow));
        fillRows (grFillRows, [&fill, d] (float y)
                  { return fill.getColourAtPosition (juce::jlimit (0.0, 1.0, (double) (y / d))); });

        const auto solid = [rows] (std::vector<juce::PixelARGB>& out, juce::Colour colour)
        { out.assign ((size_t) rows, colour.getPixelARGB()); };

        setCurve (
            depth, [this] (int j) { return getReductionHistory (j); }, 0.0f);
        raster.fillAbove (grFillRows);
        solid (shadowRows, at (l2, 0.5f * glow));
        // The shadow goes first, so the curve's wide and thin strokes land on top of it.
        raster.stroke (2.0f * p, 2.4f * p, shadowRows);
        solid (wideRows, at (l1, 0.2f * glow));
        raster.stroke (5.0f * p, 0.0f, wideRows);
        solid (thinRows, at (l2, 0.85f * glow));
        raster.stroke (1.3f * p, 0.0f, thinRows);
    }
}

// Draws the backplate, value arc, scale, tick labels, peak mark and needle, each over the one
// before.
void GrDisplay::paintNeedle (juce::Graphics& g, juce::Colour l1, juce::Colour l2, float p,
                             juce::Image::BitmapData& frameData, int rowBegin, int rowEnd)
{
    const auto cx = needleX, cy = needleY, R = radius;
    const auto s = uiScale;
    const auto glowNow = glow;

    // a. Backplate: a large radial gradient that never changes between
    // resizes, so it is painted once into an image at the screen's pixel
    // scale, on whole device pixels, and blended into the frame each frame,
    // only inside its disc.
    {
        // The backplate's centre is 0.3 R above the pivot, like the readout box, and its radius is
        // 1.42 R.
        const juce::Point<float> centre (cx, cy - 0.3f * R);
        const auto r = 1.42f * R;

        // Rebuilt when plateSide is 0, as resized leaves it, or when the pixel scale has changed.
        // The origin is only worked out here, which is why resized has to reset plateSide.
        if (r > 0.0f && (plateSide == 0 || backplateScale != p))
        {
            // The origin is floored to a whole device pixel and the square is 2 px wider than the
            // disc, so the plate lines up with the frame's pixels without resampling.
            backplateOrigin = { std::floor ((centre.x - r) * p), std::floor ((centre.y - r) * p) };
            const auto side = juce::jmax (1, (int) std::ceil (2.0f * r * p) + 2);
            juce::Image backplate (juce::Image::ARGB, side, side, true, juce::SoftwareImageType());
            backplateScale = p;
            {
                juce::Graphics bg (backplate);
                const auto middle = centre * p - backplateOrigin;
                juce::ColourGradient plate (comp::theme::glass.withAlpha ((juce::uint8) 0xed), middle,
                                            comp::theme::glass.withAlpha ((juce::uint8) 0),
                                            middle.translated (r * p, 0.0f), true);
                plate.addColour (0.55, comp::theme::glass.withAlpha ((juce::uint8) 0x4c));
                bg.setGradientFill (plate);
                bg.fillEllipse (juce::Rectangle<float> (2.0f * r * p, 2.0f * r * p).withCentre (middle));
            }

            // Kept as two planes laid out like the frame's rows, for the blend.
            plateSide = side;
            plateColour.resize ((size_t) (side * side * 3));
            plateAlpha.resize ((size_t) (side * side * 3));
            const juce::Image::BitmapData pixels (backplate, juce::Image::BitmapData::readOnly);

            for (int y = 0; y < side; ++y)
            {
                for (int x = 0; x < side; ++x)
                {
                    const auto& pixel =
                        *reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y));
                    auto* colour = plateColour.data() + 3 * (y * side + x);
                    auto* alpha = plateAlpha.data() + 3 * (y * side + x);
                    colour[juce::PixelRGB::indexB] = pixel.getBlue();
                    colour[juce::PixelRGB::indexG] = pixel.getGreen();
                    colour[juce::PixelRGB::indexR] = pixel.getRed();
                    alpha[0] = alpha[1] = alpha[2] = pixel.getAlpha();
                }
            }
        }

        if (plateSide > 0)
        {
            const auto left = (int) backplateOrigin.x, top = (int) backplateOrigin.y;
            const auto middle = centre * p - backplateOrigin;
            // reach is the disc's radius in device pixels plus one, so edge pixels are included.
            const auto reach = r * p + 1.0f;

            for (int row = juce::jmax (rowBegin, top); row < juce::jmin (rowEnd, top + plateSide); ++row)
            {
                const auto dy = (float) (row - top) + 0.5f - middle.y;
                // half is the disc's half-width on this row's centre line. Rows beyond the disc
                // get 0 and a span of one or two pixels around the middle.
                const auto half = std::sqrt (juce::jmax (0.0f, reach * reach - dy * dy));
                const auto from = juce::jmax (0, left, left + (int) std::floor (middle.x - half));
                // The span is clamped to the frame's left edge, the plate's own columns and the
                // frame's width.
                const auto to = juce::jmin (frameData.width, left + plateSide,
                                            left + (int) std::ceil (middle.x + half) + 1);
                // offset indexes the same pixel in both planes, at three bytes per pixel.
                const auto offset = (size_t) (3 * ((row - top) * plateSide + (from - left)));

                // The count passed is in bytes, three per pixel.
                if (from < to)
                    pixels::blendPlanesOverRow (frameData.getPixelPointer (from, row),
                                                plateColour.data() + offset, plateAlpha.data() + offset,
                                                3 * (to - from));
            }
        }
    }

    // The arc and needle follow the smoothed readout, not the held peak.
    const auto position = scalePosition (readout);

    // b. The value arc.
    if (position > 0.004f && R > 1.0f)
    {
        // The value arc runs from the scale's start to the needle: a wide, faint stroke under a
        // thin gradient one. It is skipped below 0.004 of the scale or on a tiny radius.
        juce::Path arc;
        arc.addCentredArc (cx, cy, R, R, 0.0f, -scaleHalfAngle, angleAt (position), true);
        g.setColour (at (l1, 0.14f * glowNow));
        g.strokePath (
            arc, juce::PathStrokeType (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setGradientFill (juce::ColourGradient (dimmed (l1, glowNow), cx - R, cy + R, dimmed (l2, glowNow),
                                                 cx + R, cy - R, false));
        g.strokePath (
            arc, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // c. Scale and ticks.
    g.setColour (comp::theme::textDim);
    g.strokePath (scaleArc,
                  juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    g.setColour (comp::theme::textDim.withAlpha ((juce::uint8) 0xe6));
    g.strokePath (majorTicks,
                  juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (comp::theme::textFaint.withAlpha ((juce::uint8) 0xe6));
    g.strokePath (minorTicks,
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // d. Tick labels.
    auto labelFont = norra6::brandFont (10.5f * s, false);
    labelFont.setExtraKerningFactor (0.06f);
    g.setFont (labelFont);
    g.setColour (comp::theme::textDim);

    for (const auto major : { 0, 3, 6, 12, 24 })
    {
        // Labels sit 13 px outside the arc, more at larger scales.
        const auto centre = polar (cx, cy, R + 13.0f * juce::jmax (s, 1.0f), needleAngle ((float) major));
        g.drawText (juce::String (major), juce::Rectangle<float> (24.0f, 13.0f).withCentre (centre),
                    juce::Justification::centred, false);
    }

    // e. Peak-hold mark.
    if (held > 0.05f)
    {
        // Drawn only while the held peak is above 0.05 dB, the mark crosses the arc from 8 px
        // inside to 2 px outside.
        const auto angle = needleAngle (held);
        g.setColour (at (l2, 0.9f * glowNow));
        g.drawLine (juce::Line<float> (polar (cx, cy, R - 8.0f, angle), polar (cx, cy, R + 2.0f, angle)),
                    2.0f);
    }

    // f. The needle with its lit tip.
    const auto angle = angleAt (position);
    // The needle runs from 0.55 R to 2 px inside the arc: a faint 7 px stroke under a 2.2 px one.
    // Its tip gets a small solid dot inside an 11 px halo.
    const juce::Line<float> needle (polar (cx, cy, 0.55f * R, angle), polar (cx, cy, R - 2.0f, angle));
    g.setColour (at (l1, 0.26f * glowNow));
    g.drawLine (needle, 7.0f);
    g.setColour (dimmed (l1, glowNow));
    g.drawLine (needle, 2.2f);
    g.setColour (dimmed (l2, glowNow));
    g.fillEllipse (juce::Rectangle<float> (4.4f, 4.4f).withCentre (needle.getEnd()));
    g.setColour (at (l2, 0.28f * glowNow));
    g.fillEllipse (juce::Rectangle<float> (11.0f, 11.0f).withCentre (needle.getEnd()));
}

// Paints a new background at pixelScale and decides whether the previous one is kept for a
// cross-fade.
void GrDisplay::rebuildBackground (float pixelScale)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // The old image is kept only when a cross-fade was requested and the image was made at the
    // same pixel scale. paintFrame draws both images with one transform built from
    // backgroundScale.
    const auto keepOld = crossFadePending && background.isValid() && pixelScale == backgroundScale;

    // Opaque (the glass is its first layer), so it is kept without alpha and
    // drawn as a plain copy.
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (width * pixelScale)),
                       juce::jmax (1, juce::roundToInt (height * pixelScale)), true,
                       juce::SoftwareImageType());
    {
        // The layers are painted in display coordinates onto an image sized in device pixels.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (pixelScale));
        paintBackgroundLayers (g, width, height);
    }

    if (keepOld)
    {
        previousBackground = background;
        // Starting at 0, advanceFrame carries the fade to 1 over backgroundFadeMs.
        backgroundFade = 0.0f;
    }
    else
    {
        previousBackground = {};
        backgroundFade = 1.0f;
    }

    background = image;
    backgroundScale = pixelScale;
    dirty = false;
    // Clearing both flags keeps the next paint from rebuilding again.
    crossFadePending = false;
}

// Paints, back to front, everything that changes only with the mode colour, the layout fields or
// the size, for rebuildBackground to cache.
void GrDisplay::paintBackgroundLayers (juce::Graphics& g, float W, float H) const
{
    const auto s = uiScale;
    const auto c = modeColour;
    const auto at = [] (juce::Colour colour, float fraction)
    { return colour.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (255.0f * fraction))); };

    // The glows' colours: a lifted light k, its warm-keeping tail t.
    const auto hue = c.getHue();
    // The side glow is shifted down the hue circle by 0.06 for mode colours with hues between 0.04
    // and 0.22, and up by 0.06 for the rest.
    const auto delta = (hue > 0.04f && hue < 0.22f) ? -0.06f : 0.06f;
    // For one specific mode colour, all three glows are about 82 % as strong (0.123 / 0.15, and
    // the same ratio for b and d).
    const auto isOpto = c == juce::Colour (0xfff2c14e);
    const auto a = isOpto ? 0.123f : 0.15f;
    const auto b = isOpto ? 0.0902f : 0.11f;
    const auto d = isOpto ? 0.0697f : 0.085f;
    // whiten moves a channel 2/7 of the way toward 255: 31 becomes 255 − 224 · 5/7 = 95.
    const auto whiten = [] (juce::uint8 ch) { return (juce::uint8) (255.0 - (255.0 - ch) * 5.0 / 7.0); };
    const auto w =
        juce::Colour (whiten (c.getRed()), whiten (c.getGreen()), whiten (c.getBlue()), c.getAlpha());
    // k, the lifted light, is the mode colour brightened 1.55 times and mixed 40 % toward its
    // whitened form.
    const auto k = c.withMultipliedBrightness (1.55f).interpolatedWith (w, 0.4f);
    const auto t = norra6::glass::luminousTail (c, k);
    const auto maxSide = juce::jmax (W, H);
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, W, H);

    // a. Glass with a trace of the light.
    g.fillAll (comp::theme::glass);
    g.fillAll (at (c, 0.03f));

    // radial builds a gradient from the first stop's colour at centre to the last stop's colour,
    // reach to the right. It then adds all stops and fills only the given rectangle.
    const auto radial = [&] (juce::Point<float> centre, float reach,
                             std::initializer_list<std::pair<double, juce::Colour>> stops,
                             juce::Rectangle<float> fill)
    {
        juce::ColourGradient gradient (stops.begin()->second, centre, std::prev (stops.end())->second,
                                       centre.translated (reach, 0.0f), true);
        for (const auto& [position, colour] : stops)
            gradient.addColour (position, colour);
        g.setGradientFill (gradient);
        g.fillRect (fill);
    };

    // b. Main glow.
    const juce::Point<float> centre (0.5f * W, 0.42f * H);
    radial (centre, 0.85f * maxSide,
            { { 0.0, at (k, a) },
              { 0.18, at (k.interpolatedWith (t, 0.3f), 0.62f * a) },
              { 0.36, at (k.interpolatedWith (t, 0.7f), 0.3f * a) },
              { 0.55, at (t, juce::jmin (0.02f, a)) },
              { 0.7, at (t, 0.0f) },
              { 1.0, at (t, 0.0f) } },
            area);

    // c. Core glow, in the square around the centre.
    const auto r = 0.22f * maxSide;
    // The core glow's rectangle is the square around the centre, cut to the display.
    radial (centre, r,
            { { 0.0, at (k, b) },
              { 0.3, at (k.interpolatedWith (t, 0.25f), 0.6f * b) },
              { 0.6, at (k.interpolatedWith (t, 0.65f), 0.22f * b) },
              { 0.85, at (t, 0.06f * b) },
              { 1.0, at (t, 0.0f) } },
            juce::Rectangle<float> (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r).getIntersection (area));

    // d. Side glow in a neighbouring hue.
    const auto shifted = [delta] (juce::Colour colour)
    {
        // h − floor(h) wraps the shifted hue back into 0 … 1: 0.98 + 0.06 gives 0.04.
        auto h = colour.getHue() + delta;
        h -= std::floor (h);
        return juce::Colour::fromHSV (h, colour.getSaturation(), colour.getBrightness(),
                                      colour.getFloatAlpha());
    };
    const auto k2 = shifted (k);
    const auto t2 = norra6::glass::luminousTail (shifted (c), k2);
    radial ({ 0.24f * W, 0.88f * H }, 0.6f * maxSide,
            { { 0.0, k2.withAlpha ((juce::uint8) 0x0d) },
              { 0.3, k2.interpolatedWith (t2, 0.4f).withAlpha ((juce::uint8) 0x05) },
              { 0.55, t2.withAlpha ((juce::uint8) 0x04) },
              { 0.7, at (t2, 0.0f) },
              { 1.0, at (t2, 0.0f) } },
            area);

    // e. Floor glow.
    {
        // The floor glow fades in from 62 % of the height down to the bottom.
        juce::ColourGradient floor (at (t, 0.0f), W / 2.0f, 0.62f * H, at (k, d), W / 2.0f, H, false);
        floor.addColour (0.3, at (t, 0.09f * d));
        floor.addColour (0.55, at (k.interpolatedWith (t, 0.55f), 0.28f * d));
        floor.addColour (0.8, at (k.interpolatedWith (t, 0.2f), 0.62f * d));
        g.setGradientFill (floor);
        g.fillRect (0.0f, 0.62f * H, W, 0.38f * H);
    }

    // f. and g. The gain-reduction ladder from the top, the level ladder from the bottom.
    const auto leftValid = wells[0].getWidth() > 0.0f && wells[0].getHeight() > 0.0f;
    const auto rightValid = wells[1].getWidth() > 0.0f && wells[1].getHeight() > 0.0f;
    // Labels go 9 px inside each meter well's inner edge, or 14 px from the display's edges when a
    // well is empty.
    const auto xL = leftValid ? wells[0].getRight() + 9.0f : 14.0f;
    const auto xR = rightValid ? wells[1].getX() - 9.0f : W - 14.0f;

    auto ladderFont = norra6::brandFont (8.925f * s, false);
    ladderFont.setExtraKerningFactor (0.08f);

    const auto rung = [&] (float y, const juce::String& label)
    {
        g.setColour (comp::theme::lineSoft);
        g.fillRect (juce::Rectangle<float> (0.0f, y - 0.5f, W, 1.0f));
        g.setColour (comp::theme::textFaint);
        g.setFont (ladderFont);
        g.drawText (label, juce::Rectangle<float> (xL, y - 6.0f * s, 26.0f * s, 12.0f * s),
                    juce::Justification::centredLeft, false);
        g.drawText (label, juce::Rectangle<float> (xR - 26.0f * s, y - 6.0f * s, 26.0f * s, 12.0f * s),
                    juce::Justification::centredRight, false);
    };

    // The reduction rungs use the history's depth scale: at H = 400, 6 dB is at y = 36 and 24 dB
    // at y = 144.
    for (const auto n : { 6, 12, 18, 24 })
        rung ((float) n * 0.36f * H / 24.0f, juce::String (n));

    // The level rungs use thresholdY's scale, where −6 dB is 0.9 of the lower half. Any rung that
    // would fall within 8 px of the strip's top or below it is left out.
    const auto limit = (stripTop > 0.0f ? stripTop : H) - 8.0f;
    const std::pair<const char*, float> levels[] = { { "-6", 0.9f }, { "-12", 0.8f }, { "-18", 0.7f } };

    for (const auto& [label, fraction] : levels)
        if (const auto y = H - H / 2.0f * fraction; limit > y)
            rung (y, label);

    // h. Meter wells.
    for (const auto& well : wells)
    {
        // Empty wells are skipped. The outline is inset half a pixel so the 1 px stroke lands on
        // whole pixels.
        if (!(well.getWidth() > 0.0f && well.getHeight() > 0.0f))
            continue;

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
        g.fillRoundedRectangle (well, 5.0f);
        g.setColour (comp::theme::line.withAlpha ((juce::uint8) 0x8c));
        g.drawRoundedRectangle (well.getX() + 0.5f, well.getY() + 0.5f,
                                juce::jmax (0.0f, well.getWidth() - 1.0f),
                                juce::jmax (0.0f, well.getHeight() - 1.0f), 5.0f, 1.0f);
    }

    // i. Scale tags.
    auto tagFont = norra6::brandFont (8.61f * s, false);
    tagFont.setExtraKerningFactor (0.16f);
    g.setFont (tagFont);
    g.setColour (comp::theme::textFaint);
    g.drawText ("GR", juce::Rectangle<float> (xL, 14.0f * s, 26.0f * s, 12.0f * s),
                juce::Justification::centredLeft, false);
    // IN sits just above the middle, where the level scale's 0 dB is.
    g.drawText ("IN", juce::Rectangle<float> (xL, H / 2.0f - 16.0f * s, 26.0f * s, 12.0f * s),
                juce::Justification::centredLeft, false);

    // j. and k. Vignette and grain.
    norra6::glass::paintCornerVignette (g, area, 0.14f);
    // The grain tile is laid over the whole area at very low opacity, after the vignette.
    g.setTiledImageFill (norra6::glass::grainTile(), 0, 0, 0.008f);
    g.fillRect (area);
}
} // namespace compui
