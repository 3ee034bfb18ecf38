/*
 * Turns a failure count into a retry delay: one minute doubled per earlier failure, at most nine
 * doublings and six hours, plus a random extra of up to a quarter.
 */
#include "updates/Backoff.h"

namespace halvex::updates
{
juce::int64 Backoff::waitAfter (int failuresBefore)
{
    const auto doublings = juce::jlimit (0, 9, failuresBefore);
    return juce::jmin (firstWaitMs << doublings, longestWaitMs);
}

int Backoff::countAfterFailure (int failuresBefore)
{
    return juce::jlimit (0, maxFailures - 1, failuresBefore) + 1;
}

juce::int64 Backoff::waitWithJitter (int failuresBefore)
{
    const auto wait = waitAfter (failuresBefore);

    juce::Random random;
    random.setSeedRandomly();
    const auto jitter = random.nextInt ((int) (wait / 4) + 1);

    return wait + jitter;
}
} // namespace halvex::updates
