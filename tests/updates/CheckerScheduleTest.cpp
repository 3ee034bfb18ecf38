#include "UpdateTestSupport.h"

#include <cstdlib>

using halvex::updates::Checker;
using testsupport::LoopbackHttpServer;
namespace http = testsupport::http;
using namespace updatetest;

namespace
{
const std::string announce130 = R"({"latest":"1.3.0","page":"https://halvex.audio/r/1.3.0"})";
const std::string announce131 = R"({"latest":"1.3.1","page":"https://halvex.audio/r/1.3.1"})";

// Lets the message loop run long enough for a check to have started, had it
// been going to.
void settle()
{
    pump (150);
}
} // namespace

// After failures the checker waits its back-off on the monotonic clock before it
// asks again, however often it is asked to check.
TEST (UpdateSchedule, BacksOffAfterFailures)
{
    freshConfigHome();
    LoopbackHttpServer server (http::answer (404, "{}"));
    ManualClock clock;
    CheckerSession session (server);
    session.checker->setClockFunction (clock.fn());

    juce::int64 minWait = 60000;

    for (int failure = 1; failure <= 3; ++failure)
    {
        ASSERT_TRUE (session.checkAndWait());
        ASSERT_EQ (server.requestCount(), failure);
        EXPECT_EQ (session.checker->failureCount(), failure);

        const auto retry = session.checker->nextRetryTime();
        EXPECT_GE (retry - clock.now.load(), minWait);
        EXPECT_LE (retry - clock.now.load(), minWait + minWait / 4);

        clock.now = retry - 1;
        session.checker->requestCheck();
        settle();
        EXPECT_FALSE (session.checker->isChecking());
        EXPECT_EQ (server.requestCount(), failure) << "asked again during the back-off";

        clock.now = retry;
        minWait *= 2;
    }

    // The service is back: one success clears the back-off.
    server.setHandler (http::answer (200, announce130));
    ASSERT_TRUE (session.checkAndWait());
    EXPECT_EQ (server.requestCount(), 4);
    EXPECT_EQ (session.checker->failureCount(), 0);
    EXPECT_EQ (session.checker->nextRetryTime(), 0);
    EXPECT_EQ (session.checker->info().latest, "1.3.0");
}

// The service is asked at most once a day, also across restarts of the host:
// a new checker reads the time of the last check and the answer from the file.
TEST (UpdateSchedule, AsksAtMostOnceADayAcrossRestarts)
{
    freshConfigHome();
    LoopbackHttpServer server (http::answer (200, announce130));

    {
        CheckerSession first (server);
        ASSERT_TRUE (first.checkAndWait());
        ASSERT_EQ (server.requestCount(), 1);
    }

    {
        CheckerSession restarted (server);
        EXPECT_EQ (restarted.checker->info().latest, "1.3.0");
        EXPECT_EQ (restarted.checker->info().page, "https://halvex.audio/r/1.3.0");
        EXPECT_TRUE (restarted.checker->updateAvailable());

        restarted.checker->requestCheck();
        settle();
        EXPECT_EQ (server.requestCount(), 1);
    }

    struct Case
    {
        const char* what;
        juce::String checkedAt;
        bool asks;
    };

    const Case cases[] = {
        { "23 hours ago", juce::String (epochNow() - 23 * hourMs), false },
        { "a minute over a day ago", juce::String (epochNow() - 24 * hourMs - 60000), true },
        { "an hour ahead (clock set back)", juce::String (epochNow() + hourMs), false },
        { "never", "0", true },
        { "unreadable", "yesterday", true },
        { "leading blanks", "  " + juce::String (epochNow() - hourMs), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        storeValues ({ { "updates.Qb2x.checkedAt", c.checkedAt } });
        const auto before = server.requestCount();

        CheckerSession restarted (server);
        restarted.checker->requestCheck();
        settle();
        ASSERT_TRUE (pumpUntil ([&] { return !restarted.checker->isChecking(); }, 5000));
        EXPECT_EQ (server.requestCount() - before, c.asks ? 1 : 0);
    }
}

// What an earlier run cached is announced only when it is newer than the
// installed version: after the plug-in was updated, an old answer shows nothing.
TEST (UpdateSchedule, CachedAnswerIsAnnouncedOnlyWhenNewer)
{
    struct Case
    {
        juce::String cached;
        bool announced;
    };

    const Case cases[] = { { "1.3.0", true }, { " 1.2.10 ", true }, { "1.2.2", false },    { "1.2.1", false },
                           { "", false },     { "abc", false },     { "1.3.0 <b>", false } };

    LoopbackHttpServer server (http::answer (404, "{}"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cached);
        freshConfigHome();
        storeValues ({ { "updates.Qb2x.latest", c.cached },
                       { "updates.Qb2x.checkedAt", juce::String (epochNow() - hourMs) } });

        CheckerSession session (server);
        EXPECT_EQ (session.checker->info().latest, c.cached);
        EXPECT_EQ (session.checker->updateAvailable(), c.announced);
    }

    EXPECT_EQ (server.requestCount(), 0);
}

// "Later" hides one version; the next newer one is announced again.
TEST (UpdateSchedule, LaterHoldsUntilANewerVersion)
{
    freshConfigHome();
    LoopbackHttpServer server (http::answer (200, announce130));

    {
        CheckerSession session (server);
        ASSERT_TRUE (session.checkAndWait());
        EXPECT_TRUE (session.checker->updateAvailable());
        EXPECT_FALSE (session.checker->dismissed());

        session.checker->dismissLatest();
        EXPECT_TRUE (session.checker->dismissed());
        EXPECT_EQ (storedValue ("updates.Qb2x.dismissed"), "1.3.0");
    }

    const auto aDayLater = [] {
        storeValues ({ { "updates.Qb2x.checkedAt", juce::String (epochNow() - 25 * hourMs) } });
    };

    // The next day the service still names 1.3.0: it stays dismissed.
    aDayLater();
    {
        CheckerSession session (server);
        EXPECT_TRUE (session.checker->dismissed());
        ASSERT_TRUE (session.checkAndWait());
        EXPECT_EQ (server.requestCount(), 2);
        EXPECT_TRUE (session.checker->dismissed());
    }

    // Then it names 1.3.1.
    aDayLater();
    server.setHandler (http::answer (200, announce131));
    {
        CheckerSession session (server);
        ASSERT_TRUE (session.checkAndWait());
        EXPECT_EQ (server.requestCount(), 3);
        EXPECT_EQ (session.checker->info().latest, "1.3.1");
        EXPECT_TRUE (session.checker->updateAvailable());
        EXPECT_FALSE (session.checker->dismissed());
    }
}

// Every editor holds the one checker of the process: one request, and every
// listener hears of its answer.
TEST (UpdateSchedule, TwoEditorsShareOneRequest)
{
    freshConfigHome();
    LoopbackHttpServer server (http::answerAfter (400, 200, announce130));
    CheckerSession first (server);
    CheckerSession second (server);
    ASSERT_EQ (&first.checker.get(), &second.checker.get());

    ChangeCounter firstEditor, secondEditor;
    first.checker->addChangeListener (&firstEditor);
    second.checker->addChangeListener (&secondEditor);

    first.checker->requestCheck();
    second.checker->requestCheck();
    ASSERT_TRUE (pumpUntil ([&] { return firstEditor.changes > 0 && secondEditor.changes > 0; }, 5000));

    // Both keep asking on their timers; the answer is cached for the day.
    for (int tick = 0; tick < 5; ++tick)
    {
        first.checker->requestCheck();
        second.checker->requestCheck();
        pump (20);
    }

    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_EQ (firstEditor.changes.load(), 1);
    EXPECT_EQ (secondEditor.changes.load(), 1);

    first.checker->removeChangeListener (&firstEditor);
    second.checker->removeChangeListener (&secondEditor);
}

// Opting out, by the environment or by the setting, sends nothing at all; an
// announcement cached earlier is still known.
TEST (UpdateSchedule, OptingOutSendsNoRequest)
{
    struct Case
    {
        const char* what;
        const char* environment; // nullptr: unset
        const char* setting;     // nullptr: absent
        bool asks;
    };

    const Case cases[] = {
        { "variable set to 1", "1", nullptr, false }, { "variable set but empty", "", nullptr, false },
        { "variable set to 0", "0", "1", false },     { "setting off", nullptr, "0", false },
        { "setting on", nullptr, "1", true },         { "neither", nullptr, nullptr, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        prepareOptOut (c.environment, c.setting);

        LoopbackHttpServer server (http::answer (200, announce131));

        {
            CheckerSession session (server);
            EXPECT_EQ (session.checker->checksEnabled(), c.asks);
            session.checker->requestCheck();
            settle();
            ASSERT_TRUE (pumpUntil ([&] { return !session.checker->isChecking(); }, 5000));
            EXPECT_EQ (server.requestCount(), c.asks ? 1 : 0);
            EXPECT_EQ (session.checker->info().latest, c.asks ? "1.3.1" : "1.3.0");
            EXPECT_TRUE (session.checker->updateAvailable());
        }

        ::unsetenv (Checker::optOutVariable);
    }
}
