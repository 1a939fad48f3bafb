#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ErrorCodes.h"

namespace Quendo::Platform {

bool setCurrentThreadLowestPriority(std::uint32_t& error) noexcept {
    // On Linux setpriority with a thread id sets that thread's nice value alone.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19) == 0) return true;
    error = windowsErrorFromErrno(errno);
    return false;
}

}  // namespace Quendo::Platform
