// Interrupt requests taken by the watch: from the own thread, from the process,
// and while other threads that were started under the watch run.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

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
