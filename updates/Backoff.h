#pragma once

#include <juce_core/juce_core.h>

namespace halvex::updates
{
/** How long to wait after failed checks before asking the service again.

    With k failures before the latest one, the wait is 1 minute doubled k times
    (at most nine doublings), never more than 6 hours: 1, 2, 4 ... 256 minutes,
    then 6 hours. A random extra of up to a quarter of it keeps many hosts that
    failed together from asking again together.
*/
struct Backoff
{
    static constexpr int maxFailures = 16;
    static constexpr juce::int64 firstWaitMs = 60000;
    static constexpr juce::int64 longestWaitMs = 21600000;

    /** The wait, without its random extra, after the failure that follows
        `failuresBefore` earlier ones.
    */
    static juce::int64 waitAfter (int failuresBefore);

    /** The failure count after one more failure, at most maxFailures. */
    static int countAfterFailure (int failuresBefore);

    /** The wait plus a uniform random extra from 0 to a quarter of it (whole
        milliseconds, both ends included), drawn from a freshly seeded generator.
    */
    static juce::int64 waitWithJitter (int failuresBefore);
};
} // namespace halvex::updates
