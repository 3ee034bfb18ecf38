/*
 * Runs the background update check. requestCheck decides on the message thread whether a check is
 * due and starts a RequestWorker whose thread calls run, which fetches through the injected
 * function or download, parses the answer and stores it in memory and in the user settings.
 * stateLock guards configuration, the cached answer and the back-off state; streamLock guards the
 * worker pointer, its stop flag and the active stream, so a request can be cancelled from another
 * thread. configure must run first, or requestCheck finds no product code and returns.
 */
#include "updates/Checker.h"

#include "updates/Backoff.h"
#include "updates/RequestDeadline.h"
#include "updates/ServiceAnswer.h"
#include "updates/VersionCompare.h"
#include "updates/WorkerThread.h"

#include <chrono>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace halvex::updates
{
RequestWorker::~RequestWorker()
{
    // A joinable std::thread destroyed without a join terminates the program, so the worker waits
    // for its own thread here.
    if (thread.joinable())
        thread.join();
}

juce::int64 parseDecimal (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;

    bool negative = false;

    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');

    // Accumulated as a negative number, whose range reaches one further.
    constexpr auto lowest = std::numeric_limits<juce::int64>::min();
    juce::int64 value = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = (juce::int64) (*p - '0');

        // Stops before value * 10 - digit would fall below the minimum; the division truncates
        // toward zero, which rounds this negative quotient up, so the test is exact. Overflow
        // saturates at the minimum and later digits are ignored.
        if (value < (lowest + digit) / 10)
        {
            value = lowest;
            break;
        }

        value = value * 10 - digit;
    }

    if (negative)
        return value;

    // Negating the minimum would overflow, so "9223372036854775808" and any larger positive text
    // give the maximum; text with no digits gives 0.
    return value == lowest ? std::numeric_limits<juce::int64>::max() : -value;
}

Checker::Checker() = default;

Checker::~Checker()
{
    // Cancel first, so that the join below waits only for the worker to
    // notice, record its failure and clear its flag.
    cancelActiveRequest();

    if (worker != nullptr && worker->thread.joinable())
        worker->thread.join();
}

void Checker::useService (const Service& newService)
{
    const juce::ScopedLock sl (stateLock);
    service = newService;
}

void Checker::setFetchFunction (FetchFunction newFetch)
{
    const juce::ScopedLock sl (stateLock);
    fetch = std::move (newFetch);
}

void Checker::setClockFunction (ClockFunction newClock)
{
    const juce::ScopedLock sl (stateLock);
    clock = std::move (newClock);
}

void Checker::setTimeouts (Timeouts newTimeouts)
{
    const juce::ScopedLock sl (stateLock);
    timeouts = newTimeouts;
}

juce::int64 Checker::monotonicNow() const
{
    // Copied under the lock and called outside it, so a clock function never runs while stateLock
    // is held.
    ClockFunction clockCopy;

    {
        const juce::ScopedLock sl (stateLock);
        clockCopy = clock;
    }

    if (clockCopy)
        return clockCopy();

    using namespace std::chrono;
    // The steady clock never goes back, unlike the wall clock used for the daily interval, so a
    // changed system time cannot shorten a back-off.
    return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}

juce::String Checker::key (const char* name) const
{
    const juce::ScopedLock sl (stateLock);
    return keyPrefix + productCode + "." + name;
}

void Checker::configure()
{
    {
        const juce::ScopedLock sl (stateLock);
        // A service given through useService takes effect only here.
        productCode = service.productCode;
        currentVersion = service.currentVersion;
        endpoint = service.endpoint;
    }

    juce::String latest, page, link, checked ("0");

    // Values are read outside stateLock because key() takes that lock itself; without user
    // settings the cache stays empty and checked stays "0".
    if (auto* user = settings.user())
    {
        latest = user->getValue (key ("latest"), {});
        page = user->getValue (key ("page"), {});
        link = user->getValue (key ("download"), {});
        checked = user->getValue (key ("checkedAt"), "0");
    }

    const juce::ScopedLock sl (stateLock);
    cached = { productCode, currentVersion, latest, page, link };
    // Unparsable text gives 0, which counts as never checked.
    checkedAt = parseDecimal (checked);
}

bool Checker::checksEnabled() const
{
    // Set at all, even to the empty text, means "no checks".
    if (std::getenv (optOutVariable) != nullptr)
        return false;

    return settings.getBool (norra6::ui::Settings::checkForUpdatesKey, true);
}

void Checker::requestCheck()
{
    if (!checksEnabled() || inFlight.load())
        return;

    // Both clocks are read before taking the lock, since monotonicNow locks stateLock itself.
    const auto monotonic = monotonicNow();
    const auto wallClock = juce::Time::currentTimeMillis();

    {
        const juce::ScopedLock sl (stateLock);

        if (productCode.isEmpty() || currentVersion.isEmpty())
            return;

        // A negative age means the clock was set back: wait until it catches up.
        if (checkedAt > 0 && wallClock - checkedAt < checkIntervalMs)
            return;

        // nextRetry is monotonic time set by noteResult after a failure.
        if (nextRetry > 0 && monotonic < nextRetry)
            return;
    }

    // The previous worker has cleared its flag, so this join is at most brief.
    if (worker != nullptr && worker->thread.joinable())
        worker->thread.join();

    auto fresh = std::make_unique<RequestWorker>();
    fresh->name = workerName;

    {
        const juce::ScopedLock sl (streamLock);
        // Swapped under streamLock because cancelActiveRequest and stopRequested read worker under
        // that lock from other threads.
        std::swap (worker, fresh);
    }

    // Destroys the previous worker, whose thread was already joined above.
    fresh.reset();

    // Set before the thread starts, so a second requestCheck returns at once.
    inFlight = true;
    worker->started = true;

    try
    {
        // The thread captures this, which is why the destructor joins it.
        worker->thread = std::thread ([this, name = worker->name] { workerMain (name); });
    }
    catch (const std::system_error&)
    {
        // std::thread could not start a thread; counted as a failure so the back-off still
        // applies.
        worker->started = false;
        inFlight = false;
        noteResult (false);
    }
}

void Checker::workerMain (const juce::String& name)
{
    nameAndLowerCurrentThread (name);

    bool success = false;

    try
    {
        // No exception may leave the thread function, or the program terminates.
        success = run();
    }
    catch (...)
    {
        success = false;
    }

    noteResult (success);
    // Cleared only after noteResult, so a new requestCheck cannot start before the new retry time
    // is recorded.
    inFlight = false;
}

juce::URL Checker::requestUrl() const
{
    const juce::ScopedLock sl (stateLock);
    return juce::URL (endpoint)
        .withParameter ("product", productCode)
        .withParameter ("platform", platformToken())
        .withParameter ("version", currentVersion);
}

bool Checker::run()
{
    juce::String product, current;
    FetchFunction fetchCopy;

    {
        const juce::ScopedLock sl (stateLock);
        product = productCode;
        current = currentVersion;
        fetchCopy = fetch;
    }

    const auto url = requestUrl();
    bool ok = false;
    // The injected fetch function, when set, replaces the network request entirely.
    const auto body = fetchCopy ? fetchCopy (url, ok) : download (url, ok);

    // A cancelled request is discarded even if a body arrived.
    if (stopRequested() || !ok)
        return false;

    const auto answer = readServiceAnswer (body, platformToken());

    if (!answer.has_value())
        return false;

    const auto now = juce::Time::currentTimeMillis();

    {
        const juce::ScopedLock sl (stateLock);
        // Stored with the product and version copied at the start, so the answer is labelled with
        // the configuration it was asked for.
        cached = { product, current, answer->latest, answer->page, answer->download };
        checkedAt = now;
    }

    if (auto* user = settings.user())
    {
        const std::pair<const char*, juce::String> values[] = { { "latest", answer->latest },
                                                                { "page", answer->page },
                                                                { "download", answer->download },
                                                                { "checkedAt", juce::String (now) } };

        for (const auto& [name, value] : values)
        {
            user->setValue (key (name), value);
            user->saveIfNeeded();
        }
    }

    // Listeners receive this asynchronously on the message thread.
    sendChangeMessage();
    return true;
}

juce::String Checker::download (const juce::URL& url, bool& ok)
{
    Timeouts limits;

    {
        const juce::ScopedLock sl (stateLock);
        limits = timeouts;
    }

    auto stream = std::make_unique<juce::WebInputStream> (url, false);
    stream->withExtraHeaders ("Accept: application/json")
        .withConnectionTimeout (limits.connectMs)
        .withNumRedirectsToFollow (maxRedirects);

    {
        const juce::ScopedLock sl (streamLock);
        // Published so cancelActiveRequest can cancel the stream while connect or read is
        // blocking.
        activeStream = stream.get();
    }

    juce::MemoryBlock received;
    RequestDeadline deadline (limits.deadlineMs, [this] { cancelActiveRequest(); });

    // Without its deadline a request could hang; better no request at all.
    if (deadline.isArmed() && !stopRequested())
    {
        ExitListener listener (*this);

        // Any status other than 200, redirects beyond maxRedirects included, leaves received
        // empty.
        if (stream->connect (&listener) && stream->getStatusCode() == 200)
        {
            char chunk[readChunkBytes];

            // Reading stops once more than maxBodyBytes have arrived: a 16383-byte body passes,
            // one of 16384 bytes ends the loop and is refused below.
            while (!stopRequested() && received.getSize() <= (size_t) maxBodyBytes)
            {
                const auto n = stream->read (chunk, readChunkBytes);

                // Zero or fewer bytes means the body ended or the stream failed.
                if (n < 1)
                    break;

                received.append (chunk, (size_t) n);
            }
        }
    }

    deadline.release();

    bool stopped = false;

    {
        const juce::ScopedLock sl (streamLock);
        activeStream = nullptr;
        // The stop flag is read under streamLock, where cancelActiveRequest writes it.
        stopped = worker != nullptr && worker->stop;
    }

    // No other thread reaches the stream any more. A transfer that broke off
    // (a connection closed mid-body) or ran past the limit is not an answer,
    // even when the part that arrived happens to parse.
    const auto complete = !stream->isError() && received.getSize() <= (size_t) maxBodyBytes;
    stream.reset();

    auto body = bodyText (received.getData(), received.getSize());
    // Success needs no cancellation, a complete transfer and some text.
    ok = !stopped && complete && body.isNotEmpty();
    return body;
}

void Checker::cancelActiveRequest()
{
    const juce::ScopedLock sl (streamLock);

    // Acts once per worker: a second call finds stop already set and does nothing; with no worker
    // there is nothing to cancel.
    if (worker != nullptr && !worker->stop)
    {
        if (activeStream != nullptr)
            activeStream->cancel();

        worker->stop = true;
    }
}

bool Checker::stopRequested() const
{
    const juce::ScopedLock sl (streamLock);
    return worker != nullptr && worker->stop;
}

bool Checker::ExitListener::postDataSendProgress (juce::WebInputStream&, int, int)
{
    // Returning false makes the stream abandon the request once a stop is flagged.
    return !checker.stopRequested();
}

void Checker::noteResult (bool success)
{
    // Read before the lock is taken, as monotonicNow locks stateLock briefly itself.
    const auto now = monotonicNow();
    const juce::ScopedLock sl (stateLock);

    if (success)
    {
        failures = 0;
        nextRetry = 0;
        return;
    }

    const auto before = failures;
    // The wait uses the count before this failure: the first failure waits 60000 ms plus up to
    // 15000 ms, and failures stops at 16.
    failures = Backoff::countAfterFailure (before);
    nextRetry = now + Backoff::waitWithJitter (before);
}

Info Checker::info() const
{
    const juce::ScopedLock sl (stateLock);
    return cached;
}

juce::int64 Checker::lastCheckedAt() const
{
    const juce::ScopedLock sl (stateLock);
    return checkedAt;
}

int Checker::failureCount() const
{
    const juce::ScopedLock sl (stateLock);
    return failures;
}

juce::int64 Checker::nextRetryTime() const
{
    const juce::ScopedLock sl (stateLock);
    return nextRetry;
}

bool Checker::updateAvailable() const
{
    // The cache is a file the user can edit: only a version is announced.
    const auto current = info();
    // A plausible version is required first, because the cached text comes from a file the user
    // can edit.
    return isPlausibleVersion (current.latest.trim()) && isNewerVersion (current.latest, current.current);
}

bool Checker::dismissed() const
{
    const auto current = info();

    // With no known version there is nothing to dismiss.
    if (current.latest.isEmpty())
        return false;

    // Compared as exact text, so a newer latest version is no longer dismissed.
    if (auto* user = settings.user())
        return user->getValue (key ("dismissed"), {}) == current.latest;

    return false;
}

void Checker::dismissLatest()
{
    const auto current = info();

    if (current.latest.isEmpty())
        return;

    if (auto* user = settings.user())
    {
        user->setValue (key ("dismissed"), current.latest);
        user->saveIfNeeded();
    }
}
} // namespace halvex::updates
