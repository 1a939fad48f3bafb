#pragma once
// The threads of the running process as diagnostics see them: which threads there
// are, whether a debugger is attached, and running a short routine on other threads
// so that each can record its own stack.
//
// listThreadIds and isDebuggerAttached are stateless and safe from any thread.
// visitThreads and visitSuspendedStacks may be called from any thread; calls of each
// are serialised with each other.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quendo::Platform {

// The system numbers of the live threads of the process (the calling thread among
// them), in the system's order. Empty when the system cannot tell.
std::vector<std::uint32_t> listThreadIds();

// True when a debugger (any tracing process) is attached to the process.
bool isDebuggerAttached();

// A routine run on an interrupted thread: index is the thread's position in the list
// given to visitThreads. It runs in a signal handler of that thread while the
// thread's own code is suspended, so it must be async-signal-safe: no allocation, no
// locks, no exceptions.
using TThreadVisit = void (*)(void* context, std::size_t index) noexcept;

// Interrupts every listed thread and runs visit(context, i) on thread threadIds[i].
// Answers, per thread, whether visit ran to its end. A thread that has ended, blocks
// the interrupting signal, or does not answer within timeout (all threads together)
// is answered false, and visit never runs for it after the call has returned.
// The interrupting signal is SIGRTMIN + 5; when another handler already owns it,
// nothing is interrupted and every thread is answered false. A system call that the
// interrupt lands in is restarted where the system allows it (SA_RESTART); calls
// that are never restarted (poll, epoll_wait, sleeps) may return EINTR.
std::vector<bool> visitThreads(const std::vector<std::uint32_t>& threadIds, TThreadVisit visit,
                               void* context, std::chrono::milliseconds timeout);

// A routine run on the calling thread while thread threadIds[index] is suspended,
// with the bounds [stackPointer, stackEnd) of the stack that thread uses. The
// suspended thread may hold any lock (the heap's among them), so visit must not
// allocate, take locks or raise; it may read the given stack.
using TSuspendedStackVisit = void (*)(void* context, std::size_t index, std::uintptr_t stackPointer,
                                      std::uintptr_t stackEnd) noexcept;

// For systems that cannot run code on an interrupted thread (Windows): suspends each
// listed thread in turn, runs visit(context, i, ...) for thread threadIds[i] and
// resumes it. Answers, per thread, whether visit ran. The calling thread, a thread
// that has ended or cannot be suspended is answered false. Where visitThreads
// interrupts threads (POSIX), nothing is suspended and every thread is answered
// false.
std::vector<bool> visitSuspendedStacks(const std::vector<std::uint32_t>& threadIds,
                                       TSuspendedStackVisit visit, void* context);

}  // namespace Quendo::Platform
