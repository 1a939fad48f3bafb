// The plain thread-local slot: per-thread values, the key's set-up on first use,
// finalize, and the error when the process has no free key.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <utility>
#include <vector>

#include "framework/threading/TLS.h"
#include "platform/ErrorCodes.h"
#include "platform/ThreadLocalKey.h"
#include "tests/framework/threading/OtherThread.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::Windows::ThreadLocalStorage::TLS::EThreadLocalStorageException;
using Quendo::System::Windows::ThreadLocalStorage::TLS::TThreadLocalStorage;
using Quendo::Tests::onOtherThread;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(ThreadLocalStorageTest, EachThreadSeesOnlyItsOwnValue) {
    TThreadLocalStorage storage;
    int mine = 0;
    int theirs = 0;
    // A thread that has stored nothing reads null. This first access also sets up the key.
    EXPECT_EQ(storage.getValue(), nullptr);
    storage.setValue(&mine);

    const auto seenByOther = onOtherThread([&] {
        // Read before the other thread writes, so that a value leaking over from the main thread
        // would show as &mine instead of null.
        void* before = storage.getValue();
        storage.setValue(&theirs);
        return std::pair(before, storage.getValue());
    });
    EXPECT_EQ(seenByOther.first, nullptr);
    EXPECT_EQ(seenByOther.second, &theirs);
    EXPECT_EQ(storage.getValue(), &mine);
}

TEST(ThreadLocalStorageTest, ThreadsStartingTogetherShareOneKey) {
    // Were the key allocated twice, a thread could store under one key and read
    // under the other.
    TThreadLocalStorage storage;
    constexpr int THREADS = 8;
    // Each thread stores the address of its own element, so a value belonging to another thread is
    // recognised by its address.
    std::array<int, THREADS> values{};
    // An array of bool gives each thread a separate object to write; std::vector<bool> packs
    // neighbours together, and writing them from several threads would be a data race.
    std::array<bool, THREADS> readBack{};
    Quendo::Testing::TLatch start(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            // Lines the threads up so that their first setValue calls, which need the key, come as
            // close together as possible.
            start.arrive_and_wait();
            storage.setValue(&values[t]);
            bool same = true;
            for (int i = 0; i < 100; ++i) same = same && storage.getValue() == &values[t];
            readBack[t] = same;
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < THREADS; ++t) EXPECT_TRUE(readBack[t]) << "thread " << t;
}

TEST(ThreadLocalStorageTest, FinalizeEndsTheSlotForGood) {
    int value = 0;
    // One slot never needed a key and the other has one; finalize must end both alike.
    TThreadLocalStorage unused;
    TThreadLocalStorage used;
    used.setValue(&value);

    for (TThreadLocalStorage* storage : {&unused, &used}) {
        storage->finalize();
        EXPECT_NO_THROW(storage->finalize());
        // An access after finalize throws and doesn't set up a new key, even for the slot that
        // never had one.
        EXPECT_THAT([&] { storage->getValue(); },
                    ThrowsMessage<EThreadLocalStorageException>(
                        StrEq("Thread local storage is already finalized")));
        EXPECT_THAT([&] { storage->setValue(&value); },
                    ThrowsMessage<EThreadLocalStorageException>(
                        StrEq("Thread local storage is already finalized")));
    }
}

TEST(ThreadLocalStorageTest, NoFreeKeyIsReportedAndTheSlotTriesAgainLater) {
    TThreadLocalStorage storage;
    std::vector<Quendo::Platform::TThreadKey> taken;
    std::uint32_t error = Quendo::Platform::ERROR_SUCCESS;
    // Takes thread keys until the process has none left and keeps the error of the failed attempt,
    // which the expected message below is built from. The storage exists already but hasn't been
    // used, so it holds no key yet.
    for (;;) {
        Quendo::Platform::TThreadKey key = Quendo::Platform::INVALID_THREAD_KEY;
        error = Quendo::Platform::allocateThreadKey(key);
        if (error != Quendo::Platform::ERROR_SUCCESS) break;
        taken.push_back(key);
    }
    // If this fails, there are no keys to give back, so leaving the test here loses none.
    ASSERT_FALSE(taken.empty());

    EXPECT_THAT([&] { storage.getValue(); },
                ThrowsMessage<EThreadLocalStorageException>(
                    StrEq("Failed to initialize thread local storage index: " +
                          Quendo::Platform::systemErrorMessage(error))));

    // The keys are returned before the slot is used again. The same object then works, so the
    // failed set-up wasn't remembered as final.
    for (const auto key : taken) Quendo::Platform::freeThreadKey(key);
    int value = 0;
    storage.setValue(&value);
    EXPECT_EQ(storage.getValue(), &value);
}

}  // namespace
