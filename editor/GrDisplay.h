#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace compui
{
/** The editor's middle area: the gain-reduction display.

    This is the display's frame as the editor shell needs it: its place, the
    threshold callbacks the editor wires, the fields the editor writes each
    layout (meter wells, top of the knob strip, UI scale) and its static
    background: the glass lit by glows in the character's colour, the
    gain-reduction and level ladders, the meter wells and the scale tags,
    painted once into a cached image at the screen's pixel scale and rebuilt
    when the size, the layout fields or the character's colour change.

    The live layers (needle, readout, scrolling histories, the draggable
    threshold line) are not drawn yet, and no mouse gesture starts a threshold
    drag: cancelInteraction and the callbacks are the seams that the display's
    full version fills.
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

    /** The tint of the background glows: the character's light colour. */
    void setModeColour (juce::Colour colour);
    juce::Colour getModeColour() const noexcept { return modeColour; }

    /** The two light colours of traces and needle. */
    void setLightColours (juce::Colour l1, juce::Colour l2);
    juce::Colour getLightColour() const noexcept { return light1; }

    void setBypassed (bool shouldBeBypassed);
    bool isBypassed() const noexcept { return bypassed; }

    /** Set by the editor each frame once the display draws the threshold line. */
    bool lineEnabled = false;

    /** Whether the background must be painted afresh. */
    bool isBackgroundDirty() const noexcept { return dirty; }

    /** Brightness of the display's layers, 0 … 1 (the opening animation raises it). */
    float glow = 1.0f;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void rebuildBackground (float pixelScale);
    void paintBackgroundLayers (juce::Graphics& g, float width, float height) const;

    juce::Image background;
    float backgroundScale = 1.0f;
    juce::Rectangle<float> wells[2];
    float stripTop = -1.0f;
    float uiScale = 1.0f;
    juce::Colour modeColour{ 0xff6bd9ff };
    juce::Colour light1{ 0xff6bd9ff }, light2{ 0xff91e2ff };
    bool bypassed = false;
    bool dragging = false;
    bool hover = false;
    bool dirty = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrDisplay)
};
} // namespace compui
