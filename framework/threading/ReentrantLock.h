#pragma once
// The reader/writer lock made reentrant: each thread counts its own exclusive and
// shared holds (TReentrantSRWThreadContext, kept in a thread-local object), and only
// a thread's first acquisition and last release touch the underlying TSRWLock.
//
// Rules for the calling thread:
// - Exclusive after exclusive, and shared after exclusive or shared, succeed
//   without waiting and only count. Shared holds taken while holding the lock
//   exclusively must be released before the last exclusive release.
// - Exclusive while holding only shared raises ESRWLockException "Shared locks are
//   not upgradeable"; the shared holds stay.
// - tryAcquire* answer false and change no count when the lock is held elsewhere.
// Errors (ESRWLockException, nothing changed):
// "Cannot release exclusive lock as it is not owned by this thread",
// "Cannot release shared lock as it is not owned by this thread",
// "Cannot release exclusive lock while shared locks taken under it are held" (the
// last exclusive release would leave the shared holds without an underlying hold),
// "Failed to acquire TLS lock contenx: \r\n" + the thread-local error's text when
// the thread's counts cannot be had (the thread-local error attached as cause).
//
// Thread safety: every operation may be called from any thread; the counts are
// touched only by their own thread. A thread's counts are freed when the thread
// ends (a thread that ends holding the lock leaves it held) and when the lock is
// destroyed, which must not happen while it is held or used.

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/threading/Lock.h"
#include "framework/threading/ReentrantThreadContext.h"
#include "framework/threading/TLS.h"
#include "framework/threading/ThreadAnnotations.h"

namespace Quendo::System::Lang::Synchronization::SRWLock::ReentrantLock {

using ReentrantThreadContext::TReentrantSRWThreadContext;

// Its own operations carry no thread-safety annotations: clang's analysis cannot
// model nested holds. Used through ISRWLock it is checked like the plain lock.
class TReentrantSRWLock final : public Lock::ISRWLock {
public:
    // Keeps the counts in a multiplexed thread-local object, so locks made in any
    // number share one thread key.
    TReentrantSRWLock();
    // Keeps the counts in managed objects over threadLocalStorage, which the lock
    // takes over. A null slot raises EArgumentNilException "dependency is not
    // assigned".
    explicit TReentrantSRWLock(
        std::shared_ptr<Windows::ThreadLocalStorage::TLS::IThreadLocal<void*>> threadLocalStorage);
    ~TReentrantSRWLock() override;
    TReentrantSRWLock(const TReentrantSRWLock&) = delete;
    TReentrantSRWLock& operator=(const TReentrantSRWLock&) = delete;

    bool tryAcquireExclusive() override QUENDO_NO_THREAD_SAFETY_ANALYSIS;
    bool tryAcquireShared() override QUENDO_NO_THREAD_SAFETY_ANALYSIS;
    void acquireExclusive() override QUENDO_NO_THREAD_SAFETY_ANALYSIS;
    void acquireShared() override QUENDO_NO_THREAD_SAFETY_ANALYSIS;
    void releaseExclusive() override QUENDO_NO_THREAD_SAFETY_ANALYSIS;
    void releaseShared() override QUENDO_NO_THREAD_SAFETY_ANALYSIS;

private:
    using TLockFunc = std::function<bool()>;
    using TThreadContexts =
        Windows::ThreadLocalStorage::TLS::IThreadLocal<TReentrantSRWThreadContext*>;

    TReentrantSRWThreadContext& getContext();
    bool acquireExclusiveWith(const TLockFunc& acquire);
    bool acquireSharedWith(const TLockFunc& acquire);

    Lock::TSRWLock FSRWLock;
    const std::shared_ptr<TThreadContexts> FTLSContext;
    // Over FSRWLock: the waiting ones answer true, the trying ones whether they got it.
    // The holds they take are released by the release operations.
    const TLockFunc FAcquireExclusiveFunc = [this]() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FSRWLock.acquireExclusive();
        return true;
    };
    const TLockFunc FTryAcquireExclusiveFunc = [this] { return FSRWLock.tryAcquireExclusive(); };
    const TLockFunc FAcquireSharedFunc = [this]() QUENDO_NO_THREAD_SAFETY_ANALYSIS {
        FSRWLock.acquireShared();
        return true;
    };
    const TLockFunc FTryAcquireSharedFunc = [this] { return FSRWLock.tryAcquireShared(); };
};

}  // namespace Quendo::System::Lang::Synchronization::SRWLock::ReentrantLock
