/*
 * Checks the build-once access to a slot: getOrBuild returns the value a slot holds, or calls the
 * given function under a lock and keeps what it returns. The tests follow a slot from empty to
 * filled and cover the cases that leave it empty: a null result, an exception and a missing build
 * function. The last two let several threads ask at once and count the builds. The slots are
 * locals of each test, so no test sees a value built by another.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/threading/StaticLoaderLock.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::EArgumentNilException;
using Quendo::System::Lang::Synchronization::StaticLoaderLock::TStaticLoaderLock;
using Quendo::System::Lang::Synchronization::StaticLoaderLock::TStaticSlot;

// The number tells which build made an object; comparing the shared pointers tells whether two
// answers are the same object.
struct TSingleton {
    explicit TSingleton(int n) : number(n) {}
    int number;
};
using TSingletonRef = std::shared_ptr<TSingleton>;

TEST(StaticLoaderLockTest, EmptySlotIsBuiltAndKept) {
    TStaticSlot<TSingletonRef> slot;
    EXPECT_FALSE(slot.isFilled());
    EXPECT_FALSE(slot.getValue().isPresent());

    int builds = 0;
    const auto build = [&] {
        ++builds;
        return std::make_shared<TSingleton>(42);
    };
    const TSingletonRef first = TStaticLoaderLock::getOrBuild(slot, build).get();
    const TSingletonRef second = TStaticLoaderLock::getOrBuild(slot, build).get();
    EXPECT_EQ(first->number, 42);
    // Compares pointers, since two separate builds would both carry the number 42.
    EXPECT_EQ(first, second);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(slot.isFilled());
    EXPECT_EQ(slot.getValue().get(), first);
}

TEST(StaticLoaderLockTest, FilledSlotDoesNotLookAtTheBuildFunction) {
    TStaticSlot<TSingletonRef> slot;
    TStaticLoaderLock::getOrBuild(slot, [] { return std::make_shared<TSingleton>(1); });
    // The braces pass an empty function. That is accepted because the slot is filled and nothing
    // has to be built; the number 1 comes from the first call.
    EXPECT_EQ(TStaticLoaderLock::getOrBuild(slot, {}).get()->number, 1);
}

TEST(StaticLoaderLockTest, EmptyBuildFunctionForAnEmptySlotIsRefused) {
    TStaticSlot<TSingletonRef> slot;
    try {
        TStaticLoaderLock::getOrBuild(slot, {});
        FAIL() << "EArgumentNilException expected";
    } catch (const EArgumentNilException& e) {
        EXPECT_STREQ(e.what(), "argument ist nil");
    }
    // The refusal leaves the slot empty, so a later call with a usable function can still fill it.
    EXPECT_FALSE(slot.isFilled());
}

TEST(StaticLoaderLockTest, NullResultLeavesTheSlotEmptyAndIsBuiltAgainNextTime) {
    TStaticSlot<TSingletonRef> slot;
    int builds = 0;
    const auto build = [&]() -> TSingletonRef {
        ++builds;
        // The first call gives null and the second an object numbered 2. Null counts as no value,
        // so it isn't kept and the next request builds again.
        return builds == 1 ? nullptr : std::make_shared<TSingleton>(builds);
    };
    EXPECT_FALSE(TStaticLoaderLock::getOrBuild(slot, build).isPresent());
    EXPECT_FALSE(slot.isFilled());
    EXPECT_EQ(TStaticLoaderLock::getOrBuild(slot, build).get()->number, 2);
    EXPECT_EQ(builds, 2);
}

TEST(StaticLoaderLockTest, ValueTypesAreAlwaysPresent) {
    TStaticSlot<std::string> slot;
    // An empty string is still a value: emptiness in this sense concerns pointer types, where null
    // means absent.
    EXPECT_EQ(TStaticLoaderLock::getOrBuild(slot, [] { return std::string(); }).get(), "");
    EXPECT_TRUE(slot.isFilled());
}

TEST(StaticLoaderLockTest, FailingBuildPassesThroughAndReleasesTheLock) {
    TStaticSlot<TSingletonRef> slot;
    // The lambda names its return type because a body that only throws would otherwise be deduced
    // as void, which doesn't fit a function returning TSingletonRef.
    EXPECT_THROW(TStaticLoaderLock::getOrBuild(
                     slot, []() -> TSingletonRef { throw std::runtime_error("build failed"); }),
                 std::runtime_error);
    EXPECT_FALSE(slot.isFilled());

    // The mutex is recursive, so only another thread shows that it was released.
    int number = 0;
    // Were the lock still held, this thread would wait forever, so the fault would show as a
    // hanging test and not as a failed check.
    std::thread([&] {
        number = TStaticLoaderLock::getOrBuild(slot, [] { return std::make_shared<TSingleton>(7); })
                     .get()
                     ->number;
    }).join();
    EXPECT_EQ(number, 7);
}

TEST(StaticLoaderLockTest, ABuildMayObtainOtherSingletons) {
    TStaticSlot<TSingletonRef> inner;
    TStaticSlot<TSingletonRef> outer;
    // The inner request runs on the same thread while the outer build holds the lock, so a mutex
    // that isn't recursive would block here. The inner object gets 1 and the outer 1 + 1 = 2.
    const TSingletonRef built = TStaticLoaderLock::getOrBuild(outer, [&] {
                                    const TSingletonRef part =
                                        TStaticLoaderLock::getOrBuild(inner, [] {
                                            return std::make_shared<TSingleton>(1);
                                        }).get();
                                    return std::make_shared<TSingleton>(part->number + 1);
                                }).get();
    EXPECT_EQ(built->number, 2);
    EXPECT_TRUE(inner.isFilled());
}

TEST(StaticLoaderLockTest, ThreadsAskingForTheSameEmptySlotBuildItOnce) {
    constexpr int THREADS = 8;
    // Threads can race only for an empty slot, so each round starts with a new one.
    for (int round = 0; round < 20; ++round) {
        TStaticSlot<TSingletonRef> slot;
        std::atomic<int> builds{0};
        Quendo::Testing::TLatch start(THREADS);
        // Sized beforehand so that each thread writes an element of its own and the vector never
        // reallocates meanwhile.
        std::vector<TSingletonRef> answers(THREADS);
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                answers[t] = TStaticLoaderLock::getOrBuild(slot, [&] {
                                 builds.fetch_add(1);
                                 // Gives the other threads a chance to arrive while the build is
                                 // still going on.
                                 std::this_thread::yield();
                                 return std::make_shared<TSingleton>(round);
                             }).get();
            });
        }
        for (auto& thread : threads) thread.join();
        // The fatal checks come after the joins: returning from the test with unjoined threads
        // would terminate the program.
        ASSERT_EQ(builds.load(), 1) << "round " << round;
        for (const auto& answer : answers) ASSERT_EQ(answer, answers.front());
        EXPECT_EQ(answers.front()->number, round);
    }
}

TEST(StaticLoaderLockTest, DifferentSlotsAreBuiltConcurrentlyWithoutMixingUp) {
    constexpr int SLOTS = 4;
    constexpr int THREADS = 8;
    TStaticSlot<TSingletonRef> slots[SLOTS];
    std::atomic<int> builds[SLOTS] = {};
    Quendo::Testing::TLatch start(THREADS);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < SLOTS; ++i) {
                // Shifts the starting slot by the thread's number. Thread 5 visits 1, 2, 3, 0
                // while thread 4 visits 0, 1, 2, 3, so different slots are requested at the same
                // time and each slot is still asked for by all eight threads.
                const int s = (i + t) % SLOTS;
                const TSingletonRef value = TStaticLoaderLock::getOrBuild(slots[s], [&, s] {
                                                builds[s].fetch_add(1);
                                                return std::make_shared<TSingleton>(s);
                                            }).get();
                // Slot s must hold the object numbered s; another number means that a value ended
                // up in the wrong slot.
                if (value->number != s) wrong.fetch_add(1);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    for (int s = 0; s < SLOTS; ++s) EXPECT_EQ(builds[s].load(), 1) << "slot " << s;
}

}  // namespace
