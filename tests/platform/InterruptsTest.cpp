// Interrupt requests taken by the watch: from the own thread, from the process,
// and while other threads that were started under the watch run; ignored ones
// stay ignored, and the overdue handler runs when the program outlasts a request.
// POSIX only: the requests are signals sent with kill; under wine a test program
// has no console that GenerateConsoleCtrlEvent could send Ctrl-C through.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "platform/Interrupts.h"

namespace {

using namespace std::chrono_literals;
using Quendo::Platform::TInterruptWatch;

bool isBlocked(int signal) {
    sigset_t current;
    pthread_sigmask(SIG_SETMASK, nullptr, &current);
    return sigismember(&current, signal) == 1;
}

TEST(InterruptWatchTest, TakesEachRequestOnce) {
    for (const int signal : {SIGINT, SIGTERM}) {
        TInterruptWatch watch;
        EXPECT_FALSE(watch.waitForInterrupt(0ms));
        ASSERT_EQ(::kill(::getpid(), signal), 0);
        EXPECT_TRUE(watch.waitForInterrupt(10s)) << signal;
        EXPECT_FALSE(watch.waitForInterrupt(1ms)) << signal;
    }
}

// A request sent to the process while another thread runs reaches the watch and
// not the thread (which would end the process by the default action).
TEST(InterruptWatchTest, ThreadsStartedUnderTheWatchLeaveRequestsToIt) {
    TInterruptWatch watch;
    std::thread other([] { ::kill(::getpid(), SIGTERM); });
    other.join();
    EXPECT_TRUE(watch.waitForInterrupt(10s));
}

// A request counts from the moment it is sent, before the watch's thread has run
// to take it: a program that asks just then still ends as interrupted.
TEST(InterruptWatchTest, ARequestCountsBeforeTheWatchHasTakenIt) {
    for (int round = 0; round < 50; ++round) {
        TInterruptWatch watch;
        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
        ASSERT_TRUE(watch.hasRequest()) << round;
    }
}

// What the starting process ignored (nohup, "trap '' INT") is neither blocked nor
// taken: it stays ignored.
TEST(InterruptWatchTest, IgnoredRequestsStayIgnored) {
    const auto previous = std::signal(SIGINT, SIG_IGN);
    {
        TInterruptWatch watch;
        EXPECT_FALSE(isBlocked(SIGINT));
        EXPECT_TRUE(isBlocked(SIGTERM));
        ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
        EXPECT_FALSE(watch.waitForInterrupt(100ms));
        EXPECT_FALSE(watch.hasRequest());
    }
    std::signal(SIGINT, previous);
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
        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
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
        ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
        EXPECT_TRUE(watch.waitForInterrupt(10s));
    }
    EXPECT_EQ(runs, 1);
}

TEST(InterruptWatchTest, EndingTheWatchRestoresTheBlocking) {
    ASSERT_FALSE(isBlocked(SIGTERM));
    {
        TInterruptWatch watch;
        EXPECT_TRUE(isBlocked(SIGTERM));
        EXPECT_TRUE(isBlocked(SIGINT));
    }
    EXPECT_FALSE(isBlocked(SIGTERM));
    EXPECT_FALSE(isBlocked(SIGINT));
}

}  // namespace
