#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace halvex::presets
{

/** Opens a folder in the desktop's file manager and finds out whether that worked.

    On Linux the folder is handed to xdg-open, the freedesktop way of opening a folder
    in whatever file manager the user chose. A fork always succeeds, so whether a file
    manager really started is only known from xdg-open's exit status: the opener is
    watched for a few seconds and the outcome reported then. When xdg-open is missing,
    cannot start or reports a failure, the outcome is false and the caller tells the
    user where the folder is instead. An opener still running when the watch ends is
    taken as a success (some desktops keep it running while the window is open).

    On other systems the folder is revealed through the framework and the outcome is
    always true.

    The revealer belongs to its caller: destroying it stops the watch, and no outcome
    is reported after that.
*/
class FolderRevealer : private juce::Timer
{
public:
    FolderRevealer() = default;
    ~FolderRevealer() override;

    /** Starts showing the folder. onOutcome runs once on the message thread, possibly
        before this returns. A reveal that is still being watched is dropped without
        an outcome.
    */
    void reveal (const juce::File& folder, std::function<void (bool shown)> onOutcome);

    /** How long the opener is watched before it is taken to have worked. */
    static constexpr int watchMilliseconds = 5000;

private:
    void timerCallback() override;
    void finish (bool shown);

    std::unique_ptr<juce::ChildProcess> opener;
    std::function<void (bool)> pendingOutcome;
    juce::uint32 watchStart = 0;

    JUCE_DECLARE_NON_COPYABLE (FolderRevealer)
};

} // namespace halvex::presets
