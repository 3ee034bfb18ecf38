/*
 * Selects a window's rendering engine from environment flags and reports the outcome.
 * nativeRendererRequested combines two variables read through environmentFlag.
 * chooseRenderingEngine turns that request into an index in the peer's engine list.
 * applyRendererPolicy sets that index and then reads back the engine the peer reports as active.
 */
#include "norra6/ui/RendererPolicy.h"

#include <cstdlib>

namespace norra6
{
int chooseRenderingEngine (const juce::StringArray& engines, bool nativeRequested)
{
    if (nativeRequested)
    {
        // Direct2D is looked up before the CoreGraphics name, so a list offering both picks
        // Direct2D. Returning -1 leaves the peer's current engine in place.
        for (const auto* native : { "Direct2D", "CoreGraphics Renderer" })
            if (const auto i = engines.indexOf (native); i >= 0)
                return i;

        return -1;
    }

    return engines.indexOf ("Software Renderer");
}

bool environmentFlag (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr && std::atoi (value) != 0;
}

bool nativeRendererRequested()
{
    return environmentFlag ("NORRA6_ENABLE_NATIVE_RENDERER") &&
           !environmentFlag ("NORRA6_FORCE_SOFTWARE_RENDERER");
}

RendererReport applyRendererPolicy (juce::Component& component)
{
    RendererReport report;
    auto* peer = component.getPeer();

    if (peer == nullptr)
        return report;

    const auto engines = peer->getAvailableRenderingEngines();
    report.available = engines.joinIntoString (", ");
    report.nativeRequested = nativeRendererRequested();

    if (const auto choice = chooseRenderingEngine (engines, report.nativeRequested); choice >= 0)
    {
        peer->setCurrentRenderingEngine (choice);
        report.nativeApplied = report.nativeRequested;
    }

    report.activeIndex = peer->getCurrentRenderingEngine();
    report.active = juce::isPositiveAndBelow (report.activeIndex, engines.size())
                        ? engines[report.activeIndex]
                        : juce::String ("unknown");
    return report;
}
} // namespace norra6
