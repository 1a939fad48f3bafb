/*
 * Probes an exclusive and shared lock by asking, from the holding thread or from a second one,
 * whether a hold can be had without waiting. The probes give back what they obtain, so they can be
 * repeated inside a test without changing the state under examination. Later tests reach the same
 * lock through its scope guards and the standard lock wrappers, and the contended tests check that
 * a waiting Enter and parallel increments are ordered by it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "framework/threading/CSAdapter.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;
using Quendo::System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;
using Quendo::System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockSharedGuard;

// Whether the calling thread can take the exclusive (shared) hold without waiting;
// a hold obtained is released again.
bool canEnter(TSRWLockCSAdapter& lock) {
    if (!lock.TryEnter()) return false;
    lock.Leave();
    return true;
}
bool canShare(TSRWLockCSAdapter& lock) {
    if (!lock.tryAcquireShared()) return false;
    lock.releaseShared();
    return true;
}

// The same, asked on another thread.
bool otherThreadCanEnter(TSRWLockCSAdapter& lock) {
    // A plain bool is enough: join orders the probing thread's write before the return reads it.
    bool got = false;
    std::thread([&] { got = canEnter(lock); }).join();
    return got;
}
bool otherThreadCanShare(TSRWLockCSAdapter& lock) {
    bool got = false;
    std::thread([&] { got = canShare(lock); }).join();
    return got;
}

TEST(SRWLockCSAdapterTest, EnterAndLeaveHoldExclusively) {
    TSRWLockCSAdapter lock;
    lock.Enter();
    EXPECT_FALSE(otherThreadCanEnter(lock));
    EXPECT_FALSE(otherThreadCanShare(lock));
    lock.Leave();
    EXPECT_TRUE(otherThreadCanEnter(lock));
}

TEST(SRWLockCSAdapterTest, AcquireAndReleaseAreTheSameHold) {
    TSRWLockCSAdapter lock;
    lock.Acquire();
    EXPECT_FALSE(otherThreadCanEnter(lock));
    lock.Release();
    EXPECT_TRUE(otherThreadCanEnter(lock));
}

TEST(SRWLockCSAdapterTest, TryEnterOnAFreeAdapterHolds) {
    TSRWLockCSAdapter lock;
    if (!lock.TryEnter()) FAIL() << "TryEnter on a free adapter failed";
    EXPECT_FALSE(otherThreadCanEnter(lock));
    lock.Leave();
}

TEST(SRWLockCSAdapterTest, IsNotReentrant) {
    TSRWLockCSAdapter lock;
    lock.Enter();
    // A second Enter on this thread would wait for itself; the trying forms say so.
    EXPECT_FALSE(canEnter(lock));
    EXPECT_FALSE(canShare(lock));
    lock.Leave();
    EXPECT_TRUE(canEnter(lock));
}

TEST(SRWLockCSAdapterTest, SharedHoldsShareAndExcludeExclusive) {
    TSRWLockCSAdapter lock;
    lock.acquireShared();
    EXPECT_TRUE(otherThreadCanShare(lock));
    EXPECT_FALSE(otherThreadCanEnter(lock));
    lock.releaseShared();
    EXPECT_TRUE(otherThreadCanEnter(lock));
}

TEST(SRWLockCSAdapterTest, EnterWaitsUntilTheHolderLeaves) {
    TSRWLockCSAdapter lock;
    std::atomic<bool> left{false};
    lock.Enter();
    std::thread waiter([&] {
        lock.Enter();
        EXPECT_TRUE(left.load());
        lock.Leave();
    });
    // The store has to come before Leave. In the other order the waiter could enter between the
    // two and read false.
    left.store(true);
    lock.Leave();
    waiter.join();
}

TEST(SRWLockCSAdapterTest, GuardsHoldForTheirScope) {
    TSRWLockCSAdapter lock;
    {
        const TSRWLockGuard guard(lock);
        EXPECT_FALSE(otherThreadCanShare(lock));
    }
    {
        // The exclusive guard must already be gone here, or this shared acquisition would wait for
        // its own thread.
        const TSRWLockSharedGuard guard(lock);
        EXPECT_TRUE(otherThreadCanShare(lock));
        EXPECT_FALSE(otherThreadCanEnter(lock));
    }
    EXPECT_TRUE(otherThreadCanEnter(lock));
}

TEST(SRWLockCSAdapterTest, WorksWithTheStandardLockTools) {
    TSRWLockCSAdapter lock;
    {
        // With a single lock, scoped_lock calls lock and unlock, shared_lock calls lock_shared and
        // unlock_shared, and try_to_lock calls try_lock, so this test compiles only while the
        // adapter offers those names.
        const std::scoped_lock hold(lock);
        EXPECT_FALSE(otherThreadCanEnter(lock));
    }
    {
        const std::shared_lock hold(lock);
        EXPECT_TRUE(otherThreadCanShare(lock));
    }
    {
        std::unique_lock hold(lock, std::try_to_lock);
        EXPECT_TRUE(hold.owns_lock());
    }

    // A condition variable waits on it.
    std::condition_variable_any changed;
    bool ready = false;  // guarded by lock
    std::thread producer([&] {
        {
            const TSRWLockGuard guard(lock);
            ready = true;
        }
        changed.notify_one();
    });
    {
        std::unique_lock hold(lock);
        // The predicate is tested under the lock before any waiting, so a notification sent before
        // this thread gets here is not lost.
        changed.wait(hold, [&] { return ready; });
        EXPECT_TRUE(ready);
    }
    producer.join();
}

TEST(SRWLockCSAdapterTest, SerialisesWritersAcrossThreads) {
    TSRWLockCSAdapter lock;
    long counter = 0;  // guarded by lock
    // Touched by the reader thread alone and read here after its join, so it needs no lock.
    long readerSum = 0;
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 5000;
    // Five parties: four writers and the reader, released together so that their loops overlap.
    Quendo::Testing::TLatch start(THREADS + 1);

    std::vector<std::thread> writers;
    for (int t = 0; t < THREADS; ++t) {
        writers.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < ROUNDS; ++i) {
                const TSRWLockGuard guard(lock);
                ++counter;
            }
        });
    }
    std::thread reader([&] {
        start.arrive_and_wait();
        for (int i = 0; i < ROUNDS; ++i) {
            const TSRWLockSharedGuard guard(lock);
            readerSum += counter;
        }
    });
    for (auto& writer : writers) writer.join();
    reader.join();
    // 4 * 5000 = 20000. Two increments that overlapped could lose one and leave the total short.
    EXPECT_EQ(counter, THREADS * ROUNDS);
    // The sum depends on how the threads interleave, so only its sign is fixed: counter starts at
    // 0 and grows.
    EXPECT_GE(readerSum, 0);
}

}  // namespace
