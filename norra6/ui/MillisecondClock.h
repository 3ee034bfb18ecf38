#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace norra6::ui
{
/** A monotonic millisecond counter. Gesture timing reads the time through one of
    these so that a test can move time on without waiting for it; an empty clock
    means the system's high-resolution counter.
*/
using MillisecondClock = std::function<double()>;

/** The clock, or the system's counter when it is empty. */
inline MillisecondClock orSystemClock (MillisecondClock clock)
{
    if (clock)
        return clock;

    return [] { return juce::Time::getMillisecondCounterHiRes(); };
}
} // namespace norra6::ui
