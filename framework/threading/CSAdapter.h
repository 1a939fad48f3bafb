#pragma once
// The framework's mutex: the slim reader/writer lock in the acquire/release shape of
// a critical section, and scoped guards for it.
//
// TSRWLockCSAdapter owns one TSRWLock (a member, no allocation) and offers:
// - Acquire / Enter: exclusive hold, waiting; Release / Leave: release it;
//   TryEnter: exclusive hold without waiting;
// - acquireShared / releaseShared / tryAcquireShared: the shared counterparts;
// - lock / unlock / try_lock and lock_shared / unlock_shared / try_lock_shared, so
//   that it is a standard Lockable and SharedLockable (std::unique_lock,
//   std::shared_lock, std::scoped_lock and std::condition_variable_any accept it).
// In C++ the standard lockable shape plays the part of a common synchronisation
// base class, so the adapter is a standalone final class with non-virtual,
// inlinable operations; Enter and Leave are the same operations as Acquire and
// Release.
//
// Thread safety: every operation may be called from any thread. Not reentrant (see
// Lock.h): a thread must release before it acquires again; TryEnter on the thread
// that holds the adapter answers false. Fields guarded by an adapter are annotated
// QUENDO_GUARDED_BY(adapter); prefer the scoped guards below to paired calls.

#include <mutex>

#include "framework/threading/Lock.h"
#include "framework/threading/ThreadAnnotations.h"

namespace Quendo::System::Lang::Synchronization::SRWLock::CSAdapter {

class QUENDO_CAPABILITY("mutex") TSRWLockCSAdapter final {
public:
    TSRWLockCSAdapter() = default;
    TSRWLockCSAdapter(const TSRWLockCSAdapter&) = delete;
    TSRWLockCSAdapter& operator=(const TSRWLockCSAdapter&) = delete;

    void Acquire() QUENDO_ACQUIRE() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FSRWLock.acquireExclusive();
    }
    void Release() QUENDO_RELEASE() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FSRWLock.releaseExclusive();
    }
    void Enter() QUENDO_ACQUIRE() { Acquire(); }
    void Leave() QUENDO_RELEASE() { Release(); }
    bool TryEnter() QUENDO_TRY_ACQUIRE(true) QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        return FSRWLock.tryAcquireExclusive();
    }

    void acquireShared() QUENDO_ACQUIRE_SHARED() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FSRWLock.acquireShared();
    }
    void releaseShared() QUENDO_RELEASE_SHARED() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FSRWLock.releaseShared();
    }
    bool tryAcquireShared() QUENDO_TRY_ACQUIRE_SHARED(true) QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        return FSRWLock.tryAcquireShared();
    }

    // Standard Lockable / SharedLockable names.
    void lock() QUENDO_ACQUIRE() { Acquire(); }
    void unlock() QUENDO_RELEASE() { Release(); }
    bool try_lock() QUENDO_TRY_ACQUIRE(true) { return TryEnter(); }
    void lock_shared() QUENDO_ACQUIRE_SHARED() { acquireShared(); }
    void unlock_shared() QUENDO_RELEASE_SHARED() { releaseShared(); }
    bool try_lock_shared() QUENDO_TRY_ACQUIRE_SHARED(true) { return tryAcquireShared(); }

private:
    Lock::TSRWLock FSRWLock;
};

// Holds the adapter exclusively from construction to destruction.
class QUENDO_SCOPED_CAPABILITY TSRWLockGuard final {
public:
    explicit TSRWLockGuard(TSRWLockCSAdapter& lock) QUENDO_ACQUIRE(lock) : FLock(lock) {
        FLock.Acquire();
    }
    // Takes over a hold the caller already has (e.g. from TryEnter).
    TSRWLockGuard(TSRWLockCSAdapter& lock, std::adopt_lock_t) QUENDO_REQUIRES(lock) : FLock(lock) {}
    ~TSRWLockGuard() QUENDO_RELEASE() { FLock.Release(); }
    TSRWLockGuard(const TSRWLockGuard&) = delete;
    TSRWLockGuard& operator=(const TSRWLockGuard&) = delete;

private:
    TSRWLockCSAdapter& FLock;
};

// Holds the adapter shared from construction to destruction.
class QUENDO_SCOPED_CAPABILITY TSRWLockSharedGuard final {
public:
    explicit TSRWLockSharedGuard(TSRWLockCSAdapter& lock) QUENDO_ACQUIRE_SHARED(lock)
        : FLock(lock) {
        FLock.acquireShared();
    }
    ~TSRWLockSharedGuard() QUENDO_RELEASE() { FLock.releaseShared(); }
    TSRWLockSharedGuard(const TSRWLockSharedGuard&) = delete;
    TSRWLockSharedGuard& operator=(const TSRWLockSharedGuard&) = delete;

private:
    TSRWLockCSAdapter& FLock;
};

}  // namespace Quendo::System::Lang::Synchronization::SRWLock::CSAdapter
