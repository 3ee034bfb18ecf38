#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace norra6
{
/** What applyRendererPolicy found and did. */
struct RendererReport
{
    juce::String available;       ///< the engines the window offers, joined with ", "
    juce::String active;          ///< the engine in use afterwards, or "unknown"
    int activeIndex = -1;         ///< its index; -1 when there is no native window
    bool nativeRequested = false; ///< the environment asked for the native renderer
    bool nativeApplied = false;   ///< a native engine was found and selected
};

/** Picks the rendering engine of a component's native window: the software
    renderer, unless NORRA6_ENABLE_NATIVE_RENDERER is set to a non-zero number
    and NORRA6_FORCE_SOFTWARE_RENDERER is not, in which case a native engine
    ("Direct2D", else "CoreGraphics Renderer") when the window offers one.

    The report names the engine the window says is in use afterwards, so it
    stays true when a wished-for engine is not offered (on Linux the windows
    offer the software renderer alone). Without a native window nothing is
    selected and the report is empty; call again once the window exists.
*/
RendererReport applyRendererPolicy (juce::Component& component);

/** The index of the engine the policy selects among `engines`, or -1 to keep
    the window's current one.
*/
int chooseRenderingEngine (const juce::StringArray& engines, bool nativeRequested);

/** Whether an environment variable is set in the sense of the policy: its
    leading decimal integer (as atoi reads it) is not 0. Unset, empty and
    non-numeric values count as not set.
*/
bool environmentFlag (const char* name);

/** Whether the environment asks for the native renderer. */
bool nativeRendererRequested();
} // namespace norra6
