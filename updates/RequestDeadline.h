#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace halvex::updates
{
/** Calls a function on a thread of its own when a time runs out, unless it is
    released first. Guards a network request that could otherwise hang.
*/
class RequestDeadline
{
public:
    /** Starts the clock: after `milliseconds` on the steady clock `onExpiry` is
        called, unless release() came first.
    */
    RequestDeadline (int milliseconds, std::function<void()> onExpiry);

    /** Releases the deadline. */
    ~RequestDeadline();

    /** False when the deadline's thread could not be started; the deadline then
        guards nothing.
    */
    bool isArmed() const { return thread.joinable(); }

    /** Stops the clock and waits for the thread; when the time has already run
        out, that includes the end of the expiry call. Safe to call twice.
    */
    void release();

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    std::thread thread;
};
} // namespace halvex::updates
