/*
 * Each deadline runs one thread that waits on the condition variable until the steady-clock end or
 * until release() sets the shared flag. It makes the expiry call only on timeout. The destructor
 * calls release(), which joins that thread, so any expiry call has finished before the object
 * goes.
 */
#include "updates/RequestDeadline.h"

#include <chrono>
#include <system_error>

namespace halvex::updates
{
RequestDeadline::RequestDeadline (int milliseconds, std::function<void()> onExpiry)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    try
    {
        thread = std::thread (
            [this, end, expire = std::move (onExpiry)]
            {
                bool expired = false;

                {
                    std::unique_lock<std::mutex> lock (mutex);
                    // With a predicate, wait_until returns false only when the end passed while
                    // the flag was still unset.
                    expired = !wake.wait_until (lock, end, [this] { return released; });
                }

                if (expired && expire)
                    expire();
            });
    }
    catch (const std::system_error&)
    {
    }
}

RequestDeadline::~RequestDeadline()
{
    release();
}

void RequestDeadline::release()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        released = true;
    }

    wake.notify_all();

    if (thread.joinable())
        thread.join();
}
} // namespace halvex::updates
