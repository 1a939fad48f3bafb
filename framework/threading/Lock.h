#pragma once
// The framework's slim reader/writer lock: the interface, the plain lock over the
// system's reader/writer mutex (platform/SharedMutex.h), and the exception class of
// the lock family.
//
// Thread safety: every operation may be called from any thread. Writers exclude
// readers and each other; readers share. The lock keeps no bookkeeping of its own:
// it does not know which thread holds it, and it is NOT reentrant. A thread that
// asks again for a hold it already has (exclusive after exclusive, exclusive after
// shared, shared after exclusive) never gets it: the trying forms answer false; the
// waiting forms wait for themselves, except where glibc detects the deadlock
// (exclusive or shared after exclusive), in which case the POSIX mutex raises
// std::system_error (resource_deadlock_would_occur). Either way it is a programming
// error. Releasing a hold the thread does not have is undefined. The reentrant
// variant (per-thread hold counts) builds on this lock.

#include "framework/lang/Exceptions.h"
#include "framework/threading/ThreadAnnotations.h"
#include "platform/SharedMutex.h"

namespace Quendo::System::Lang::Synchronization::SRWLock::Lock {

// Raised by the reentrant lock (wrong release, upgrade attempt, thread context
// unobtainable).
QUENDO_DECLARE_EXCEPTION(ESRWLockException, Quendo::System::Exception);

// A reader/writer lock, held through std::shared_ptr where it is shared.
class QUENDO_CAPABILITY("mutex") ISRWLock {
public:
    virtual ~ISRWLock() = default;
    // True when the exclusive hold was obtained without waiting.
    virtual bool tryAcquireExclusive() QUENDO_TRY_ACQUIRE(true) = 0;
    // True when a shared hold was obtained without waiting.
    virtual bool tryAcquireShared() QUENDO_TRY_ACQUIRE_SHARED(true) = 0;
    // Waits until held exclusively.
    virtual void acquireExclusive() QUENDO_ACQUIRE() = 0;
    // Waits until held shared.
    virtual void acquireShared() QUENDO_ACQUIRE_SHARED() = 0;
    virtual void releaseExclusive() QUENDO_RELEASE() = 0;
    virtual void releaseShared() QUENDO_RELEASE_SHARED() = 0;
};

// The plain lock: each operation maps one-to-one onto the system's mutex. Never
// allocates; no clean-up at destruction (it must not be held then). Not copyable.
class QUENDO_CAPABILITY("mutex") TSRWLock final : public ISRWLock {
public:
    TSRWLock() = default;
    TSRWLock(const TSRWLock&) = delete;
    TSRWLock& operator=(const TSRWLock&) = delete;

    bool tryAcquireExclusive() override QUENDO_TRY_ACQUIRE(true) QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        return FSRWLock.try_lock();
    }
    bool tryAcquireShared() override
        QUENDO_TRY_ACQUIRE_SHARED(true) QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        return FSRWLock.try_lock_shared();
    }
    void acquireExclusive() override QUENDO_ACQUIRE() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FSRWLock.lock();
    }
    void acquireShared() override QUENDO_ACQUIRE_SHARED() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FSRWLock.lock_shared();
    }
    void releaseExclusive() override QUENDO_RELEASE() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FSRWLock.unlock();
    }
    void releaseShared() override QUENDO_RELEASE_SHARED() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FSRWLock.unlock_shared();
    }

private:
    Platform::TSharedMutex FSRWLock;
};

}  // namespace Quendo::System::Lang::Synchronization::SRWLock::Lock
