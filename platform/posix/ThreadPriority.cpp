#include "platform/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ErrorCodes.h"

namespace Quendo::Platform {

bool setCurrentThreadLowestPriority(std::uint32_t& error) noexcept {
    // SCHED_IDLE needs no privilege to enter and is below every nice level.
    sched_param param{};
    param.sched_priority = 0;
    const int idleResult = pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    if (idleResult == 0) return true;
    // Without SCHED_IDLE (some containers forbid policy changes) the highest nice
    // value still lowers this thread; on Linux setpriority takes a thread id.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19) == 0) return true;
    error = windowsErrorFromErrno(errno);
    return false;
}

}  // namespace Quendo::Platform
