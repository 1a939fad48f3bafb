#pragma once
// The plain mutex every lock-guarded field names, and its scoped guard.
//
// TMutex wraps std::mutex so that clang's -Wthread-safety analysis knows it as a
// capability (libstdc++'s std::mutex is not one): fields say QUENDO_GUARDED_BY(the
// mutex), functions that expect it held say QUENDO_REQUIRES(the mutex), and every
// hold goes through TMutexGuard, which the analysis follows from construction to
// destruction, through an early unlock() and through the waits on a condition
// variable. Waits take std::condition_variable; a predicate that reads guarded
// fields is a lambda annotated QUENDO_REQUIRES(the mutex), so that the analysis
// checks its body too.
//
// Thread safety: as std::mutex. Not reentrant.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "framework/threading/ThreadAnnotations.h"

namespace Quendo::System::Lang::Synchronization {

class QUENDO_CAPABILITY("mutex") TMutex final {
public:
    TMutex() = default;
    TMutex(const TMutex&) = delete;
    TMutex& operator=(const TMutex&) = delete;

    // The bodies use std::mutex, which the analysis does not know.
    void lock() QUENDO_ACQUIRE() QUENDO_NO_THREAD_SAFETY_ANALYSIS { FMutex.lock(); }
    void unlock() QUENDO_RELEASE() QUENDO_NO_THREAD_SAFETY_ANALYSIS { FMutex.unlock(); }
    bool try_lock() QUENDO_TRY_ACQUIRE(true) QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        return FMutex.try_lock();
    }

private:
    friend class TMutexGuard;
    std::mutex FMutex;
};

// Holds the mutex from construction until destruction or unlock().
class QUENDO_SCOPED_CAPABILITY TMutexGuard final {
public:
    explicit TMutexGuard(TMutex& mutex) QUENDO_ACQUIRE(mutex) QUENDO_NO_THREAD_SAFETY_ANALYSIS
        : FMutex(mutex) {
        FMutex.lock();
    }
    ~TMutexGuard() QUENDO_RELEASE() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        if (FHeld) FMutex.unlock();
    }
    TMutexGuard(const TMutexGuard&) = delete;
    TMutexGuard& operator=(const TMutexGuard&) = delete;

    // Lets go before the end of the scope (e.g. to notify without the lock).
    void unlock() QUENDO_RELEASE() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FMutex.unlock();
        FHeld = false;
    }

    // Releases the mutex while waiting for a notification (or a spurious wake-up)
    // and holds it again on return.
    void wait(std::condition_variable& condition) QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        std::unique_lock native(FMutex.FMutex, std::adopt_lock);
        condition.wait(native);
        native.release();
    }
    // Waits until ready() answers true; ready runs with the mutex held.
    template <typename TPredicate>
    void wait(std::condition_variable& condition,
              TPredicate ready) QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        while (!ready()) wait(condition);
    }
    // As wait(condition, ready), giving up after timeout; answers ready()'s last answer.
    template <typename TRep, typename TPeriod, typename TPredicate>
    bool waitFor(std::condition_variable& condition,
                 const std::chrono::duration<TRep, TPeriod>& timeout,
                 TPredicate ready) QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        std::unique_lock native(FMutex.FMutex, std::adopt_lock);
        const bool result = condition.wait_for(native, timeout, ready);
        native.release();
        return result;
    }

private:
    TMutex& FMutex;
    bool FHeld = true;
};

}  // namespace Quendo::System::Lang::Synchronization
