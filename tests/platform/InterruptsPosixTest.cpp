// Interrupt requests as POSIX signals: pending from the moment they are sent
// (Windows runs its console's handler later, on a thread of its own), ignored ones
// neither blocked nor taken, and the blocking that the watch restores.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "platform/Interrupts.h"

namespace {

using namespace std::chrono_literals;
using Quendo::Platform::TInterruptWatch;

bool isBlocked(int signal) {
    sigset_t current;
    pthread_sigmask(SIG_SETMASK, nullptr, &current);
    return sigismember(&current, signal) == 1;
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
