/*
 * Builds the host parameter set from the shared ID constants, adding the parameters in the same
 * order as ids::all, which fixes the host index. Each default equals the matching field default in
 * EngineParams, so an engine driven by a default-constructed record matches a fresh plug-in.
 * Ranges are in plain units, and the raw values the processor reads are these plain values, not
 * 0..1 positions.
 */
#include "plugin/ParameterLayout.h"

#include "plugin/BoolParam.h"
#include "plugin/ParameterIds.h"

namespace comp
{

namespace
{
// Fixed numbers rather than computed skews: they put 4:1 and 80 Hz at
// mid-travel, and must not drift with a compiler's rounding.
constexpr float ratioSkew = 0.36978674f;
constexpr float scHpfSkew = 0.33333334f;

// Every parameter gets the same version hint, 1.
juce::ParameterID pid (const char* id)
{
    return juce::ParameterID{ id, 1 };
}

// A skew of 1 keeps the range linear, and a skew below 1 gives the low end of the range more of
// the control's travel. The false argument makes the skew one-sided from the range start instead
// of symmetric about its centre.
std::unique_ptr<juce::AudioParameterFloat> floatParam (const char* id, const char* name, float start,
                                                       float end, float interval, float skew,
                                                       float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (
        pid (id), name, juce::NormalisableRange<float> (start, end, interval, skew, false), defaultValue);
}

std::unique_ptr<halvex::BoolParam> boolParam (const char* id, const char* name)
{
    return std::make_unique<halvex::BoolParam> (pid (id), name, false, juce::AudioParameterBoolAttributes());
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // The choice indices follow the mode constants in EngineParams (0 FET to 3 Clean), so the
    // default index 3 gives Clean.
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        pid (ids::mode), "Mode", juce::StringArray{ "FET", "Opto", "Tube", "Clean" }, 3));
    layout.add (floatParam (ids::input, "Input", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f));
    layout.add (floatParam (ids::threshold, "Threshold", -60.0f, 0.0f, 0.1f, 1.0f, -18.0f));
    // Index 4, ALL, equals fetRatioAll.
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        pid (ids::fetRatio), "FET Ratio", juce::StringArray{ "4:1", "8:1", "12:1", "20:1", "ALL" }, 0));
    layout.add (floatParam (ids::ratio, "Ratio", 1.1f, 20.0f, 0.01f, ratioSkew, 4.0f));
    layout.add (floatParam (ids::peakReduction, "Peak Reduction", 0.0f, 100.0f, 0.5f, 1.0f, 40.0f));
    layout.add (floatParam (ids::attack, "Attack", 0.0f, 100.0f, 0.1f, 1.0f, 35.0f));
    layout.add (floatParam (ids::release, "Release", 0.0f, 100.0f, 0.1f, 1.0f, 50.0f));
    layout.add (boolParam (ids::autoRelease, "Auto Release"));
    layout.add (floatParam (ids::knee, "Knee", 0.0f, 24.0f, 0.1f, 1.0f, 6.0f));
    layout.add (floatParam (ids::mix, "Mix", 0.0f, 100.0f, 0.5f, 1.0f, 100.0f));
    layout.add (floatParam (ids::output, "Output", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f));
    layout.add (boolParam (ids::autoGain, "Auto Gain"));
    layout.add (floatParam (ids::scHpf, "SC HPF", 20.0f, 500.0f, 1.0f, scHpfSkew, 20.0f));
    layout.add (boolParam (ids::extSc, "Ext Sidechain"));
    layout.add (boolParam (ids::scListen, "SC Listen"));
    layout.add (floatParam (ids::link, "Stereo Link", 0.0f, 100.0f, 1.0f, 1.0f, 100.0f));
    layout.add (boolParam (ids::bypass, "Bypass"));

    return layout;
}

} // namespace comp
