#pragma once

#include <juce_core/juce_core.h>

namespace compui
{
/** The four characters, as the integer part of the "mode" parameter. */
enum Mode
{
    fet = 0,
    opto = 1,
    tube = 2,
    clean = 3
};

/** What the editor shows in one character: which controls, how large the
    input knob is, and what the output knob is called.
*/
struct ModePresentation
{
    const char* inputSize;
    bool threshold;
    bool peakReduction;
    bool ratio;
    bool knee;
    bool attackRelease;
    bool ratioSelector;
    bool autoGain;
    bool autoRelease;
    const char* outputCaption;
};

/** The presentation of a character; any other mode index is shown as FET. */
ModePresentation presentationFor (int mode);

/** The mode-dependent knob tooltips (tip texts with their titles). */
namespace modeTips
{
juce::String input (int mode);
juce::String attack (int mode, bool fetAll);
juce::String release (int mode, bool fetAll);
juce::String ratio (int mode);
juce::String output (int mode);
} // namespace modeTips

/** The tooltips set once at construction. */
namespace fixedTips
{
juce::String modeSelector();
juce::String presetBox();
juce::String bypass();
juce::String options();
juce::String thresholdLine();
juce::String threshold();
juce::String peakReduction();
juce::String knee();
juce::String mix();
juce::String ratioSelector();
juce::String scHpf();
juce::String link();
juce::String extSc();
juce::String listen();
juce::String autoGain();
juce::String autoRelease();
} // namespace fixedTips
} // namespace compui
