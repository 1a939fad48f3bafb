/*
 * Runs execute and then cleanup on one std::thread that start creates and waitFor joins, both
 * reaching FThread under FThreadMutex. Termination is only a flag: a closure that does not poll it
 * keeps waitFor, and so the destructor, blocked.
 */
#include "framework/threading/WorkerThread.h"

#include <utility>

#include "platform/ThreadPriority.h"

namespace Quendo::System::Threading::WorkerThread {

TWorkerThread::TWorkerThread(bool createSuspended, TWorkerThreadExecute execute,
                             TWorkerThreadExecute cleanup)
    : FExecute(std::move(execute)), FCleanup(std::move(cleanup)) {
    // The members are all initialised by now, so the new thread may use them at once.
    if (!createSuspended) start();
}

TWorkerThread::~TWorkerThread() {
    terminate();
    waitFor();
}

void TWorkerThread::start() {
    Lang::Synchronization::TMutexGuard lock(FThreadMutex);
    if (FThread.joinable()) return;
    FThread = std::thread([this] { run(); });
}

void TWorkerThread::waitFor() {
    std::thread thread;
    {
        Lang::Synchronization::TMutexGuard lock(FThreadMutex);
        // Moving the thread out lets the join run without the mutex and leaves FThread empty for a
        // second call.
        thread = std::move(FThread);
    }
    if (thread.joinable()) thread.join();
}

bool TWorkerThread::isCurrentThread() const noexcept {
    return FThreadId.load(std::memory_order_acquire) == std::this_thread::get_id();
}

unsigned TWorkerThread::availableProcessors() noexcept {
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : count;
}

void TWorkerThread::run() noexcept {
    // Until this store the id is the default one, which equals no running thread's id.
    FThreadId.store(std::this_thread::get_id(), std::memory_order_release);
    if (FLowestPriority.load(std::memory_order_relaxed)) {
        // A thread left at normal priority still does its work; nothing to report.
        std::uint32_t error = 0;
        Quendo::Platform::setCurrentThreadLowestPriority(error);
    }
    try {
        if (FExecute) FExecute(*this);
    } catch (...) {
        FFatalException = std::current_exception();
    }
    try {
        if (FCleanup) FCleanup(*this);
    } catch (...) {
        // An exception from execute came first and is kept; one from cleanup is then dropped.
        if (!FFatalException) FFatalException = std::current_exception();
    }
}

}  // namespace Quendo::System::Threading::WorkerThread
