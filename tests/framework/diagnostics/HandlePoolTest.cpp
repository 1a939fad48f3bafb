/*
 * Checks that the pool counts upwards from its start value, never gives a number twice, and raises
 * when the numbers run out instead of wrapping around.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "framework/diagnostics/HandlePool.h"

namespace {

using Quendo::System::Utils::HandlePool::EHandlePoolException;
using Quendo::System::Utils::HandlePool::TNaiveHandlePool;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

TEST(HandlePoolTest, HandsOutTheNumbersAfterTheStartValueAndNeverReusesOne) {
    // The start value itself is not handed out, so 0 gives 1 first.
    const auto pool = TNaiveHandlePool::Create(0);
    EXPECT_EQ(pool->getHandle(), 1U);
    EXPECT_EQ(pool->getHandle(), 2U);
    // Returned handles are not recycled: the next one is 3, neither 1 nor 2.
    pool->returnHandle(2);
    pool->returnHandle(1);
    EXPECT_EQ(pool->getHandle(), 3U);
    // Past the signed range, where an offset counter would go wrong.
    const auto high = TNaiveHandlePool::Create(std::uint64_t{1} << 63);
    EXPECT_EQ(high->getHandle(), (std::uint64_t{1} << 63) + 1);
}

TEST(HandlePoolTest, RaisesOnceTheLargestHandleIsHandedOut) {
    // This start value leaves exactly one handle.
    const auto pool = TNaiveHandlePool::Create(kMax - 1);
    EXPECT_EQ(pool->getHandle(), kMax);
    // Asked twice, because the failed request must not move the counter on to 0 and make handles
    // available again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_THAT([&] { pool->getHandle(); },
                    ThrowsMessage<EHandlePoolException>(StrEq("No more handles available")));
    }
    EXPECT_THROW(TNaiveHandlePool::Create(kMax)->getHandle(), EHandlePoolException);
}

TEST(HandlePoolTest, ConcurrentRequestsGetDistinctConsecutiveHandles) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    const auto pool = TNaiveHandlePool::Create(0);
    std::vector<std::vector<std::uint64_t>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread appends only to its own vector, and the outer vector is not resized
            // meanwhile, so no lock is needed.
            for (int i = 0; i < kPerThread; ++i) got[t].push_back(pool->getHandle());
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<std::uint64_t> all;
    for (const auto& handles : got) {
        EXPECT_TRUE(std::is_sorted(handles.begin(), handles.end()));
        all.insert(all.end(), handles.begin(), handles.end());
    }
    std::sort(all.begin(), all.end());
    // Sorted together, the 4 * 2000 handles must be 1 to 8000. A duplicate or a gap would shift a
    // value away from its index.
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], i + 1);
}

}  // namespace
