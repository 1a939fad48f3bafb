// The copy-on-write list: its operations, enumerators over snapshots, and readers
// that run while writers publish.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/lang/GenericArrayEnumerable.h"
#include "framework/threading/ArrayList.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::ERangeError;
using Quendo::System::Lang::GenericArrayEnumerable::IGenericEnumerable;
using Quendo::System::Threading::COW::ArrayList::ICOWArrayList;
using Quendo::System::Threading::COW::ArrayList::TCOWArrayList;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StrEq;
using testing::ThrowsMessage;

// Walks one enumerator from start to end. MoveNext runs before the first GetCurrent, so an
// enumerator starts in front of the first element, and an empty list yields an empty vector.
template <typename T>
std::vector<T> enumerate(const IGenericEnumerable<T>& enumerable) {
    std::vector<T> seen;
    const auto it = enumerable.GetEnumerator();
    while (it->MoveNext()) seen.push_back(it->GetCurrent());
    return seen;
}

TEST(COWArrayListTest, WritersChangeTheContentsInOrder) {
    auto list = TCOWArrayList<std::string>::Create();
    EXPECT_TRUE(list->isEmpty());

    list->add("a");
    list->addAll({"b", "c"});
    // An empty batch is accepted and changes nothing: the list still holds the three elements
    // checked below.
    list->addAll({});
    EXPECT_THAT(list->toArray(), ElementsAre("a", "b", "c"));
    EXPECT_EQ(list->size(), 3u);
    EXPECT_FALSE(list->isEmpty());
    EXPECT_EQ(list->get(1), "b");

    list->setItem(1, "B");
    EXPECT_THAT(enumerate(*list), ElementsAre("a", "B", "c"));

    list->clearAndAddAll({"x", "y"});
    EXPECT_THAT(list->toArray(), ElementsAre("x", "y"));
    list->clearAndAddAll({});
    EXPECT_TRUE(list->isEmpty());

    list->addAll({"p", "q"});
    // clearAndGet empties the list and hands back what was in it. On a list that is already empty
    // it answers an empty array rather than raising.
    EXPECT_THAT(list->clearAndGet(), ElementsAre("p", "q"));
    EXPECT_TRUE(list->isEmpty());
    EXPECT_THAT(list->clearAndGet(), IsEmpty());

    list->add("z");
    list->clear();
    EXPECT_THAT(enumerate(*list), IsEmpty());
}

TEST(COWArrayListTest, IndexAtOrPastTheEndRaisesARangeErrorAndChangesNothing) {
    auto list = TCOWArrayList<int>::Create();
    // With no elements even index 0 is past the end: setItem replaces an existing element and does
    // not append.
    EXPECT_THAT([&] { list->setItem(0, 1); },
                ThrowsMessage<ERangeError>(StrEq("Range check error")));
    list->addAll({1, 2, 3});
    // The list holds three elements at indexes 0 to 2, so 3 is the first index out of range, 4 the
    // one after it and 1000 a distant one.
    for (std::size_t index : {std::size_t{3}, std::size_t{4}, std::size_t{1000}}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(list->setItem(index, 9), ERangeError);
        EXPECT_THROW(list->get(index), ERangeError);
    }
    EXPECT_THAT(list->toArray(), ElementsAre(1, 2, 3));
    list->add(4);  // the failed writes let go of the writer lock
    EXPECT_EQ(list->get(3), 4);
}

TEST(COWArrayListTest, EnumeratorsAndArraysAreNotAffectedByLaterWrites) {
    auto list = TCOWArrayList<int>::Create();
    list->addAll({1, 2});
    // Both the enumerator and the array must be taken before the writes below, because the test is
    // about what an earlier snapshot still shows.
    const auto enumerator = list->GetEnumerator();
    auto array = list->toArray();

    list->add(3);
    list->setItem(0, 10);
    // The array belongs to the caller. Changing it must not reach the list, where element 1 is
    // still 2 in the check below.
    array[1] = 20;

    std::vector<int> seen;
    while (enumerator->MoveNext()) seen.push_back(enumerator->GetCurrent());
    EXPECT_THAT(seen, ElementsAre(1, 2));
    EXPECT_THAT(list->toArray(), ElementsAre(10, 2, 3));

    list->clear();
    // Reset goes back to the start of the enumerator's own snapshot, so the first element is 1
    // again although the list itself is now empty.
    enumerator->Reset();
    ASSERT_TRUE(enumerator->MoveNext());
    EXPECT_EQ(enumerator->GetCurrent(), 1);
}

// A writer replaces the whole contents with runs of one repeated number while
// readers look on: every snapshot read must be one whole run, never an empty or
// mixed list.
TEST(COWArrayListTest, ReadersRacingAReplacingWriterSeeOnlyWholeContents) {
    constexpr std::size_t LENGTH = 16;
    constexpr int GENERATIONS = 1000;
    auto list = TCOWArrayList<int>::Create();
    // Filled before any reader starts, since a reader counts any length other than LENGTH as a
    // fault.
    list->clearAndAddAll(std::vector<int>(LENGTH, 0));
    std::atomic<bool> writing{true};
    std::atomic<int> faults{0};

    // The length is compared first, so front() is not reached with an empty vector.
    const auto wholeRun = [&](const std::vector<int>& seen) {
        if (seen.size() != LENGTH) return false;
        for (int value : seen) {
            if (value != seen.front()) return false;
        }
        return true;
    };
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&, r] {
            bool last = false;
            while (!last) {
                // The flag is read before the snapshot, so a reader that sees the writer finished
                // still checks the final contents once. Reading it afterwards could end the loop
                // without that last look.
                last = !writing.load();
                // Reader 0 goes through an enumerator and the other two through toArray, so both
                // ways of reading race the writer.
                const bool whole = r == 0 ? wholeRun(enumerate(*list)) : wholeRun(list->toArray());
                if (!whole || list->isEmpty()) ++faults;
            }
        });
    }
    std::thread writer([&] {
        for (int g = 1; g <= GENERATIONS; ++g) list->clearAndAddAll(std::vector<int>(LENGTH, g));
    });
    writer.join();
    writing = false;
    for (auto& t : readers) t.join();

    EXPECT_EQ(faults.load(), 0);
    EXPECT_THAT(list->toArray(), Each(GENERATIONS));
}

// Concurrent writers are serialised: no append is lost.
TEST(COWArrayListTest, ConcurrentAppendsAreAllKept) {
    constexpr int WRITERS = 4;
    constexpr int ITEMS = 1000;
    auto list = TCOWArrayList<int>::Create();
    Quendo::Testing::TLatch start(WRITERS);

    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w) {
        writers.emplace_back([&, w] {
            start.arrive_and_wait();
            for (int i = 0; i < ITEMS; ++i) {
                if (i % 2 == 0) {
                    list->add(w * ITEMS + i);
                } else {
                    list->addAll({w * ITEMS + i});
                }
            }
        });
    }
    for (auto& t : writers) t.join();

    auto all = list->toArray();
    std::sort(all.begin(), all.end());
    std::vector<int> expected(WRITERS * ITEMS);
    for (int i = 0; i < WRITERS * ITEMS; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(all, expected);
}

}  // namespace
