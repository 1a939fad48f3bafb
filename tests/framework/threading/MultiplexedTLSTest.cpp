// Multiplexed slots: independent variables over one key, finalize sweeping every
// thread's map (also while threads keep writing), and the release of the maps of
// ended threads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

#include "framework/threading/MultiplexedTLS.h"
#include "framework/threading/TLS.h"
#include "tests/framework/threading/OtherThread.h"
#include "tests/support/Latch.h"

namespace {

namespace detail = Quendo::System::Windows::ThreadLocalStorage::MultiplexedTLS::detail;
using Quendo::System::Windows::ThreadLocalStorage::MultiplexedTLS::TMultiplexedThreadLocalStorage;
using Quendo::System::Windows::ThreadLocalStorage::TLS::EThreadLocalStorageException;
using Quendo::Tests::onOtherThread;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(MultiplexedThreadLocalStorageTest, VariablesAndThreadsKeepIndependentValues) {
    TMultiplexedThreadLocalStorage first;
    TMultiplexedThreadLocalStorage second;
    // Ids are handed out in sequence, so this holds only while no other variable is created
    // between the two.
    EXPECT_EQ(second.getInstanceID(), first.getInstanceID() + 1);

    // Only the addresses matter: three distinct locals give three distinguishable pointer values.
    int a = 0;
    int b = 0;
    int c = 0;
    EXPECT_EQ(first.getValue(), nullptr);
    first.setValue(&a);
    second.setValue(&b);
    EXPECT_EQ(first.getValue(), &a);
    EXPECT_EQ(second.getValue(), &b);

    const auto seenByOther = onOtherThread([&] {
        // Both slots are read before the write, so the expected result is two nulls, then the
        // thread's own pointer. The checks after the call show that this write did not reach the
        // main thread's value.
        std::vector<void*> seen{first.getValue(), second.getValue()};
        first.setValue(&c);
        seen.push_back(first.getValue());
        return seen;
    });
    EXPECT_EQ(seenByOther, (std::vector<void*>{nullptr, nullptr, &c}));
    EXPECT_EQ(first.getValue(), &a);
    EXPECT_EQ(second.getValue(), &b);

    // Storing null empties one variable for this thread and must not disturb its neighbour under
    // the same key.
    second.setValue(nullptr);
    EXPECT_EQ(second.getValue(), nullptr);
    EXPECT_EQ(first.getValue(), &a);
}

TEST(MultiplexedThreadLocalStorageTest, FinalizeRemovesTheVariableFromEveryThreadsMap) {
    TMultiplexedThreadLocalStorage variable;
    // Kept as a number so that the maps can still be searched for it after the variable is
    // finalized.
    const auto key = variable.getInstanceID();
    int mine = 0;
    int theirs = 0;
    // The latches keep the second thread alive across finalize. Its entry exists before the sweep
    // and its map is inspected afterwards, so the entry's absence is due to the sweep and not to
    // the thread having ended.
    Quendo::Testing::TLatch written(1);
    Quendo::Testing::TLatch finalized(1);
    bool otherMapHoldsKey = true;
    std::thread other([&] {
        variable.setValue(&theirs);
        written.count_down();
        finalized.wait();
        // Each thread can reach only its own map through this call, so the check has to run here
        // and not on the main thread.
        otherMapHoldsKey = detail::getThreadMap().contains(key);
    });
    variable.setValue(&mine);
    written.wait();

    variable.finalize();
    finalized.count_down();
    other.join();
    EXPECT_FALSE(otherMapHoldsKey);
    EXPECT_FALSE(detail::getThreadMap().contains(key));

    // Finalizing again is accepted silently, while reading or writing a finalized variable raises.
    EXPECT_NO_THROW(variable.finalize());
    EXPECT_THAT([&] { variable.getValue(); }, ThrowsMessage<EThreadLocalStorageException>(
                                                  StrEq("Instance is already finalized")));
    EXPECT_THAT([&] { variable.setValue(&mine); }, ThrowsMessage<EThreadLocalStorageException>(
                                                       StrEq("Instance is already finalized")));
}

TEST(MultiplexedThreadLocalStorageTest, WritesOvertakenByFinalizeLeaveNoEntry) {
    // Threads keep writing while finalize sweeps their maps; a write that lands
    // after the sweep must be taken back by the writer.
    TMultiplexedThreadLocalStorage variable;
    const auto key = variable.getInstanceID();
    constexpr int THREADS = 4;
    // Four writers and the main thread, so finalize starts only once every writer is about to
    // enter its loop.
    Quendo::Testing::TLatch running(THREADS + 1);
    Quendo::Testing::TLatch finalized(1);
    std::atomic<int> entriesLeft{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            int value = t;
            running.arrive_and_wait();
            try {
                // Left only through the exception that either call raises once the variable is
                // finalized.
                for (;;) {
                    variable.setValue(&value);
                    variable.getValue();
                }
            } catch (const EThreadLocalStorageException&) {
            }
            // A writer can be thrown out while the sweep is still under way, so it waits for
            // finalize to return before it looks for leftovers.
            finalized.wait();
            if (detail::getThreadMap().contains(key)) entriesLeft.fetch_add(1);
        });
    }
    running.arrive_and_wait();
    variable.finalize();
    finalized.count_down();
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(entriesLeft.load(), 0);
}

TEST(MultiplexedThreadLocalStorageTest, MapsOfEndedThreadsAreReleased) {
    TMultiplexedThreadLocalStorage variable;
    for (int t = 0; t < 3; ++t) {
        std::thread([&] {
            int value = 0;
            // Gives the thread a map with an entry. The thread is joined before the next one
            // starts, so three maps have come and gone by the time the registry is examined.
            variable.setValue(&value);
        }).join();
    }

    // Once the next map joins the registry it lists only living maps: this
    // thread's and perhaps the main thread's.
    struct TRegistryView {
        std::size_t size = 0;
        bool ownListed = false;
        bool allAlive = true;
    };
    const auto registry = onOtherThread([&] {
        // Touches this thread's storage first, so that its map is registered before the list is
        // copied.
        variable.getValue();
        const detail::TThreadMap* own = &detail::getThreadMap();
        TRegistryView view;
        const auto entries = detail::getMapRegistry().toArray();
        view.size = entries.size();
        for (const auto& entry : entries) {
            // An expired entry locks to null. The locked pointer also keeps the map alive while
            // its address is compared.
            const auto map = entry.lock();
            view.allAlive = view.allAlive && map != nullptr;
            view.ownListed = view.ownListed || map.get() == own;
        }
        return view;
    });
    EXPECT_TRUE(registry.ownListed);
    EXPECT_TRUE(registry.allAlive);
    // If the three ended threads were still listed, the registry would hold at least four entries
    // with this thread's own.
    EXPECT_LE(registry.size, 2u);
}

}  // namespace
