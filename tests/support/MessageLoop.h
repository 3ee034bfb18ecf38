#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// The framework's own step of its message loop (defined in juce_events). The
// public loop runners exist only in builds that permit modal loops, which the
// plug-in's core does not (a plug-in never runs a loop of its own); tests drive
// the queue through this function, exactly as the framework's loop does.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace testsupport
{
/** Dispatches every message already waiting (timers, async callbacks). */
inline void dispatchPending()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** Runs the message loop for about the given time; what is already waiting is
    dispatched even when the process was held up for longer than that.
*/
inline void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    do
    {
        dispatchPending();
        juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounterHiRes() < end);

    dispatchPending();
}

/** Runs the message loop until condition holds; false when the timeout passed first. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}
} // namespace testsupport
