/*
 * Owns the optional tooltip window and the menu items that toggle tooltips and the update check,
 * storing each choice through the shared Settings. The window exists exactly when tooltips are on.
 * It is created at construction when the stored flag allows, and created or destroyed on each
 * toggle. Menu callbacks hold weak references, so a menu that outlives the host or its owner does
 * nothing.
 */
#include "norra6/ui/TooltipHost.h"

namespace norra6::ui
{
TooltipHost::TooltipHost (juce::Component& ownerComponent, int millisecondsBeforeTipAppears)
    : owner (&ownerComponent), delayMs (millisecondsBeforeTipAppears)
{
    if (settings.getBool (Settings::showTooltipsKey, true))
        window = std::make_unique<GlassTooltipWindow> (&ownerComponent, delayMs);
}

TooltipHost::~TooltipHost() = default;

bool TooltipHost::ownerAlive() const
{
    return owner != nullptr;
}

void TooltipHost::toggleTooltips()
{
    if (!ownerAlive())
        return;

    // The window's presence is the current state. The flipped state is saved before the window is
    // rebuilt or dropped.
    const auto show = window == nullptr;
    settings.setAndSave (Settings::showTooltipsKey, show);

    if (show)
        window = std::make_unique<GlassTooltipWindow> (owner.getComponent(), delayMs);
    else
        window.reset();
}

void TooltipHost::toggleUpdateChecks()
{
    if (!ownerAlive())
        return;

    // The stored value is read with true as its default, so a missing key turns checks off on the
    // first toggle.
    settings.setAndSave (Settings::checkForUpdatesKey,
                         !settings.getBool (Settings::checkForUpdatesKey, true));
}

void TooltipHost::addOptionsSection (juce::PopupMenu& menu, bool includeUpdateCheck)
{
    const juce::WeakReference<TooltipHost> self (this);

    menu.addSectionHeader ("OPTIONS");
    menu.addItem ("Show tooltips", true, tooltipsShown(),
                  [self]
                  {
                      if (auto* host = self.get())
                          host->toggleTooltips();
                  });

    if (includeUpdateCheck)
        menu.addItem ("Check for updates", true, settings.getBool (Settings::checkForUpdatesKey, true),
                      [self]
                      {
                          if (auto* host = self.get())
                              host->toggleUpdateChecks();
                      });
}

void TooltipHost::addShortcutsItem (juce::PopupMenu& menu, std::function<void()> show)
{
    // The callback keeps its own copy of owner and tests it when run, so a destroyed owner makes
    // the item do nothing.
    menu.addItem (juce::String (juce::CharPointer_UTF8 ("Keyboard shortcuts\xe2\x80\xa6")), true, false,
                  [ownerRef = owner, show = std::move (show)]
                  {
                      if (ownerRef != nullptr && show)
                          show();
                  });
}
} // namespace norra6::ui
