/*
 * Chooses which modifier keys make a drag fine and a click a reset for the running host, and tests
 * event modifiers against them. The pair is chosen once per process from the framework's host
 * detection and kept.
 */
#include "norra6/ui/HostModifiers.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace norra6::ui
{
namespace
{
// Only these keyboard flags take part in the reset test; mouse-button flags in the raw value are
// masked off.
constexpr int keyboardModifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier |
                                  juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;

// Outside macOS the framework's Command flag is the Control flag.
constexpr bool controlIsCommand = juce::ModifierKeys::ctrlModifier == juce::ModifierKeys::commandModifier;
} // namespace

HostModifiers hostModifiersFor (bool hostIsProTools)
{
    if (hostIsProTools)
        return { juce::ModifierKeys::commandModifier, juce::ModifierKeys::altModifier };

    return { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::commandModifier };
}

const HostModifiers& hostModifiers()
{
    static const auto modifiers = hostModifiersFor (juce::PluginHostType().isProTools());
    return modifiers;
}

bool isResetClick (juce::ModifierKeys mods)
{
    auto held = mods.getRawFlags() & keyboardModifiers;

    // On macOS Control is masked off, so Command plus Control still counts as Command alone.
    if constexpr (!controlIsCommand)
        held &= ~juce::ModifierKeys::ctrlModifier;

    // An exact match: with Shift and Command both held outside Pro Tools, the click is not a
    // reset.
    return held == hostModifiers().resetClick;
}

bool isFineDrag (juce::ModifierKeys mods)
{
    // Any overlap counts, so other keys held alongside do not stop a fine drag.
    return (mods.getRawFlags() & hostModifiers().fineDrag) != 0;
}

bool isPlainLeftPress (juce::ModifierKeys mods)
{
    return mods.isLeftButtonDown() && !mods.isRightButtonDown() && !mods.isMiddleButtonDown() &&
           !mods.isPopupMenu();
}
} // namespace norra6::ui
