#pragma once

#include "norra6/ui/GlassTooltipWindow.h"
#include "norra6/ui/Settings.h"

#include <functional>

namespace norra6::ui
{
/** Owns the tooltip window of one editor and the user's choice to show
    tooltips, which is kept in the shared UI settings so that every editor
    opened later, in this run of the host or the next, follows it.

    It also contributes the options section of the editor's menu. Menu actions
    hold only weak references: a menu that outlives its editor does nothing.
*/
class TooltipHost
{
public:
    static constexpr int defaultDelayMs = 700;

    /** Reads "showTooltips" (true when absent or when settings are
        unavailable) and creates the window, as a child of `owner`, when it is on.
    */
    explicit TooltipHost (juce::Component& owner, int millisecondsBeforeTipAppears = defaultDelayMs);
    ~TooltipHost();

    /** Whether tooltips are on for this editor: the window exists. */
    bool tooltipsShown() const noexcept { return window != nullptr; }

    /** The tooltip window while tooltips are on, else nullptr. */
    GlassTooltipWindow* getWindow() const noexcept { return window.get(); }

    /** Adds the "OPTIONS" header and the "Show tooltips" toggle and, when
        `includeUpdateCheck` is true, the "Check for updates" toggle.
    */
    void addOptionsSection (juce::PopupMenu& menu, bool includeUpdateCheck);

    /** Adds the editor's "Keyboard shortcuts…" item, which runs `show`. */
    void addShortcutsItem (juce::PopupMenu& menu, std::function<void()> show);

    /** Turns tooltips on or off for this editor and stores the choice. */
    void toggleTooltips();

    /** Flips the stored "checkForUpdates" choice. */
    void toggleUpdateChecks();

private:
    bool ownerAlive() const;

    juce::Component::SafePointer<juce::Component> owner;
    int delayMs = defaultDelayMs;
    Settings settings;
    std::unique_ptr<GlassTooltipWindow> window;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TooltipHost)
    JUCE_DECLARE_NON_COPYABLE (TooltipHost)
};
} // namespace norra6::ui
