#include "updates/WorkerThread.h"

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#elif JUCE_MAC
#include <pthread.h>
#include <pthread/qos.h>
#endif

namespace halvex::updates
{
namespace
{
[[maybe_unused]] constexpr int backgroundNice = 10;
} // namespace

int maxThreadNameBytes()
{
#if JUCE_LINUX || JUCE_BSD
    return 15;
#else
    return 0;
#endif
}

void nameAndLowerCurrentThread (const juce::String& name)
{
#if JUCE_LINUX || JUCE_BSD
    // The kernel refuses longer names outright, so cut rather than lose it.
    char shortName[16] = {};
    juce::CharPointer_UTF8 (shortName).writeWithDestByteLimit (name.toUTF8(), sizeof (shortName));
    pthread_setname_np (pthread_self(), shortName);

    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam (pthread_self(), SCHED_BATCH, &param);

#if JUCE_LINUX
    // On Linux the nice value belongs to each thread; raising it needs no privilege.
    const auto tid = (id_t)::syscall (SYS_gettid);
    errno = 0;
    const auto nice = ::getpriority (PRIO_PROCESS, tid);

    if (errno == 0 && nice < backgroundNice)
        ::setpriority (PRIO_PROCESS, tid, backgroundNice);
#endif
#elif JUCE_MAC
    pthread_setname_np (name.toRawUTF8());
    pthread_set_qos_class_self_np (QOS_CLASS_UTILITY, 0);
#else
    juce::Thread::setCurrentThreadName (name);
#endif
}
} // namespace halvex::updates
