/*
 * Checks the mutex with its scoped guard, waiting on a condition variable through that guard, and
 * a reader/writer guard that adopts an existing hold. The two helpers probe from a fresh thread,
 * so their answer is what a competitor would see, and they release whatever they obtain. The
 * waiting tests share TSignal, whose value is changed under its mutex and then announced.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/threading/CSAdapter.h"
#include "framework/threading/Mutex.h"

namespace {

using Quendo::System::Lang::Synchronization::TMutex;
using Quendo::System::Lang::Synchronization::TMutexGuard;
using Quendo::System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;
using Quendo::System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;

// Whether another thread can take the lock without waiting (and lets it go again).
bool otherThreadCanLock(TMutex& mutex) {
    bool got = false;
    std::thread([&] {
        // After a failed try there is nothing to unlock, and got stays false.
        if (!mutex.try_lock()) return;
        mutex.unlock();
        got = true;
    }).join();
    return got;
}

bool otherThreadCanEnter(TSRWLockCSAdapter& lock) {
    bool got = false;
    std::thread([&] {
        if (!lock.TryEnter()) return;
        lock.Leave();
        got = true;
    }).join();
    return got;
}

TEST(MutexTest, GuardHoldsUntilItsScopeEndsOrItUnlocks) {
    TMutex mutex;
    {
        TMutexGuard guard(mutex);
        EXPECT_FALSE(otherThreadCanLock(mutex));
    }
    EXPECT_TRUE(otherThreadCanLock(mutex));
    {
        TMutexGuard guard(mutex);
        guard.unlock();
        EXPECT_TRUE(otherThreadCanLock(mutex));
    }  // The guard that let go early does not unlock again.
    EXPECT_TRUE(otherThreadCanLock(mutex));
}

// A waiting thread, a notifying thread and a predicate read under the mutex.
struct TSignal {
    TMutex mutex;
    std::condition_variable changed;
    int value QUENDO_GUARDED_BY(mutex) = 0;

    void set(int next) {
        {
            // The change is made under the mutex, so it cannot slip in between a waiter's look at
            // the predicate and its going to sleep. The inner scope ends before the notification,
            // so a woken thread does not run straight into a mutex still held here.
            TMutexGuard guard(mutex);
            value = next;
        }
        changed.notify_all();
    }
};

TEST(MutexTest, WaitsReleaseTheMutexAndReturnWhenThePredicateHolds) {
    TSignal signal;
    std::thread setter([&] {
        // Either order works. If this thread comes first, the waiter finds the predicate true and
        // need not sleep; if it comes second, it gets the mutex only because the wait gave it up.
        TMutexGuard guard(signal.mutex);  // also while the waiter waits
        signal.value = 1;
        guard.unlock();
        signal.changed.notify_all();
    });
    {
        TMutexGuard guard(signal.mutex);
        guard.wait(signal.changed,
                   [&]() QUENDO_REQUIRES(signal.mutex) { return signal.value == 1; });
        EXPECT_EQ(signal.value, 1);
    }
    setter.join();

    std::thread later([&] { signal.set(2); });
    TMutexGuard guard(signal.mutex);
    // Thirty seconds is a limit, not a delay: the wait ends as soon as value is 2.
    EXPECT_TRUE(guard.waitFor(signal.changed, std::chrono::seconds(30),
                              [&]() QUENDO_REQUIRES(signal.mutex) { return signal.value == 2; }));
    // Had the wait timed out, the other thread might still need the mutex, and joining it while
    // holding the mutex would hang.
    guard.unlock();
    later.join();
}

TEST(MutexTest, TimedWaitAnswersFalseWhenThePredicateNeverHolds) {
    TSignal signal;
    TMutexGuard guard(signal.mutex);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(guard.waitFor(signal.changed, std::chrono::milliseconds(20),
                               [&]() QUENDO_REQUIRES(signal.mutex) { return signal.value != 0; }));
    // Only the lower bound is checked, since a busy machine may wake the thread much later than 20
    // ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(MutexTest, AdoptingReaderWriterGuardReleasesAHoldTakenBefore) {
    TSRWLockCSAdapter lock;
    // FAIL returns from the test, so the guard below never adopts a hold that was not obtained.
    if (!lock.TryEnter()) FAIL() << "a new lock is free";
    {
        // adopt_lock makes the guard take over the hold from TryEnter without entering again; it
        // only leaves at the end of the scope.
        TSRWLockGuard guard(lock, std::adopt_lock);
        EXPECT_FALSE(otherThreadCanEnter(lock));
    }
    EXPECT_TRUE(otherThreadCanEnter(lock));
}

}  // namespace
