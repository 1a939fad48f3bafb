#include "platform/ThreadPriority.h"

#include "platform/windows/Win32.h"

namespace Quendo::Platform {

bool setCurrentThreadLowestPriority(std::uint32_t& error) noexcept {
    // THREAD_PRIORITY_LOWEST still runs on a busy processor; THREAD_PRIORITY_IDLE
    // would starve the thread.
    if (::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_LOWEST) != 0) return true;
    error = ::GetLastError();
    return false;
}

}  // namespace Quendo::Platform
