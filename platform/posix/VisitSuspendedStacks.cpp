// POSIX interrupts threads with visitThreads (a signal runs the visit on the thread
// itself), so no thread is suspended from outside.

#include "platform/ThreadInspection.h"

namespace Quendo::Platform {

std::vector<bool> visitSuspendedStacks(const std::vector<std::uint32_t>& threadIds,
                                       TSuspendedStackVisit /*visit*/, void* /*context*/) {
    return std::vector<bool>(threadIds.size(), false);
}

}  // namespace Quendo::Platform
