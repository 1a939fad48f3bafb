/*
 * Compares for equality, so a thread at THREAD_PRIORITY_IDLE, lower still, gives false.
 */
#include "platform/windows/Win32.h"
#include "tests/support/ThreadPriority.h"

namespace Quendo::Testing {

bool currentThreadHasLowestPriority() {
    return ::GetThreadPriority(::GetCurrentThread()) == THREAD_PRIORITY_LOWEST;
}

}  // namespace Quendo::Testing
