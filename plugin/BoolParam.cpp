/*
 * Implements a two-state host parameter that stores 0 or 1 in an atomic and converts to and from
 * text through functions fixed at construction. setValue snaps the incoming value and then calls
 * the valueChanged hook.
 */
#include "plugin/BoolParam.h"

namespace halvex
{

// Text conversions passed in the attributes take precedence; a missing one falls back to On/Off
// output or to defaultTextToState parsing.
BoolParam::BoolParam (const juce::ParameterID& parameterID, const juce::String& parameterName,
                      bool defaultStateToUse, const juce::AudioParameterBoolAttributes& attributes)
    : juce::RangedAudioParameter (parameterID, parameterName,
                                  attributes.getAudioProcessorParameterWithIDAttributes()),
      defaultState (defaultStateToUse),
      stateToText (attributes.getStringFromValueFunction() != nullptr
                       ? attributes.getStringFromValueFunction()
                       : [] (bool state, int) { return juce::String (state ? "On" : "Off"); }),
      textToState (attributes.getValueFromStringFunction() != nullptr
                       ? attributes.getValueFromStringFunction()
                       : &BoolParam::defaultTextToState)
{
}

BoolParam::~BoolParam() = default;

float BoolParam::getValue() const
{
    return value.load();
}

void BoolParam::setValue (float newValue)
{
    // Snapping here means getValue only ever returns 0 or 1. For example, 0.5 stores 1 and 0.49
    // stores 0.
    const auto stored = newValue >= 0.5f ? 1.0f : 0.0f;
    // The previous value is discarded, and valueChanged runs even when the state did not change.
    value.exchange (stored);
    valueChanged (stored == 1.0f);
}

float BoolParam::getDefaultValue() const
{
    return defaultState ? 1.0f : 0.0f;
}

int BoolParam::getNumSteps() const
{
    return 2;
}

bool BoolParam::isDiscrete() const
{
    return true;
}

bool BoolParam::isBoolean() const
{
    return true;
}

juce::String BoolParam::getText (float v, int maximumLength) const
{
    auto text = stateToText (v >= 0.5f, maximumLength);
    // A maximumLength of zero or below leaves the text whole.
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float BoolParam::getValueForText (const juce::String& text) const
{
    return textToState (text) ? 1.0f : 0.0f;
}

const juce::NormalisableRange<float>& BoolParam::getNormalisableRange() const
{
    // The range's interval is 1, so it also snaps to its two ends.
    return range;
}

void BoolParam::valueChanged (bool) {}

bool BoolParam::defaultTextToState (const juce::String& text)
{
    // Matching is case-insensitive and ignores surrounding spaces, so " Yes " is on, while empty
    // text is off.
    static const juce::StringArray onWords{ "true", "yes", "on", "1", "t", "y" };
    return onWords.contains (text.trim().toLowerCase());
}

} // namespace halvex
