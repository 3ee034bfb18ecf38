#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace morskin
{
/** A choice parameter shown as a list of words of which one is lit.

    The parameter's plain values are the indices 0 .. n - 1 of `labels`. A row
    is either one line of equal cells (the character selector) or a stacked
    column under a title, optionally with a caption for the lit word at the
    bottom (the FET ratio selector). Words are picked by click, wheel or arrow
    keys; every pick is one complete host gesture, and picking the word that is
    already lit sends nothing.
*/
class WordRow : public juce::Component, public juce::SettableTooltipClient
{
public:
    WordRow (juce::RangedAudioParameter& parameter, const juce::StringArray& labels, juce::String title,
             bool stacked, const juce::StringArray& captions);
    ~WordRow() override;

    /** The editor's layout scale; sizes fonts, margins and markers. */
    void setScale (float newScale);

    /** The colour the lit word glows in. */
    void setLightColour (juce::Colour newLight);

    int getIndex() const noexcept { return index; }
    int getHover() const noexcept { return hover; }

    /** The cell word i is drawn in, in component coordinates. */
    juce::Rectangle<float> cellFor (int i) const;

    /** The area that picks word i: the cell, widened by 10 on each side
        (scaled) in a stacked row.
    */
    juce::Rectangle<float> hitAreaFor (int i) const;

    /** The word under a point, or -1. */
    int wordAt (juce::Point<float> position) const;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

    /** How long a pause between wheel events clears what a trackpad had
        accumulated toward the next step.
    */
    static constexpr double wheelPauseMs = 500.0;

private:
    void select (int newIndex);
    void setHover (int newHover);
    bool hasCaptions() const noexcept;
    bool isDisabledInTree() const;
    float titleBand() const;
    float captionBand() const;

    juce::StringArray labels;
    juce::String title;
    bool stacked = false;
    juce::StringArray captions;
    int index = 0;
    int hover = -1;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    float scale = 1.0f;
    juce::Colour light{ 0xffff4a2b };
    float wheelAccumulator = 0.0f;
    double lastWheelMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WordRow)
};
} // namespace morskin
