// Windows runs no code on another thread while it is interrupted, so its stack is
// read from outside: the thread is suspended, its stack pointer taken from its
// context, and the committed stack region above it visited before it resumes.

#include <mutex>

#include "platform/ThreadInspection.h"
#include "platform/windows/Handles.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {

namespace {

std::mutex gSuspending;

// The end of the committed stack region that holds stackPointer, or 0.
std::uintptr_t stackEndAbove(std::uintptr_t stackPointer) {
    MEMORY_BASIC_INFORMATION region{};
    if (::VirtualQuery(reinterpret_cast<const void*>(stackPointer), &region, sizeof region) == 0 ||
        region.State != MEM_COMMIT) {
        return 0;
    }
    return reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
}

}  // namespace

std::vector<bool> visitSuspendedStacks(const std::vector<std::uint32_t>& threadIds,
                                       TSuspendedStackVisit visit, void* context) {
    std::vector<bool> visited(threadIds.size(), false);
    const std::lock_guard<std::mutex> hold(gSuspending);
    const DWORD self = ::GetCurrentThreadId();
    for (std::size_t i = 0; i < threadIds.size(); ++i) {
        if (threadIds[i] == self) continue;
        const Windows::TScopedHandle thread(
            ::OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION,
                         FALSE, threadIds[i]));
        if (!thread.isValid() || ::SuspendThread(thread.get()) == static_cast<DWORD>(-1)) continue;
        // GetThreadContext waits until the suspension has taken effect.
        CONTEXT registers{};
        registers.ContextFlags = CONTEXT_CONTROL;
        if (::GetThreadContext(thread.get(), &registers) != 0) {
            const auto stackPointer = static_cast<std::uintptr_t>(registers.Rsp);
            const std::uintptr_t stackEnd = stackEndAbove(stackPointer);
            if (stackEnd > stackPointer) {
                visit(context, i, stackPointer, stackEnd);
                visited[i] = true;
            }
        }
        ::ResumeThread(thread.get());
    }
    return visited;
}

}  // namespace Quendo::Platform
