// The reentrant reader/writer lock: nested holds touch the underlying lock only at
// the first acquisition and the last release, the upgrade and release rules, and
// mutual exclusion under contention.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/threading/Lock.h"
#include "framework/threading/ReentrantLock.h"
#include "framework/threading/TLS.h"
#include "tests/framework/threading/OtherThread.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::EArgumentNilException;
using Quendo::System::Lang::Synchronization::SRWLock::Lock::ESRWLockException;
using Quendo::System::Lang::Synchronization::SRWLock::Lock::ISRWLock;
using Quendo::System::Lang::Synchronization::SRWLock::ReentrantLock::TReentrantSRWLock;
using Quendo::System::Windows::ThreadLocalStorage::TLS::EThreadLocalStorageException;
using Quendo::System::Windows::ThreadLocalStorage::TLS::TThreadLocalStorage;
using Quendo::Tests::onOtherThread;
using testing::StrEq;
using testing::ThrowsMessage;

// The tests compare these texts whole, so rewording a message in the lock fails the tests that
// expect it.
const std::string NOT_UPGRADEABLE = "Shared locks are not upgradeable";
const std::string EXCLUSIVE_NOT_OWNED =
    "Cannot release exclusive lock as it is not owned by this thread";
const std::string SHARED_NOT_OWNED = "Cannot release shared lock as it is not owned by this thread";

// Whether another thread obtains the exclusive (shared) hold without waiting; a
// hold obtained is released again.
bool otherCanAcquireExclusive(ISRWLock& lock) {
    // The try runs on a second thread because the lock is reentrant: the calling thread would get
    // past a hold of its own. The release belongs in the same lambda, since holds are counted per
    // thread and no other thread could give this one back. An exception leaving the lambda would
    // end the whole program, as it would escape a std::thread.
    return onOtherThread([&] {
        if (!lock.tryAcquireExclusive()) return false;
        lock.releaseExclusive();
        return true;
    });
}
bool otherCanAcquireShared(ISRWLock& lock) {
    return onOtherThread([&] {
        if (!lock.tryAcquireShared()) return false;
        lock.releaseShared();
        return true;
    });
}

TEST(ReentrantSRWLockTest, NestedExclusiveHoldsReleaseTheLockOnlyAtTheLastRelease) {
    TReentrantSRWLock lock;
    lock.acquireExclusive();
    EXPECT_TRUE(lock.tryAcquireExclusive());
    lock.acquireExclusive();
    EXPECT_FALSE(otherCanAcquireShared(lock));

    // Tells the reader below whether the writer had reached its last release. The flag is set just
    // before that release; set after it, the reader could get in first and see false although the
    // lock behaved correctly.
    std::atomic<bool> lastReleaseDone{false};
    std::thread reader([&] {
        lock.acquireShared();
        EXPECT_TRUE(lastReleaseDone.load());
        lock.releaseShared();
    });
    lock.releaseExclusive();
    lock.releaseExclusive();
    // Three exclusive holds were taken, the try among them, and two are released, so one is left
    // and another thread must still be refused.
    EXPECT_FALSE(otherCanAcquireExclusive(lock));
    lastReleaseDone.store(true);
    lock.releaseExclusive();
    reader.join();
    // Checked after the join, because the reader's shared hold would otherwise make the exclusive
    // try fail.
    EXPECT_TRUE(otherCanAcquireExclusive(lock));
}

TEST(ReentrantSRWLockTest, NestedSharedHoldsKeepWritersOutUntilTheLastRelease) {
    TReentrantSRWLock lock;
    lock.acquireShared();
    EXPECT_TRUE(lock.tryAcquireShared());
    EXPECT_TRUE(otherCanAcquireShared(lock));
    lock.releaseShared();
    // Two shared holds less one leaves one, which is enough to keep a writer out.
    EXPECT_FALSE(otherCanAcquireExclusive(lock));
    lock.releaseShared();
    EXPECT_TRUE(otherCanAcquireExclusive(lock));
}

TEST(ReentrantSRWLockTest, SharedHoldsAreNotUpgraded) {
    TReentrantSRWLock lock;
    lock.acquireShared();
    EXPECT_THAT([&] { lock.acquireExclusive(); },
                ThrowsMessage<ESRWLockException>(StrEq(NOT_UPGRADEABLE)));
    // The try throws as well instead of returning false, so a refused upgrade can't be mistaken
    // for a lock that is busy at the moment.
    EXPECT_THAT([&] { lock.tryAcquireExclusive(); },
                ThrowsMessage<ESRWLockException>(StrEq(NOT_UPGRADEABLE)));

    // The shared hold is kept, and no exclusive count was taken.
    EXPECT_FALSE(otherCanAcquireExclusive(lock));
    EXPECT_TRUE(otherCanAcquireShared(lock));
    EXPECT_THAT([&] { lock.releaseExclusive(); },
                ThrowsMessage<ESRWLockException>(StrEq(EXCLUSIVE_NOT_OWNED)));
    // A single release frees the lock, which shows that the two refused upgrades left the shared
    // count at one.
    lock.releaseShared();
    EXPECT_TRUE(otherCanAcquireExclusive(lock));
}

TEST(ReentrantSRWLockTest, SharedHoldsUnderAnExclusiveHoldOnlyCount) {
    TReentrantSRWLock lock;
    lock.acquireExclusive();
    lock.acquireShared();
    // From here the thread has one exclusive and two shared holds. The next pair of calls takes
    // the exclusive count to two and back to one, so the release after it is the last exclusive
    // one.
    EXPECT_TRUE(lock.tryAcquireShared());
    EXPECT_NO_THROW(lock.acquireExclusive());  // still exclusive, so no upgrade
    lock.releaseExclusive();

    // The last exclusive release must wait for the shared holds taken under it,
    // which have no underlying hold of their own.
    EXPECT_THAT([&] { lock.releaseExclusive(); },
                ThrowsMessage<ESRWLockException>(StrEq(
                    "Cannot release exclusive lock while shared locks taken under it are held")));
    // The refused release changed nothing: the thread still holds the lock exclusively and readers
    // stay out.
    EXPECT_FALSE(otherCanAcquireShared(lock));

    lock.releaseShared();
    lock.releaseShared();
    // Both shared counts are gone, but the exclusive hold they were taken under remains, so the
    // underlying lock must not have been released with them.
    EXPECT_FALSE(otherCanAcquireShared(lock));
    lock.releaseExclusive();
    EXPECT_TRUE(otherCanAcquireExclusive(lock));
    EXPECT_THAT([&] { lock.releaseShared(); },
                ThrowsMessage<ESRWLockException>(StrEq(SHARED_NOT_OWNED)));
}

TEST(ReentrantSRWLockTest, HoldsOfAnotherThreadAreNeitherSharedNorReleasable) {
    TReentrantSRWLock lock;
    // The first latch keeps the main thread from trying before the owner has the lock; the second
    // keeps the owner holding it until the checks are over. The owner has to release the lock
    // itself, because the count belongs to its thread.
    Quendo::Testing::TLatch held(1);
    Quendo::Testing::TLatch done(1);
    std::thread owner([&] {
        lock.acquireExclusive();
        held.count_down();
        done.wait();
        lock.releaseExclusive();
    });
    held.wait();

    EXPECT_FALSE(lock.tryAcquireExclusive());
    EXPECT_FALSE(lock.tryAcquireShared());
    // Failed tries counted nothing.
    EXPECT_THAT([&] { lock.releaseExclusive(); },
                ThrowsMessage<ESRWLockException>(StrEq(EXCLUSIVE_NOT_OWNED)));
    EXPECT_THAT([&] { lock.releaseShared(); },
                ThrowsMessage<ESRWLockException>(StrEq(SHARED_NOT_OWNED)));

    done.count_down();
    owner.join();
    EXPECT_TRUE(lock.tryAcquireExclusive());
    lock.releaseExclusive();
}

// With one count per thread for both locks, the count would go from two to one when the second
// lock is released, and that lock would wrongly stay held.
TEST(ReentrantSRWLockTest, CountsArePerLock) {
    TReentrantSRWLock first;
    TReentrantSRWLock second;
    first.acquireExclusive();
    second.acquireExclusive();
    EXPECT_FALSE(otherCanAcquireShared(second));
    second.releaseExclusive();
    EXPECT_TRUE(otherCanAcquireShared(second));
    EXPECT_FALSE(otherCanAcquireShared(first));
    first.releaseExclusive();
}

TEST(ReentrantSRWLockTest, AnUnobtainableThreadContextIsReported) {
    // The test keeps its own reference to the slot so that it can finalize it behind the lock's
    // back. After that the lock can't reach the calling thread's counts.
    const auto slot = std::make_shared<TThreadLocalStorage>();
    TReentrantSRWLock lock(slot);
    slot->finalize();

    // The two releases are in the list too: they need the thread's counts before they can judge
    // ownership, so they report the slot's failure and not a missing hold.
    const std::vector<std::function<void()>> operations = {
        [&] { lock.acquireExclusive(); }, [&] { lock.tryAcquireExclusive(); },
        [&] { lock.acquireShared(); },    [&] { lock.tryAcquireShared(); },
        [&] { lock.releaseExclusive(); }, [&] { lock.releaseShared(); },
    };
    for (const auto& operation : operations) {
        try {
            operation();
            // A non-fatal failure, so the loop goes on to the remaining operations.
            ADD_FAILURE() << "ESRWLockException expected";
        } catch (const ESRWLockException& e) {
            // The message is the lock's own prefix, a line break and the slot's message; the
            // original exception stays reachable as the inner one.
            EXPECT_STREQ(e.what(),
                         "Failed to acquire TLS lock contenx: \r\n"
                         "Thread local storage is already finalized");
            EXPECT_THROW(std::rethrow_exception(e.getInnerException()),
                         EThreadLocalStorageException);
        }
    }
}

TEST(ReentrantSRWLockTest, NullSlotIsRefused) {
    // The constructor itself refuses the null slot, so the error doesn't wait for the first
    // acquisition.
    EXPECT_THAT([] { TReentrantSRWLock lock(nullptr); },
                ThrowsMessage<EArgumentNilException>(StrEq("dependency is not assigned")));
}

TEST(ReentrantSRWLockTest, NestedHoldsExcludeWritersAndReadersUnderContention) {
    TReentrantSRWLock lock;
    // Neither counter is atomic. Two writers inside together could lose an increment and leave a
    // total below 3 * 500 = 1500.
    long first = 0;   // guarded by lock
    long second = 0;  // guarded by lock; equal to first outside a write
    constexpr int THREADS = 3;
    constexpr int ROUNDS = 500;
    // THREADS counts writers and readers separately, so six threads meet here before the first
    // round.
    Quendo::Testing::TLatch start(2 * THREADS);
    std::atomic<int> inconsistent{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < ROUNDS; ++i) {
                lock.acquireExclusive();
                // Until second follows, first is one ahead. The nested acquisitions in between
                // must not let the lock go, or a reader could see, say, 5 and 4.
                ++first;
                lock.acquireShared();
                lock.acquireExclusive();
                ++second;
                lock.releaseExclusive();
                lock.releaseShared();
                lock.releaseExclusive();
            }
        });
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < ROUNDS; ++i) {
                lock.acquireShared();
                if (lock.tryAcquireShared()) {
                    // Counted here and checked once after the joins, so a broken lock gives one
                    // failure instead of hundreds.
                    if (first != second) inconsistent.fetch_add(1);
                    lock.releaseShared();
                }
                lock.releaseShared();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // With the threads joined, nothing else touches the counters and they can be read without the
    // lock.
    EXPECT_EQ(first, THREADS * ROUNDS);
    EXPECT_EQ(second, THREADS * ROUNDS);
    EXPECT_EQ(inconsistent.load(), 0);
}

}  // namespace
