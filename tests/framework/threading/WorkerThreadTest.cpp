/*
 * Checks a thread object that runs an execute callback and then an optional cleanup callback on a
 * thread of its own. Constructed with true it stays suspended until start, with false it runs at
 * once; waitFor returns when it has ended. The callbacks write to locals of the test, which are
 * declared before the thread so that they outlive it, and are read after waitFor or destruction.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/threading/WorkerThread.h"
#include "tests/support/ThreadPriority.h"

namespace {

using Quendo::System::Threading::WorkerThread::TWorkerThread;

TEST(WorkerThreadTest, RunsExecuteThenCleanupOnItsOwnThread) {
    std::vector<std::string> steps;
    bool executeOnWorker = false;
    TWorkerThread* seen = nullptr;
    TWorkerThread thread(
        true,
        [&](TWorkerThread& self) {
            seen = &self;
            executeOnWorker = self.isCurrentThread();
            steps.push_back("execute");
        },
        [&](TWorkerThread&) { steps.push_back("cleanup"); });
    thread.start();
    thread.waitFor();
    EXPECT_EQ(seen, &thread);
    EXPECT_TRUE(executeOnWorker);
    EXPECT_FALSE(thread.isCurrentThread());
    EXPECT_EQ(steps, (std::vector<std::string>{"execute", "cleanup"}));
    EXPECT_EQ(thread.getFatalException(), nullptr);
}

TEST(WorkerThreadTest, SuspendedThreadRunsNothingUntilStarted) {
    std::atomic<int> runs{0};
    {
        TWorkerThread thread(true, [&](TWorkerThread&) { ++runs; });
        // Waiting for a thread that was never started must return and not block. The count is read
        // after the scope, so it also shows that destruction doesn't run the callback.
        thread.waitFor();
    }
    EXPECT_EQ(runs.load(), 0);
}

TEST(WorkerThreadTest, DestructionRequestsTerminationAndJoins) {
    std::atomic<bool> loopLeft{false};
    {
        TWorkerThread thread(false, [&](TWorkerThread& self) {
            while (!self.isTerminated()) std::this_thread::yield();
            // Nothing in the test asks the thread to stop, so the loop can end only through the
            // destructor's request; a destructor that merely joined would hang.
            loopLeft = true;
        });
    }
    EXPECT_TRUE(loopLeft.load());
}

TEST(WorkerThreadTest, ExceptionEndsTheThreadIsKeptAndCleanupStillRuns) {
    bool cleanedUp = false;
    TWorkerThread thread(
        false, [](TWorkerThread&) { throw std::runtime_error("boom"); },
        [&](TWorkerThread&) { cleanedUp = true; });
    // The exception doesn't come out of waitFor; it is kept for getFatalException.
    thread.waitFor();
    EXPECT_TRUE(cleanedUp);
    ASSERT_NE(thread.getFatalException(), nullptr);
    EXPECT_THROW(std::rethrow_exception(thread.getFatalException()), std::runtime_error);
}

// The lowest ordinary priority, not an idle-only policy, under which the thread
// would get no processor at all while the machine is busy.
TEST(WorkerThreadTest, LowestPriorityIsAppliedOnTheThread) {
    bool lowered = false;
    TWorkerThread thread(
        true, [&](TWorkerThread&) { lowered = Quendo::Testing::currentThreadHasLowestPriority(); });
    // Set while the thread is still suspended; the callback then asks from inside, because the
    // check looks at the current thread.
    thread.setLowestPriority();
    thread.start();
    thread.waitFor();
    EXPECT_TRUE(lowered);
    EXPECT_GE(TWorkerThread::availableProcessors(), 1U);
}

}  // namespace
