#include "presets/menu/FolderRevealer.h"

#include <utility>

#include <unistd.h>

namespace halvex::presets
{

namespace
{
constexpr int pollMilliseconds = 50;

#if JUCE_LINUX || JUCE_BSD
// xdg-open found on PATH, as the shell would find it; a non-existent file otherwise.
juce::File findOpener()
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});

    for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
    {
        if (!juce::File::isAbsolutePath (folder))
            continue;

        const auto candidate = juce::File (folder).getChildFile ("xdg-open");

        if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }

    return {};
}
#endif
} // namespace

FolderRevealer::~FolderRevealer()
{
    stopTimer();
}

void FolderRevealer::reveal (const juce::File& folder, std::function<void (bool shown)> onOutcome)
{
    stopTimer();
    opener.reset();
    pendingOutcome = std::move (onOutcome);

#if JUCE_LINUX || JUCE_BSD
    const auto xdgOpen = findOpener();

    if (xdgOpen == juce::File())
    {
        finish (false);
        return;
    }

    opener = std::make_unique<juce::ChildProcess>();

    // No output streams: the opener's chatter goes to /dev/null instead of a pipe
    // nobody reads.
    if (!opener->start (juce::StringArray{ xdgOpen.getFullPathName(), folder.getFullPathName() }, 0))
    {
        finish (false);
        return;
    }

    watchStart = juce::Time::getMillisecondCounter();
    startTimer (pollMilliseconds);
#else
    folder.revealToUser();
    finish (true);
#endif
}

void FolderRevealer::timerCallback()
{
    if (opener == nullptr)
    {
        stopTimer();
        return;
    }

    if (!opener->isRunning())
    {
        finish (opener->getExitCode() == 0);
        return;
    }

    if (juce::Time::getMillisecondCounter() - watchStart >= (juce::uint32) watchMilliseconds)
        finish (true);
}

void FolderRevealer::finish (bool shown)
{
    stopTimer();
    opener.reset();

    // Moved out first: the outcome may start another reveal.
    if (auto outcome = std::exchange (pendingOutcome, nullptr))
        outcome (shown);
}

} // namespace halvex::presets
