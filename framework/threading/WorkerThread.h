#pragma once
// A thread that runs a closure, optionally followed by a clean-up closure.
//
// Ownership: the creator owns the TWorkerThread. The thread is always joined: the
// destructor requests termination and waits for the thread to end; there is no
// detached mode. The closures receive the thread, so that a loop can ask
// isTerminated.
//
// Errors: start raises std::system_error when the system cannot create the thread
// (the object then stays unstarted). An exception that escapes the closures ends
// the thread and is kept for getFatalException; it never reaches std::terminate.
//
// Thread safety: terminate and isTerminated may be called from any thread at any
// time. start, waitFor and the destructor belong to the owner; start is called at
// most once. setLowestPriority is called before start.

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "framework/threading/Mutex.h"

namespace Quendo::System::Threading::WorkerThread {

class TWorkerThread;

// What the thread runs; receives the thread itself.
using TWorkerThreadExecute = std::function<void(TWorkerThread& thread)>;

class TWorkerThread final {
public:
    // createSuspended: when false the thread starts at once, else on start().
    // cleanup may be empty; it runs after execute, also when execute raised.
    TWorkerThread(bool createSuspended, TWorkerThreadExecute execute,
                  TWorkerThreadExecute cleanup = {});
    // Requests termination, then waits for the thread to end.
    ~TWorkerThread();
    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;

    // Starts a thread created suspended; a second call does nothing.
    void start();
    // Asks the closures to end; they see it through isTerminated.
    void terminate() noexcept { FTerminated.store(true, std::memory_order_release); }
    bool isTerminated() const noexcept { return FTerminated.load(std::memory_order_acquire); }
    // Runs the thread at the lowest ordinary priority (nice 19) once it starts.
    void setLowestPriority() noexcept { FLowestPriority.store(true, std::memory_order_relaxed); }
    // Waits until the thread has ended; returns at once when it never started or was
    // already waited for. Not to be called on the thread itself.
    void waitFor();
    // Whether the caller is this worker thread.
    bool isCurrentThread() const noexcept;
    // The exception that ended the closures, or null. Read after waitFor.
    std::exception_ptr getFatalException() const { return FFatalException; }

    // The number of processors, at least 1.
    static unsigned availableProcessors() noexcept;

private:
    void run() noexcept;

    TWorkerThreadExecute FExecute;
    TWorkerThreadExecute FCleanup;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FLowestPriority{false};
    // Written by the thread before it ends, read by the owner after joining.
    std::exception_ptr FFatalException;
    mutable Lang::Synchronization::TMutex FThreadMutex;
    std::thread FThread QUENDO_GUARDED_BY(FThreadMutex);
    std::atomic<std::thread::id> FThreadId{};
};

}  // namespace Quendo::System::Threading::WorkerThread
