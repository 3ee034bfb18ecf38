#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace compui
{
/** The header's place for announcing a newer version. The editor lays it out;
    it stays hidden and shows nothing until the update check is part of the
    product (refresh is then where it reads the checker's answer).
*/
class UpdateChip : public juce::Component
{
public:
    UpdateChip() { setInterceptsMouseClicks (false, false); }

    /** Called every frame; nothing to show without an update check. */
    void refresh() {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChip)
};
} // namespace compui
