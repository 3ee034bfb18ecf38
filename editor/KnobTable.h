#pragma once

#include "norra6/ui/FeelSpec.h"

#include <juce_core/juce_core.h>

#include <array>

namespace compui
{
/** One knob of the editor: its parameter, caption, the default a reset
    restores, and how it feels to drag and step.
*/
struct KnobDefinition
{
    const char* parameterId;
    const char* caption;
    double defaultValue;
    norra6::ui::FeelSpec feel;
    bool utility;
};

/** The nine knobs of the knob row, in the editor's order ("input",
    "threshold", "peakReduction", "ratio", "knee", "attack", "release", "mix",
    "output"), then the two utility knobs of the footer ("scHpf", "link").

    Decibel knobs have whole-decibel drag detents and a centre detent; "ratio"
    steps on a logarithmic grid around 1:1, so each step multiplies the ratio
    by 1.12 (1.025 fine). Attack and release are stepped by position here; the
    editor retunes their steps to the time range of the current character.
*/
const std::array<KnobDefinition, 11>& knobDefinitions();

inline constexpr int knobRowCount = 9;
} // namespace compui
