#include "norra6/ui/FrameWatchdog.h"

namespace norra6::ui
{
void FrameWatchdog::timerCallback()
{
    if (isLive && !isLive())
    {
        startedAt = -1.0;
        lastTick = -1.0;
        return;
    }

    const auto now = clock();

    if (startedAt < 0.0)
        startedAt = now;

    // Silent while vertical blanks arrive, and for a grace period after
    // watching begins.
    if (now - juce::jmax (lastExternalFrame, startedAt) < stallSeconds)
    {
        lastTick = -1.0;
        return;
    }

    const auto fps = rateHz >= 2 ? rateHz : 1;
    const auto dt = lastTick >= 0.0
                        ? juce::jlimit (0.0f, longestIntervalMs, (float) ((now - lastTick) * 1000.0))
                        : 1000.0f / (float) fps;

    lastTick = now;
    ++ticks;

    if (onTick)
        onTick (dt);
}
} // namespace norra6::ui
