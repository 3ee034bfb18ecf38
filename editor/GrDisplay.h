#pragma once

#include "editor/TraceRaster.h"
#include "norra6/ui/FeelSpec.h"
#include "norra6/ui/WheelStepper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace compui
{
/** The editor's middle area: the gain-reduction display.

    A needle meter with a numeric readout and a peak-hold mark, scrolling
    histories of the input level and the gain reduction, the threshold as a
    line the user can drag or wheel (TUBE and CLEAN only, and only while it
    lies above the knob strip), the wells of the two level meters and a
    bypassed look.

    The static layers (glass, glows in the character's colour, ladders, wells,
    tags, vignette and grain) are painted once into a cached image at the
    screen's pixel scale and rebuilt when the size, the layout fields, the
    pixel scale or the character's colour change; a colour change on screen
    cross-fades from the old image to the new one.

    Each paint composes the picture in a frame of the display's own and
    copies it to the screen once; the histories are drawn into the frame's
    pixels by a TraceRaster.

    The editor drives it once per frame: advanceFrame with the processor's
    meter values, then the bypass and threshold state, then a repaint when
    needsRepaint() says the picture moved.
*/
class GrDisplay : public juce::Component, public juce::TooltipClient
{
public:
    GrDisplay();

    std::function<void()> onDragStart;
    std::function<void (float)> onThresholdChange;
    std::function<void()> onDragEnd;
    std::function<void (int, bool)> onWheelStep;

    /** Ends a threshold drag (running onDragEnd) and clears hover. */
    void cancelInteraction();

    bool isDragging() const noexcept { return dragging; }
    bool isHovering() const noexcept { return hover; }

    juce::String getTooltip() override;

    /** Shown while the pointer hovers the threshold line. */
    juce::String hoverTooltip;

    /** The meter wells (display coordinates), the knob strip's top relative to
        the display (-1 unknown) and the UI scale. Returns true when anything
        changed, in which case the background is rebuilt and repainted.
    */
    bool setLayoutFields (juce::Rectangle<float> leftWell, juce::Rectangle<float> rightWell,
                          float newStripTop, float newUiScale);

    juce::Rectangle<float> getLeftWell() const noexcept { return wells[0]; }
    juce::Rectangle<float> getRightWell() const noexcept { return wells[1]; }
    float getStripTop() const noexcept { return stripTop; }
    float getUiScale() const noexcept { return uiScale; }

    /** The tint of the background glows: the character's light colour. Unless
        the colour is unchanged and a clean image exists, the background is
        rebuilt; with crossFade (the editor is showing) the old image stays and
        the new one fades in over 280 ms of frames.
    */
    void setModeColour (juce::Colour colour, bool crossFade = false);
    juce::Colour getModeColour() const noexcept { return modeColour; }

    /** The two light colours of traces and needle. */
    void setLightColours (juce::Colour l1, juce::Colour l2);
    juce::Colour getLightColour() const noexcept { return light1; }
    juce::Colour getLightColourHi() const noexcept { return light2; }

    /** Follows the "bypass" parameter; becoming bypassed ends a drag. */
    void setBypassed (bool shouldBeBypassed);
    bool isBypassed() const noexcept { return bypassed; }

    /** Follows the "threshold" parameter and whether the character has a
        threshold line. A drag ends when the line is disabled, bypassed or
        leaves the scale.
    */
    void setThresholdState (float thresholdDb, bool enabled);
    float getThreshold() const noexcept { return threshold; }

    /** Whether the character shows a threshold line (TUBE and CLEAN). */
    bool lineEnabled = false;

    /** One frame of the meters: smoothing, histories, readout with its peak
        hold and the background cross-fade, dt in milliseconds.
    */
    void advanceFrame (float inputPeakDb, float gainReductionDb, float dt);

    /** True when the last frame moved something drawn (a history that is not
        flat yet, the readout, the fade, the state); cleared by paint.
    */
    bool needsRepaint() const noexcept { return changed; }

    /** The part of the display that its live layers (histories, threshold
        line, needle, readout) can touch: everything above the knob strip.
    */
    juce::Rectangle<int> getLiveArea() const noexcept;

    /** The line's height for a threshold, on the threshold scale (0 dB at
        mid-height, -60 dB at the bottom edge).
    */
    float thresholdY (float db) const noexcept;

    /** The lowest point where the line may sit: 4 px above the knob strip (or
        the bottom edge when the strip's top is unknown).
    */
    float onScaleLimit() const noexcept;

    /** Whether the current threshold lies on the visible part of the scale. */
    bool isLineOnScale() const noexcept;

    /** Whether the threshold box stands in for the line: enabled, not bypassed,
        and off scale (or the display has no size yet).
    */
    bool wantsThresholdBox() const noexcept;

    float getReadoutReduction() const noexcept { return readout; }
    float getHeldReduction() const noexcept { return held; }
    float getRawReduction() const noexcept { return rawReduction; }
    int getHistoryCount() const noexcept { return count; }

    /** History entry j of getHistoryCount() (0 the oldest). */
    float getInputHistory (int j) const noexcept;
    float getReductionHistory (int j) const noexcept;

    /** The readout's number: "0.0" below 0.05 dB, else minus the reduction. */
    static juce::String readoutText (float reduction);

    /** The needle's angle from straight up, clockwise, for a reduction in dB. */
    static float needleAngle (float reduction) noexcept;

    /** Brightness of the display's layers, 0 … 1 (the opening animation raises it). */
    float glow = 1.0f;

    /** Progress of the background cross-fade, 0 … 1. */
    float getBackgroundFade() const noexcept { return backgroundFade; }

    /** Whether the background must be painted afresh. */
    bool isBackgroundDirty() const noexcept { return dirty; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    static constexpr int historySize = 480;

private:
    bool grabbable() const noexcept;
    bool nearLine (float mouseY) const noexcept;
    void setHover (bool shouldHover);
    void rebuildBackground (float pixelScale);
    void paintBackgroundLayers (juce::Graphics& g, float width, float height) const;
    void paintFrame (juce::Graphics& g, float pixelScale, int rowBegin, int rowEnd);
    void paintHistories (juce::Graphics& g, juce::Colour l1, juce::Colour l2, float pixelScale, int rowBegin,
                         int rowEnd);
    void paintNeedle (juce::Graphics& g, juce::Colour l1, juce::Colour l2, float pixelScale,
                      juce::Image::BitmapData& frameData, int rowBegin, int rowEnd);

    std::array<float, historySize> inputHistory{}, reductionHistory{};
    int writeIndex = 0, count = 0;
    float input1 = -100.0f, reduction1 = 0.0f, input2 = -100.0f, reduction2 = 0.0f;
    float rawReduction = 0.0f, readout = 0.0f, held = 0.0f;
    int holdCounter = 0;
    int framesUntilFlat = 0;
    bool changed = true;

    float needleX = 0.0f, needleY = 0.0f, radius = 0.0f;
    juce::Path scaleArc, majorTicks, minorTicks;

    juce::Rectangle<float> wells[2];
    float stripTop = -1.0f;
    float uiScale = 1.0f;
    juce::Colour modeColour{ 0xff6bd9ff };
    juce::Colour light1{ 0xff6bd9ff }, light2{ 0xff91e2ff };
    bool bypassed = false;

    float threshold = -24.0f;
    norra6::ui::FeelSpec feel;
    bool hover = false, dragging = false;
    float grabOffset = 0.0f, virtualY = 0.0f, lastMouseY = 0.0f;
    norra6::ui::WheelStepper wheelStepper;

    juce::Image background, previousBackground;
    std::vector<juce::uint8> plateColour, plateAlpha; // the needle's backplate, laid out like the frame
    int plateSide = 0;
    juce::Image frame; // the picture being composed, at the screen's pixel scale (RGB)
    TraceRaster raster;
    std::vector<juce::Point<float>> curvePoints;
    std::vector<juce::PixelARGB> inputFillRows, grFillRows, wideRows, thinRows, shadowRows;
    float backplateScale = 1.0f;
    juce::Point<float> backplateOrigin;
    float backgroundScale = 1.0f;
    bool dirty = true, crossFadePending = false;
    float backgroundFade = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrDisplay)
};
} // namespace compui
