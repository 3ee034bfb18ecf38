#pragma once

#include "norra6/ui/Settings.h"
#include "updates/UpdateService.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace halvex::updates
{
/** What the checker knows about the newest release. */
struct Info
{
    juce::String product;  ///< product code the answer belongs to
    juce::String current;  ///< installed version
    juce::String latest;   ///< newest version named by the service ("" = none known)
    juce::String page;     ///< web page of the release ("" = none)
    juce::String download; ///< download link for this platform ("" = none)
};

/** The thread of one request. Destroying it joins the thread. */
struct RequestWorker
{
    juce::String name;
    bool stop = false; ///< guarded by the checker's stream lock
    bool started = false;
    std::thread thread;

    ~RequestWorker();
};

/** Asks the maker's update service, at most once a day and one request at a
    time, whether a newer version exists, and remembers the answer in the UI
    settings file so that it survives restarts of the host.

    One instance serves the whole process: reach it through
    juce::SharedResourcePointer<Checker>. Everything but the request itself runs
    on the message thread; the request runs on a worker thread of its own,
    guarded by a deadline that cancels it. Listeners hear of each successful
    check through a change message on the message thread. Failures are retried
    later with a growing, randomised delay and never shown.

    The state lock and the stream lock are never held together, and neither is
    held while the request waits for the network.
*/
class Checker : public juce::ChangeBroadcaster
{
public:
    /** Replaces the network request: given the request URL, sets the flag to
        true on success and returns the body.
    */
    using FetchFunction = std::function<juce::String (const juce::URL&, bool&)>;

    /** Monotonic milliseconds; replaces the steady clock for the back-off. */
    using ClockFunction = std::function<juce::int64()>;

    struct Timeouts
    {
        int connectMs = 5000;   ///< connection set-up, and the slowest trickle accepted
        int deadlineMs = 12000; ///< the whole request, then it is cancelled
    };

    static constexpr const char* workerName = "Halvex update check";
    static constexpr juce::int64 checkIntervalMs = 86400000;
    static constexpr int maxRedirects = 2;
    static constexpr int readChunkBytes = 1024;
    /** Reading stops once more than this has arrived; so long a body is refused. */
    static constexpr int maxBodyBytes = 16383;

    /** Environment variable that turns checks off whatever its value. */
    static constexpr const char* optOutVariable = "HALVEX_NO_UPDATE_CHECK";

    Checker();

    /** Cancels a request in progress and waits until its worker has finished. */
    ~Checker() override;

    /** Sets the product code, version and endpoint, and reloads the cached
        answer and the time of the last successful check from the settings.
        Each update notice calls it when it is created.
    */
    void configure();

    /** Message thread: starts a check in the background when checks are on,
        none is running, a day has passed since the last successful one and no
        back-off is pending. Never waits for the network.
    */
    void requestCheck();

    /** Worker thread: performs one request; true when a version was obtained
        and stored.
    */
    bool run();

    /** Records the outcome of a check and sets the next retry time. */
    void noteResult (bool success);

    /** The cached latest version is a plausible version text and newer than
        the installed one.
    */
    bool updateAvailable() const;

    /** The user dismissed the cached latest version ("Later"). */
    bool dismissed() const;

    /** Remembers that the user dismissed the cached latest version. */
    void dismissLatest();

    /** The settings key for one of the checker's own values. */
    juce::String key (const char* name) const;

    Info info() const;
    juce::int64 lastCheckedAt() const;
    int failureCount() const;

    /** Monotonic time before which no check starts (0 = none). */
    juce::int64 nextRetryTime() const;

    /** A check is running. */
    bool isChecking() const { return inFlight.load(); }

    /** Checks are allowed by the environment and the settings. */
    bool checksEnabled() const;

    /** The service that configure() applies from now on; this build's own
        until something else is given.
    */
    void useService (const Service& service);
    void setFetchFunction (FetchFunction fetch);
    void setClockFunction (ClockFunction clock);
    void setTimeouts (Timeouts timeouts);

    /** The monotonic clock in milliseconds: the clock function, else the
        steady clock.
    */
    juce::int64 monotonicNow() const;

    /** The request URL for the configured service. */
    juce::URL requestUrl() const;

    /** Stops a request when the stop flag is set. */
    class ExitListener : public juce::WebInputStream::Listener
    {
    public:
        explicit ExitListener (Checker& owner) : checker (owner) {}
        bool postDataSendProgress (juce::WebInputStream&, int, int) override;

    private:
        Checker& checker;
    };

private:
    juce::String download (const juce::URL& url, bool& ok);
    void cancelActiveRequest();
    bool stopRequested() const;
    void workerMain (const juce::String& name);

    juce::CriticalSection stateLock;
    juce::String productCode;
    juce::String currentVersion;
    juce::String endpoint;
    const juce::String keyPrefix{ "updates." };
    FetchFunction fetch;
    ClockFunction clock;
    juce::int64 nextRetry = 0;
    int failures = 0;
    Info cached;
    juce::int64 checkedAt = 0;
    Service service = Service::forThisBuild();
    Timeouts timeouts;

    norra6::ui::Settings settings;
    std::atomic<bool> inFlight{ false };
    std::unique_ptr<RequestWorker> worker;

    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Checker)
};

/** Reads a decimal integer as C's atoll does: leading blanks, an optional
    sign, then digits; anything else gives 0. Out-of-range values are clamped.
*/
juce::int64 parseDecimal (const juce::String& text);
} // namespace halvex::updates
