#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace platform {

bool RaiseThreadPriority(ThreadPriority priority) {
    // Linux keeps a nice value for each thread. Real-time classes are left to the host's audio thread.
    constexpr int kAboveNormalNice = -1;
    constexpr int kHighestNice = -2;
    const int nice = priority == ThreadPriority::Highest ? kHighestNice : kAboveNormalNice;
    const auto thread = static_cast<id_t>(gettid());
    return getpriority(PRIO_PROCESS, thread) <= nice || setpriority(PRIO_PROCESS, thread, nice) == 0;
}

}  // namespace platform
