/*
 * Checks which holds of a reader-writer lock can coexist, first with single probes and then under
 * load. The probes use the trying calls and release at once, so a refused hold shows up as false
 * instead of a hang, and they run on the holder's own thread or on a second one through a small
 * helper. The loaded test keeps two counters equal under the lock and looks for a moment when they
 * differ. The last test covers the lock's exception type, its message and its nested cause.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "framework/threading/Lock.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::Exception;
using Quendo::System::Lang::Synchronization::SRWLock::Lock::ESRWLockException;
using Quendo::System::Lang::Synchronization::SRWLock::Lock::ISRWLock;
using Quendo::System::Lang::Synchronization::SRWLock::Lock::TSRWLock;

// Runs f on another thread and waits for it.
template <typename F>
auto onOtherThread(F f) {
    // Value-initialised first and assigned on the other thread, so f must return a
    // default-constructible, assignable type and cannot return void. The join makes the result
    // visible here.
    decltype(f()) result{};
    std::thread([&] { result = f(); }).join();
    return result;
}

// Whether the calling thread obtains the exclusive (shared) hold without waiting; a
// hold obtained is released again.
bool canAcquireExclusive(ISRWLock& lock) {
    if (!lock.tryAcquireExclusive()) return false;
    lock.releaseExclusive();
    return true;
}
bool canAcquireShared(ISRWLock& lock) {
    if (!lock.tryAcquireShared()) return false;
    lock.releaseShared();
    return true;
}

TEST(SRWLockTest, FreeLockIsObtainedWithoutWaiting) {
    TSRWLock lock;
    EXPECT_TRUE(canAcquireExclusive(lock));
    // Succeeds only if the probe above really gave its exclusive hold back.
    EXPECT_TRUE(canAcquireShared(lock));
}

TEST(SRWLockTest, ExclusiveHoldExcludesEveryOtherHold) {
    TSRWLock lock;
    lock.acquireExclusive();
    EXPECT_FALSE(onOtherThread([&] { return canAcquireExclusive(lock); }));
    EXPECT_FALSE(onOtherThread([&] { return canAcquireShared(lock); }));
    lock.releaseExclusive();
    EXPECT_TRUE(onOtherThread([&] { return canAcquireExclusive(lock); }));
}

TEST(SRWLockTest, ReadersShareAndExcludeWriters) {
    TSRWLock lock;
    lock.acquireShared();
    EXPECT_TRUE(onOtherThread([&] { return canAcquireShared(lock); }));
    EXPECT_FALSE(onOtherThread([&] { return canAcquireExclusive(lock); }));
    lock.releaseShared();
}

TEST(SRWLockTest, IsNotReentrant) {
    TSRWLock lock;
    lock.acquireExclusive();
    EXPECT_FALSE(canAcquireExclusive(lock));  // exclusive after exclusive
    EXPECT_FALSE(canAcquireShared(lock));     // shared after exclusive
    lock.releaseExclusive();

    // A fresh shared hold, because a reader asking for the exclusive hold is a case of its own:
    // the hold is not upgraded, and the attempt is refused even though this thread is the only
    // reader.
    lock.acquireShared();
    EXPECT_FALSE(canAcquireExclusive(lock));  // exclusive after shared
    lock.releaseShared();
}

TEST(SRWLockTest, WaitingAcquisitionProceedsOnlyAfterTheRelease) {
    TSRWLock lock;
    std::atomic<bool> released{false};
    lock.acquireExclusive();
    std::thread waiter([&] {
        lock.acquireShared();
        EXPECT_TRUE(released.load());
        lock.releaseShared();
    });
    // Set while the exclusive hold is still in place, so a waiter that gets in after the release
    // must read true.
    released.store(true);
    lock.releaseExclusive();
    waiter.join();
}

TEST(SRWLockTest, WritersExcludeEachOtherAndReaders) {
    const std::shared_ptr<ISRWLock> lock = std::make_shared<TSRWLock>();
    long first = 0;   // guarded by lock
    long second = 0;  // guarded by lock; always equal to first outside a write
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 2000;
    // Each pass of the loop below starts one writer and one reader, so 2 * 4 = 8 threads meet here
    // before any of them touches the lock.
    Quendo::Testing::TLatch start(2 * THREADS);
    std::atomic<int> inconsistent{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < ROUNDS; ++i) {
                lock->acquireExclusive();
                // Between these two increments first is one ahead of second. A reader let in at
                // that moment would see the difference, which is how a broken exclusion becomes
                // visible.
                ++first;
                ++second;
                lock->releaseExclusive();
            }
        });
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < ROUNDS; ++i) {
                lock->acquireShared();
                // Atomic because several readers can be in here together; the shared hold does not
                // protect writes.
                if (first != second) inconsistent.fetch_add(1);
                lock->releaseShared();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 writers * 2000 rounds = 8000 for each counter, if no increment is lost.
    EXPECT_EQ(first, THREADS * ROUNDS);
    EXPECT_EQ(second, THREADS * ROUNDS);
    EXPECT_EQ(inconsistent.load(), 0);
}

TEST(SRWLockExceptionTest, IsAFrameworkExceptionWithItsMessageAndCause) {
    const ESRWLockException plain("Shared locks are not upgradeable");
    EXPECT_STREQ(plain.what(), "Shared locks are not upgradeable");
    EXPECT_EQ(plain.getInnerException(), nullptr);

    const auto cause = std::make_exception_ptr(Exception("inner"));
    const ESRWLockException wrapped("outer", cause);
    // Exception pointers compare equal when they refer to the same exception object, so the cause
    // must be passed on as it is, not rebuilt.
    EXPECT_EQ(wrapped.getInnerException(), cause);
    // Read through a base reference to show that a handler for the general type still gets the
    // message.
    const Exception& base = wrapped;
    EXPECT_EQ(base.getMessage(), "outer");
}

}  // namespace
