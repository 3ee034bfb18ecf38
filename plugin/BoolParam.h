#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace halvex
{

/** The program's two-state parameter.

    Unlike juce::AudioParameterBool it stores exactly 0.0 or 1.0 (any value of
    0.5 or more means on), and its default text parser accepts a fixed list of
    "on" words ("true", "yes", "on", "1", "t", "y") and treats every other text
    as off, so a typed or host-supplied string can never land between states.
*/
class BoolParam : public juce::RangedAudioParameter
{
public:
    BoolParam (const juce::ParameterID& parameterID, const juce::String& parameterName, bool defaultState,
               const juce::AudioParameterBoolAttributes& attributes = {});

    ~BoolParam() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;

    /** The value-to-text function applied to (value >= 0.5, maximumLength); a
        positive maximum length cuts the result to that many characters. */
    juce::String getText (float value, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    /** Called after every setValue with the new state. Empty here. */
    virtual void valueChanged (bool newState);

    /** The default text-to-state rule. */
    static bool defaultTextToState (const juce::String& text);

private:
    const juce::NormalisableRange<float> range{ 0.0f, 1.0f, 1.0f, 1.0f };
    std::atomic<float> value{ 0.0f };
    const bool defaultState;
    const std::function<juce::String (bool, int)> stateToText;
    const std::function<bool (const juce::String&)> textToState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoolParam)
};

} // namespace halvex
