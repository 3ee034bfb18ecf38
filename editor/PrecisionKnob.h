#pragma once

#include "norra6/ui/FeelSlider.h"
#include "norra6/ui/FeelSpec.h"
#include "norra6/ui/ParameterValueEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace compui
{
/** One continuous parameter in the editor: a caption, a photographic knob that
    is dragged, stepped by wheel and keys and reset by double-click, and a value
    box in which the value is read and typed.

    The knob and its value box edit the same parameter but never hold a host
    gesture at the same time: a gesture started in one ends the other's first.
    A knob that is hidden, disabled (itself or a parent) or destroyed ends every
    gesture it holds, so the host never sees a gesture left open.

    Stacked layout: caption on top, knob, value box at the bottom. The utility
    layout (the footer's small knobs) puts caption, knob and value box in a row.
*/
class PrecisionKnob : public juce::Component
{
public:
    /** The knob's slider. It remembers the press in progress so that a gesture
        started elsewhere can end the drag from outside; a drag ended that way
        stays ended until the next press. With a hit rectangle only that area
        is clickable (the art may be larger than the place it is given).
    */
    class CoordinatedSlider : public norra6::ui::FeelSlider
    {
    public:
        CoordinatedSlider() = default;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        bool hitTest (int x, int y) override;

        /** Ends the drag in progress, as if the button had been released. */
        void endDragFromOutside();

        void setHitRectangle (juce::Rectangle<int> area) { hitRectangle = area; }
        juce::Rectangle<int> getHitRectangle() const noexcept { return hitRectangle; }
        bool isPressed() const noexcept { return pressed; }

    private:
        juce::Rectangle<int> hitRectangle;
        std::optional<juce::MouseEvent> lastMouseEvent;
        bool pressed = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoordinatedSlider)
    };

    PrecisionKnob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                   const juce::String& caption, double defaultValue, norra6::ui::FeelSpec feel, bool utility);
    ~PrecisionKnob() override;

    /** Run when the knob or its value box starts a user gesture, after the
        other one's gesture was ended.
    */
    std::function<void()> onInteraction;

    void setUiScale (float newScale);

    /** Colours the value box for the light colour. */
    void setLight (juce::Colour light);

    /** Pixels taken off the right of the caption in the utility layout. */
    void setCaptionInset (int inset);

    /** The caption's text width in the font its look and feel draws it with. */
    int captionTextWidth() const;

    /** Ends any drag, wheel or key gesture and any typed edit, without running
        onInteraction.
    */
    void endInteraction();

    /** Gives the knob and the value box a new feel (ending their gestures first). */
    void setFeel (norra6::ui::FeelSpec feel);

    /** Renames the caption, the value box and the accessible titles. */
    void setCaption (const juce::String& caption);

    CoordinatedSlider& getSlider() noexcept { return slider; }
    norra6::ui::ParameterValueEntry& getValueBox() noexcept { return *valueBox; }
    juce::Label& getCaptionLabel() noexcept { return caption; }
    bool isUtility() const noexcept { return utility; }
    float getUiScale() const noexcept { return uiScale; }
    int getCaptionInset() const noexcept { return captionInset; }

    void resized() override;
    void paint (juce::Graphics&) override {}
    void visibilityChanged() override;
    void enablementChanged() override;

private:
    void closeValueBoxEdit();

    juce::Label caption;
    CoordinatedSlider slider;
    std::unique_ptr<norra6::ui::ParameterValueEntry> valueBox;
    bool utility = false;
    float uiScale = 1.0f;
    int captionInset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrecisionKnob)
};
} // namespace compui
