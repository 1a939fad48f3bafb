// Interrupt requests taken by the watch: from the own thread, from the process and
// while other threads that were started under the watch run, and the overdue
// handler that runs when the program outlasts a request.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Interrupts.h"
#include "tests/support/InterruptRequests.h"

namespace {

using namespace std::chrono_literals;
using Quendo::Platform::TInterruptWatch;
using Quendo::Testing::interruptRequestKinds;
using Quendo::Testing::sendInterruptRequest;

TEST(InterruptWatchTest, TakesEachRequestOnce) {
    for (const int kind : interruptRequestKinds()) {
        TInterruptWatch watch;
        EXPECT_FALSE(watch.waitForInterrupt(0ms));
        ASSERT_TRUE(sendInterruptRequest(kind));
        EXPECT_TRUE(watch.waitForInterrupt(10s)) << kind;
        EXPECT_FALSE(watch.waitForInterrupt(1ms)) << kind;
    }
}

// A request sent to the process while another thread runs reaches the watch and
// not the thread (where the default action would end the process).
TEST(InterruptWatchTest, ThreadsStartedUnderTheWatchLeaveRequestsToIt) {
    TInterruptWatch watch;
    std::thread other([] { sendInterruptRequest(interruptRequestKinds().back()); });
    other.join();
    EXPECT_TRUE(watch.waitForInterrupt(10s));
}

// The overdue handler runs once the grace after the first request has passed, on
// the watch's own thread; a watch that ends before runs none.
TEST(InterruptWatchTest, TheOverdueHandlerRunsAfterTheGrace) {
    std::atomic<int> runs{0};
    std::atomic<bool> onOwnThread{false};
    const auto caller = std::this_thread::get_id();
    {
        TInterruptWatch watch;
        watch.setOverdueHandler(200ms, [&] {
            onOwnThread = std::this_thread::get_id() != caller;
            ++runs;
        });
        ASSERT_TRUE(sendInterruptRequest(interruptRequestKinds().back()));
        const auto sent = std::chrono::steady_clock::now();
        while (runs == 0 && std::chrono::steady_clock::now() - sent < 5s) {
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_GE(std::chrono::steady_clock::now() - sent, 200ms);
        EXPECT_TRUE(watch.hasRequest());
        EXPECT_TRUE(watch.waitForInterrupt(0ms));
        EXPECT_FALSE(watch.hasRequest());
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onOwnThread);
    {
        TInterruptWatch watch;
        watch.setOverdueHandler(1h, [&] { ++runs; });
        ASSERT_TRUE(sendInterruptRequest(interruptRequestKinds().front()));
        EXPECT_TRUE(watch.waitForInterrupt(10s));
    }
    EXPECT_EQ(runs, 1);
}

}  // namespace
