#pragma once

#include "LoopbackHttpServer.h"
#include "tests/support/MessageLoop.h"
#include "updates/Checker.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <utility>

/*  The update suite runs with HOME and XDG_CONFIG_HOME in a temporary folder,
    so no test reads or writes the real user's settings, and without the
    opt-out variable. Each test gets a configuration home of its own.
*/
namespace updatetest
{
/** A fresh configuration home for the rest of the test; returns the folder. */
juce::File freshConfigHome();

/** The settings file inside the current configuration home. */
juce::File settingsFile();

/** A value of the settings file as a fresh reader sees it on disk; "(absent)"
    when it is not there.
*/
juce::String storedValue (const juce::String& key);

/** Writes values into the settings file as an earlier run would have left them.
    Call only while no checker or other settings holder is alive.
*/
void storeValues (std::initializer_list<std::pair<juce::String, juce::String>> values);

/** A fresh configuration home where version 1.3.0 was announced and nothing
    has been asked since, with the opt-out variable and the "checkForUpdates"
    setting as given (nullptr: unset, absent). The test unsets the variable
    when it is done.
*/
void prepareOptOut (const char* environment, const char* setting);

using testsupport::pump;
using testsupport::pumpUntil;

/** Counts the change messages a checker sends. */
struct ChangeCounter : juce::ChangeListener
{
    std::atomic<int> changes{ 0 };
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
};

/** A millisecond clock that moves only when the test moves it. */
struct ManualClock
{
    std::atomic<juce::int64> now{ 1000000 };

    halvex::updates::Checker::ClockFunction fn()
    {
        return [this] { return now.load(); };
    }
};

/** Short deadlines so the suite stays fast. */
inline halvex::updates::Checker::Timeouts fastTimeouts()
{
    return { 2000, 1500 };
}

/** The shared checker, configured like an update notice does, but pointed at
    the test's server.
*/
struct CheckerSession
{
    explicit CheckerSession (const testsupport::LoopbackHttpServer& server,
                             halvex::updates::Checker::Timeouts timeouts = fastTimeouts());

    /** Starts a check and runs the message loop until it has ended and its
        change message (if any) was delivered. False when it did not end in time.
    */
    bool checkAndWait (int timeoutMs = 5000);

    juce::SharedResourcePointer<halvex::updates::Checker> checker;
};

/** The time of day in milliseconds since 1970, as the checker sees it. */
inline juce::int64 epochNow()
{
    return juce::Time::currentTimeMillis();
}

static constexpr juce::int64 hourMs = 3600000;
} // namespace updatetest
