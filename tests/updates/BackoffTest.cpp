#include "UpdateTestSupport.h"

#include "updates/Backoff.h"

#include <set>

using halvex::updates::Backoff;
using halvex::updates::Checker;

namespace
{
constexpr juce::int64 minute = 60000;
} // namespace

// Successive failures wait 1, 2, 4 ... 256 minutes, then 6 hours, each plus up
// to a quarter more; the failure count stops at 16.
TEST (Backoff, FailuresWaitLongerUpToSixHours)
{
    updatetest::freshConfigHome();
    updatetest::ManualClock clock;
    Checker checker;
    checker.setClockFunction (clock.fn());

    const juce::int64 expectedWait[] = {
        1 * minute,   2 * minute,   4 * minute,   8 * minute,   16 * minute,  32 * minute,  64 * minute,
        128 * minute, 256 * minute, 360 * minute, 360 * minute, 360 * minute, 360 * minute, 360 * minute,
        360 * minute, 360 * minute, 360 * minute, 360 * minute, 360 * minute, 360 * minute
    };

    for (int k = 0; k < (int) std::size (expectedWait); ++k)
    {
        clock.now += 12345;
        checker.noteResult (false);

        const auto wait = checker.nextRetryTime() - clock.now.load();
        EXPECT_GE (wait, expectedWait[k]) << "after " << k + 1 << " failures";
        EXPECT_LE (wait, expectedWait[k] + expectedWait[k] / 4) << "after " << k + 1 << " failures";
        EXPECT_EQ (checker.failureCount(), std::min (k + 1, 16));
    }

    checker.noteResult (true);
    EXPECT_EQ (checker.failureCount(), 0);
    EXPECT_EQ (checker.nextRetryTime(), 0);

    // After a success the next failure starts again at one minute.
    checker.noteResult (false);
    EXPECT_LE (checker.nextRetryTime() - clock.now.load(), minute + minute / 4);
}

TEST (Backoff, JitterSpreadsOverAQuarterOfTheWait)
{
    std::set<juce::int64> waits;

    for (int i = 0; i < 200; ++i)
    {
        const auto wait = Backoff::waitWithJitter (2);
        ASSERT_GE (wait, 4 * minute);
        ASSERT_LE (wait, 5 * minute);
        waits.insert (wait);
    }

    // Hosts that failed together must not all come back together.
    EXPECT_GT (waits.size(), 150u);
    EXPECT_GT (*waits.rbegin() - *waits.begin(), minute / 2);
}
