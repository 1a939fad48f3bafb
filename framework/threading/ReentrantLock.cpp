/*
 * Keeps per-thread hold counts in front of one plain reader/writer lock. The acquire operations
 * hand a callable over that lock to one of two helpers, which look up the calling thread's counts
 * and run it only when no existing hold covers the request. The releases check the counts first,
 * lower one, and let go of the plain lock once both are zero. A thread with both counts above zero
 * has a single underlying hold, the exclusive one.
 */
#include "framework/threading/ReentrantLock.h"

#include <exception>
#include <utility>

#include "framework/threading/BaseObjectTLS.h"
#include "framework/threading/ObjectMultiplexedTLS.h"

namespace Quendo::System::Lang::Synchronization::SRWLock::ReentrantLock {

using Lock::ESRWLockException;
using Windows::ThreadLocalStorage::BaseObjectTLS::TZeroArgThreadLocalManagedObject;
using Windows::ThreadLocalStorage::ObjectMultiplexedTLS::TMultiplexedThreadLocalObject;
using Windows::ThreadLocalStorage::TLS::EThreadLocalStorageException;
using Windows::ThreadLocalStorage::TLS::IThreadLocal;

TReentrantSRWLock::TReentrantSRWLock()
    : FTLSContext(std::make_shared<TMultiplexedThreadLocalObject<TReentrantSRWThreadContext>>()) {}

TReentrantSRWLock::TReentrantSRWLock(std::shared_ptr<IThreadLocal<void*>> threadLocalStorage)
    : FTLSContext(std::make_shared<TZeroArgThreadLocalManagedObject<TReentrantSRWThreadContext>>(
          std::move(threadLocalStorage))) {}

TReentrantSRWLock::~TReentrantSRWLock() {
    try {
        FTLSContext->finalize();
    } catch (const EThreadLocalStorageException&) {
        // A destructor has nobody to report to.
    }
}

TReentrantSRWThreadContext& TReentrantSRWLock::getContext() {
    // Only thread-local storage errors are translated; other exceptions pass through unchanged.
    try {
        return *FTLSContext->getValue();
    } catch (const EThreadLocalStorageException& e) {
        throw ESRWLockException("Failed to acquire TLS lock contenx: \r\n" + e.getMessage(),
                                std::current_exception());
    }
}

bool TReentrantSRWLock::acquireExclusiveWith(const TLockFunc& acquire) {
    TReentrantSRWThreadContext& context = getContext();
    // Waiting here would block on the thread's own shared hold, so even the trying form raises
    // instead of answering false. Counts of exclusive 1 and shared 1 pass, because the underlying
    // hold is already exclusive.
    if (context.isSharedLockHeld() && !context.isExclusiveLockHeld()) {
        throw ESRWLockException("Shared locks are not upgradeable");
    }
    // The count rises only after acquire succeeds, so a false answer or an exception leaves it
    // matching the real hold.
    const bool acquired = context.isExclusiveLockHeld() || acquire();
    if (acquired) context.incrementExclusiveLockCount();
    return acquired;
}

bool TReentrantSRWLock::acquireSharedWith(const TLockFunc& acquire) {
    TReentrantSRWThreadContext& context = getContext();
    const bool acquired = context.isExclusiveLockHeld() || context.isSharedLockHeld() || acquire();
    if (acquired) context.incrementSharedLockCount();
    return acquired;
}

bool TReentrantSRWLock::tryAcquireExclusive() {
    return acquireExclusiveWith(FTryAcquireExclusiveFunc);
}

bool TReentrantSRWLock::tryAcquireShared() {
    return acquireSharedWith(FTryAcquireSharedFunc);
}

void TReentrantSRWLock::acquireExclusive() {
    // The answer can be dropped: the waiting callable returns true or throws.
    acquireExclusiveWith(FAcquireExclusiveFunc);
}

void TReentrantSRWLock::acquireShared() {
    acquireSharedWith(FAcquireSharedFunc);
}

void TReentrantSRWLock::releaseExclusive() {
    TReentrantSRWThreadContext& context = getContext();
    if (!context.isExclusiveLockHeld()) {
        throw ESRWLockException("Cannot release exclusive lock as it is not owned by this thread");
    }
    // Shared holds counted under the exclusive one have no underlying hold of
    // their own; releasing the exclusive hold under them would let them release a
    // shared hold the lock never gave.
    if (context.getExclusiveLockCount() == 1 && context.isSharedLockHeld()) {
        throw ESRWLockException(
            "Cannot release exclusive lock while shared locks taken under it are held");
    }
    // From exclusive 2 and shared 1 this leaves 1 and 1, and the lock stays held.
    context.decrementExclusiveLockCount();
    if (!context.isExclusiveLockHeld()) FSRWLock.releaseExclusive();
}

void TReentrantSRWLock::releaseShared() {
    TReentrantSRWThreadContext& context = getContext();
    if (!context.isSharedLockHeld()) {
        throw ESRWLockException("Cannot release shared lock as it is not owned by this thread");
    }
    context.decrementSharedLockCount();
    // From exclusive 1 and shared 1, shared drops to 0 but nothing is released, since the
    // underlying hold is exclusive and must end through releaseExclusive.
    if (!context.isSharedLockHeld() && !context.isExclusiveLockHeld()) FSRWLock.releaseShared();
}

}  // namespace Quendo::System::Lang::Synchronization::SRWLock::ReentrantLock
