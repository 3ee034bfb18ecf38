/*
 * Runs the update Checker against LoopbackHttpServer end to end. The tests cover the request it
 * sends, every accepted shape of answer, bodies and transfers that must count as failures within
 * their deadline, cancellation when the checker is destroyed mid-request, the worker thread's name
 * and scheduling, and an exception from the fetch function. Each case first calls freshConfigHome
 * so stored values cannot leak between cases. Failure cases also seed an earlier cached
 * announcement and check that it survives unchanged.
 */
#include "UpdateTestSupport.h"

#include "updates/UpdateService.h"

#include <optional>

#include <sched.h>

using halvex::updates::Checker;
using testsupport::LoopbackHttpServer;
namespace http = testsupport::http;
using namespace updatetest;

namespace
{
const juce::String earlierLatest ("1.2.9");
// Computed once at static initialisation as 30 hours before now, which is more than a day old.
const juce::String earlierCheckedAt = juce::String (epochNow() - 30 * hourMs);

// An announcement an earlier run cached more than a day ago: the next check
// runs, and a failed one must leave this in place.
void seedEarlierAnnouncement()
{
    storeValues ({ { "updates.Qb2x.latest", earlierLatest },
                   { "updates.Qb2x.page", "https://halvex.audio/r/1.2.9" },
                   { "updates.Qb2x.download", "https://halvex.audio/d/1.2.9.tar.gz" },
                   { "updates.Qb2x.checkedAt", earlierCheckedAt } });
}

// Both the in-memory state and the stored values must still hold the seeded announcement;
// updateAvailable stays true because 1.2.9 is newer than the current 1.2.2.
void expectEarlierAnnouncementKept (const Checker& checker)
{
    EXPECT_EQ (checker.info().latest, earlierLatest);
    EXPECT_EQ (checker.lastCheckedAt(), earlierCheckedAt.getLargeIntValue());
    EXPECT_TRUE (checker.updateAvailable());
    EXPECT_EQ (storedValue ("updates.Qb2x.latest"), earlierLatest);
    EXPECT_EQ (storedValue ("updates.Qb2x.checkedAt"), earlierCheckedAt);
}
} // namespace

// Pins the build's product code, version, endpoint and platform token, which the expected request
// target below relies on.
TEST (UpdateService, ThisBuildAsksTheMakersServiceForLinux)
{
    const auto service = halvex::updates::Service::forThisBuild();
    EXPECT_EQ (service.productCode, "Qb2x");
    EXPECT_EQ (service.currentVersion, "1.2.2");
    EXPECT_EQ (service.endpoint, "https://halvex.audio/api/updates");
    EXPECT_EQ (halvex::updates::platformToken(), "linux");
}

TEST (UpdateCheck, AsksWithProductPlatformAndVersion)
{
    freshConfigHome();
    LoopbackHttpServer server (http::answer (200, R"({"latest":"1.3.0"})"));
    CheckerSession session (server);
    // ASSERT, not EXPECT, since nothing below is meaningful unless the check finished.
    ASSERT_TRUE (session.checkAndWait());

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "GET");
    // Query parameters are expected in exactly this order.
    EXPECT_EQ (requests[0].target, "/api/updates?product=Qb2x&platform=linux&version=1.2.2");
    // The server stores header names in lower case; the count test keeps at() from throwing when
    // the header is missing.
    EXPECT_EQ (requests[0].headers.count ("accept") == 1 ? requests[0].headers.at ("accept") : "",
               "application/json");
}

// Each shape of answer the service may give, as the Linux build reads it.
TEST (UpdateCheck, ReadsEveryShapeOfAnswer)
{
    struct Case
    {
        const char* what;
        std::string body;
        juce::String latest, page, download;
    };

    // The cases show that the version is taken from latest, then linuxVersion, then version, with
    // other platforms' fields ignored. Texts are trimmed, fields of the wrong type count as
    // missing, and the download is read only from an object's linux key.
    const Case cases[] = {
        { "everything",
          R"({"latest":"1.3.0","page":"https://halvex.audio/r/1.3.0","download":{"linux":"https://halvex.audio/d/l.tar.gz","mac":"https://halvex.audio/d/m.dmg","win":"https://halvex.audio/d/w.exe"}})",
          "1.3.0", "https://halvex.audio/r/1.3.0", "https://halvex.audio/d/l.tar.gz" },
        { "empty latest falls back to the Linux version",
          R"({"latest":"","linuxVersion":"1.3.1","macVersion":"9.0.0","winVersion":"8.0.0","version":"7.0.0"})",
          "1.3.1", "", "" },
        { "then to version; other platforms' versions ignored",
          R"({"macVersion":"9.0.0","winVersion":"8.0.0","version":"1.4.0"})", "1.4.0", "", "" },
        { "texts trimmed",
          R"({"latest":" 1.3.0 ","page":"  https://halvex.audio/r  ","download":{"linux":"  https://halvex.audio/d  "}})",
          "1.3.0", "https://halvex.audio/r", "https://halvex.audio/d" },
        { "a download that is no object", R"({"latest":"1.3.0","download":"https://halvex.audio/d"})",
          "1.3.0", "", "" },
        { "only other platforms' downloads", R"({"latest":"1.3.0","download":{"mac":"m","win":"w"}})",
          "1.3.0", "", "" },
        { "texts of the wrong type read as missing",
          R"({"latest":5,"version":"1.3.2","page":7,"download":{"linux":["x"]}})", "1.3.2", "", "" },
        { "not newer, still remembered", R"({"latest":"1.2.2","extra":{"ignored":true}})", "1.2.2", "", "" },
        { "a body that is not UTF-8 read as Windows-1252",
          "{\"latest\":\"1.3.0\",\"note\":\"\xf0\x8e\x8e\x8e\",\"page\":\"https://halvex.audio/caf\xe9\"}", "1.3.0",
          juce::String::fromUTF8 ("https://halvex.audio/caf\xc3\xa9"), "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        freshConfigHome();
        LoopbackHttpServer server (http::answer (200, c.body));
        CheckerSession session (server);
        ChangeCounter counter;
        // The counter records change broadcasts; each successful check must send exactly one, even
        // when the answer is not newer.
        session.checker->addChangeListener (&counter);

        // before and after bracket the check, so the recorded check time must fall between them.
        const auto before = epochNow();
        ASSERT_TRUE (session.checkAndWait());
        const auto after = epochNow();
        session.checker->removeChangeListener (&counter);

        const auto info = session.checker->info();
        EXPECT_EQ (info.product, "Qb2x");
        EXPECT_EQ (info.current, "1.2.2");
        EXPECT_EQ (info.latest, c.latest);
        EXPECT_EQ (info.page, c.page);
        EXPECT_EQ (info.download, c.download);
        // updateAvailable follows the version: every case is either newer than 1.2.2 or equal to
        // it.
        EXPECT_EQ (session.checker->updateAvailable(), c.latest != "1.2.2");
        EXPECT_EQ (counter.changes.load(), 1);
        EXPECT_EQ (session.checker->failureCount(), 0);
        EXPECT_EQ (session.checker->nextRetryTime(), 0);

        const auto checkedAt = session.checker->lastCheckedAt();
        EXPECT_GE (checkedAt, before);
        EXPECT_LE (checkedAt, after);

        // Cached at once, so a host that crashes now still knows the answer.
        EXPECT_EQ (storedValue ("updates.Qb2x.latest"), c.latest);
        EXPECT_EQ (storedValue ("updates.Qb2x.page"), c.page);
        EXPECT_EQ (storedValue ("updates.Qb2x.download"), c.download);
        // The check time is stored as its decimal text.
        EXPECT_EQ (storedValue ("updates.Qb2x.checkedAt"), juce::String (checkedAt));
    }
}

// Whatever a 200 answer holds, without a usable version it changes nothing.
TEST (UpdateCheck, AnswersWithoutAUsableVersionChangeNothing)
{
    // Wraps "1" in `levels` pairs of brackets: nested ("[", "]", 3) gives "[[[1]]]".
    const auto nested = [] (const std::string& open, const std::string& close, int levels)
    {
        std::string s;

        for (int i = 0; i < levels; ++i)
            s += open;

        s += "1";

        for (int i = 0; i < levels; ++i)
            s += close;

        return s;
    };

    // "2" followed by 3000 repeats of ".1": a version text of 6001 characters.
    std::string manyPieces = R"({"latest":"2)";

    for (int i = 0; i < 3000; ++i)
        manyPieces += ".1";

    manyPieces += "\"}";

    const std::pair<const char*, std::string> cases[] = {
        { "blank latest", R"({"latest":"   ","version":"2.0.0"})" },
        { "only other platforms", R"({"macVersion":"9.0.0","winVersion":"9.0.0"})" },
        { "array", R"(["1.3.0"])" },
        { "bare string", R"("1.3.0")" },
        { "not JSON", "<html>update 9.9.9</html>" },
        { "cut JSON", R"({"latest":"1.3.0")" },
        { "empty body", "" },
        { "number", R"({"latest":5})" },
        { "huge number", R"({"latest":1e400})" },
        { "long number", R"({"latest":123456789012345678901234567890})" },
        // The framework's parser overflows on such a number wherever it stands.
        { "long number beside a version", R"({"latest":"1.3.0","build":-12345678901234567890})" },
        { "long exponent beside a version", R"({"latest":"1.3.0","size":1e+9999999999})" },
        // After a minus the parser takes any character for a digit and reads on.
        { "minus before a letter beside a version", R"({"latest":"1.3.0","build":- x})" },
        { "minus at the end", R"({"latest":"1.3.0","build":-)" },
        { "boolean", R"({"latest":true})" },
        { "null", R"({"latest":null})" },
        { "list", R"({"latest":["1.3.0"]})" },
        { "object", R"({"latest":{"linux":"1.3.0"}})" },
        { "words", R"({"latest":"abc"})" },
        { "command", R"({"latest":"1.3.0; rm -rf ~"})" },
        { "huge version", R"({"latest":"99999999999999999999"})" },
        { "thousands of pieces", manyPieces },
        { "deep arrays", nested ("[", "]", 8000) },
        { "deep objects", nested (R"({"a":)", "}", 2000) },
    };

    for (const auto& [what, body] : cases)
    {
        SCOPED_TRACE (what);
        freshConfigHome();
        seedEarlierAnnouncement();
        LoopbackHttpServer server (http::answer (200, body));
        CheckerSession session (server);
        ChangeCounter counter;
        session.checker->addChangeListener (&counter);

        ASSERT_TRUE (session.checkAndWait());
        session.checker->removeChangeListener (&counter);

        // Exactly one request: an unusable 200 answer is not retried within the same check.
        EXPECT_EQ (server.requestCount(), 1);
        EXPECT_EQ (counter.changes.load(), 0);
        // A 200 answer without a usable version still counts as a failure and schedules a retry.
        EXPECT_EQ (session.checker->failureCount(), 1);
        EXPECT_GT (session.checker->nextRetryTime(), 0);
        expectEarlierAnnouncementKept (*session.checker);
    }
}

// Failed or hostile transfers end as "no update" within the deadline, and the
// earlier announcement stays.
TEST (UpdateCheck, FailedTransfersEndWithinTheDeadline)
{
    const std::string answer = R"({"latest":"9.9.9"})";
    // 40000 bytes of padding inside an otherwise valid answer, for the case named as over the read
    // limit.
    std::string oversized = R"({"latest":"9.9.9","pad":")" + std::string (40000, 'x') + "\"}";

    struct Case
    {
        const char* what;
        LoopbackHttpServer::Handler handler;
        int deadlineMs;
        int minElapsedMs; // the deadline had to end it
        int maxElapsedMs; // the deadline and a margin; for the long ones, reading stopped by itself
    };

    // Only "never answers" and "slow trickle" set a minimum, since only the deadline can end them;
    // the trickle needs 18 × 250 ms = 4.5 s for its body, well past 1.5 s. The two 10-second
    // deadlines with a 5-second maximum show that reading stopped on its own.
    const Case cases[] = {
        { "404", http::answer (404, answer), 1500, 0, 3500 },
        { "500", http::answer (500, answer), 1500, 0, 3500 },
        { "never answers", http::neverAnswer(), 1500, 1400, 3500 },
        { "slow trickle", http::trickle (answer, 250), 1500, 1400, 3500 },
        { "closed mid-body", http::closeMidBody (answer, 400), 1500, 0, 3500 },
        { "body over the read limit", http::answer (200, oversized), 10000, 0, 5000 },
        { "body that never ends", http::endlessBody (answer), 10000, 0, 5000 },
        { "redirect loop", http::redirectToItself(), 1500, 0, 3500 },
        { "not HTTP", http::garbage(), 1500, 0, 3500 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        freshConfigHome();
        seedEarlierAnnouncement();
        LoopbackHttpServer server (c.handler);
        // The case's deadline is passed to the checker through its Timeouts.
        CheckerSession session (server, { 2000, c.deadlineMs });
        ChangeCounter counter;
        session.checker->addChangeListener (&counter);

        const auto start = juce::Time::getMillisecondCounterHiRes();
        // Waits 5 s longer than the deadline, so a slow failure shows up as a timing mismatch
        // instead of an ASSERT stop.
        ASSERT_TRUE (session.checkAndWait (c.deadlineMs + 5000));
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        session.checker->removeChangeListener (&counter);

        EXPECT_GE (server.requestCount(), 1);
        // The redirect loop may make several requests, but never more than the first plus
        // maxRedirects.
        EXPECT_LE (server.requestCount(), 1 + Checker::maxRedirects);
        EXPECT_GE (elapsed, c.minElapsedMs);
        EXPECT_LE (elapsed, c.maxElapsedMs);
        EXPECT_EQ (counter.changes.load(), 0);
        EXPECT_EQ (session.checker->failureCount(), 1);
        expectEarlierAnnouncementKept (*session.checker);
    }
}

// Reading stops at the limit: the client hangs up on a body without end long
// before the deadline would.
TEST (UpdateCheck, ReadingStopsAtTheLimit)
{
    freshConfigHome();
    LoopbackHttpServer server (http::endlessBody (R"({"latest":"9.9.9"})"));
    CheckerSession session (server, { 2000, 10000 });
    // With a 10-second deadline, ending within 3 s shows that the read limit stopped the transfer.
    ASSERT_TRUE (session.checkAndWait (3000));
    // The server counts the hang-up when its next send to the closed socket fails.
    EXPECT_TRUE (server.waitForHangUps (1, 3000));
    EXPECT_EQ (session.checker->info().latest, "");
}

TEST (UpdateCheck, NoServiceListeningEndsWithoutAnUpdate)
{
    freshConfigHome();
    seedEarlierAnnouncement();
    juce::SharedResourcePointer<Checker> checker;
    // Port 1 on the loopback address, where the test expects no service to be listening.
    checker->useService ({ "Qb2x", "1.2.2", "http://127.0.0.1:1/api/updates" });
    checker->setTimeouts (fastTimeouts());
    checker->configure();

    checker->requestCheck();
    ASSERT_TRUE (pumpUntil ([&] { return !checker->isChecking(); }, 5000));
    EXPECT_EQ (checker->failureCount(), 1);
    expectEarlierAnnouncementKept (*checker);
}

// Closing the last editor while the service is silent must not hold up the
// host: the request is cancelled and the worker joined at once, not after the
// twelve-second deadline.
TEST (UpdateCheck, DestroyingTheCheckerDuringARequestReturnsPromptly)
{
    freshConfigHome();
    LoopbackHttpServer server (http::neverAnswer());
    // Held in an optional so reset() destroys the session at a chosen moment; default Timeouts
    // apply.
    std::optional<CheckerSession> session (std::in_place, server, Checker::Timeouts{});

    session->checker->requestCheck();
    ASSERT_TRUE (server.waitForRequests (1, 5000));
    // Gives the worker time to settle into waiting for the silent server.
    juce::Thread::sleep (100);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    session.reset();
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_LT (elapsed, 3000.0);
    // Nothing was cached: a cancelled check writes no check time.
    EXPECT_EQ (storedValue ("updates.Qb2x.checkedAt"), "(absent)");
}

// The request runs on a thread that says what it is and yields to the host's.
TEST (UpdateCheck, WorkerThreadIsNamedAndRunsInTheBackground)
{
    freshConfigHome();
    LoopbackHttpServer server (http::neverAnswer());
    CheckerSession session (server, { 2000, 5000 });
    session.checker->requestCheck();
    ASSERT_TRUE (server.waitForRequests (1, 5000));

    // Linux keeps at most 15 bytes of a thread's name in comm, so the expected name is cut to
    // match.
    const juce::String expectedName = juce::String (Checker::workerName).substring (0, 15);
    bool found = false;

    // Each directory under /proc/self/task is one thread of this process.
    for (const auto& task :
         juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        if (task.getChildFile ("comm").loadFileAsString().trim() != expectedName)
            continue;

        found = true;

        // Fields after the command name: state is field 3, nice 19, policy 41.
        const auto stat =
            task.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false, false);
        // The split is at the last ")" because the command name may itself contain spaces or
        // parentheses. Counting from state as field 3, index 16 is field 19 (nice) and index 38 is
        // field 41 (policy).
        const auto fields = juce::StringArray::fromTokens (stat.trim(), " ", "");
        ASSERT_GT (fields.size(), 38);
        EXPECT_GE (fields[16].getIntValue(), 10) << "nice";
        EXPECT_EQ (fields[38].getIntValue(), SCHED_BATCH) << "policy";
    }

    EXPECT_TRUE (found) << "no thread named " << expectedName;
}

TEST (UpdateCheck, AnExceptionInsideTheRequestCountsAsAFailure)
{
    freshConfigHome();
    juce::SharedResourcePointer<Checker> checker;
    checker->configure();
    // The fetch function throws on the worker; the checker must catch it there and record an
    // ordinary failure with a scheduled retry.
    checker->setFetchFunction ([] (const juce::URL&, bool&) -> juce::String
                               { throw std::runtime_error ("boom"); });

    checker->requestCheck();
    ASSERT_TRUE (pumpUntil ([&] { return !checker->isChecking(); }, 5000));
    EXPECT_EQ (checker->failureCount(), 1);
    EXPECT_GT (checker->nextRetryTime(), 0);
}
