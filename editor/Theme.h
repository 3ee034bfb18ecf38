#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The editor's own palette. The values match the glass kit's, but the editor
    keeps its own names so that its painting never depends on how the kit may
    later retune its colours.
*/
namespace comp::theme
{
inline const juce::Colour field{ 0xff050608 };
inline const juce::Colour glass{ 0xff0b0d11 };
inline const juce::Colour bar{ 0xff14161c };
inline const juce::Colour chip{ 0xff1b1f26 };
inline const juce::Colour chipHi{ 0xff242933 };
inline const juce::Colour line{ 0xff272c35 };
inline const juce::Colour lineSoft{ 0xff1a1e25 };
inline const juce::Colour textHi{ 0xfff2f5f8 };
inline const juce::Colour textMid{ 0xffc4cad3 };
inline const juce::Colour textDim{ 0xff79818c };
inline const juce::Colour textFaint{ 0xff4e555f };
inline const juce::Colour textOnLight{ 0xff0b0d11 };
inline const juce::Colour meterLo{ 0xff23384f };
inline const juce::Colour meterHi{ 0xff86d4f2 };
inline const juce::Colour meterPeak{ 0xffc6d6e4 };
inline const juce::Colour meterTrack{ 0xff10141a };
inline const juce::Colour waveLo{ 0xff141c28 };
inline const juce::Colour waveHi{ 0xff32475f };
} // namespace comp::theme
