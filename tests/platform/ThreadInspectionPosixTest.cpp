// Running a routine on other threads, which POSIX interrupts with a signal.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/ThreadInspection.h"
#include "tests/support/ParkedThreads.h"

namespace {

using Quendo::Platform::visitThreads;
using Quendo::Testing::ownThreadId;
using Quendo::Testing::TParkedThreads;

// Each visit writes the number of the thread it runs on into its slot.
void recordVisitor(void* context, std::size_t index) noexcept {
    // context is the array of slots and index the target's position in it. The slots are atomic
    // because other threads write them while the test's thread owns the array.
    static_cast<std::atomic<long>*>(context)[index].store(::syscall(SYS_gettid));
}

// Runs on the parked thread itself, since a signal mask belongs to a single thread.
void blockAllSignals() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

TEST(ThreadInspectionTest, VisitRunsOnEachThreadItself) {
    TParkedThreads parked(2);
    std::vector<std::uint32_t> targets = parked.ids();
    // The calling thread is a target too, so a visit must also work on the thread that asks for
    // it.
    targets.push_back(ownThreadId());
    std::vector<std::atomic<long>> seen(targets.size());
    const auto visited =
        visitThreads(targets, recordVisitor, seen.data(), std::chrono::seconds(10));
    // Asserted first, because the loop indexes visited by the position of the target.
    ASSERT_EQ(visited.size(), targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_TRUE(visited[i]) << targets[i];
        EXPECT_EQ(seen[i].load(), static_cast<long>(targets[i]));
    }
}

TEST(ThreadInspectionTest, UnreachableThreadsAreAnsweredFalseAndNeverVisited) {
    TParkedThreads blocking(1, blockAllSignals);
    std::uint32_t ended = 0;
    // After join() the thread is gone, and its number names no thread of this program any more.
    std::thread([&] { ended = ownThreadId(); }).join();
    const std::vector<std::uint32_t> targets = {blocking.ids()[0], ended};
    std::vector<std::atomic<long>> seen(targets.size());
    const auto visited =
        visitThreads(targets, recordVisitor, seen.data(), std::chrono::seconds(10));
    EXPECT_EQ(visited, std::vector<bool>({false, false}));
    // The slots start at 0, which is no thread's number, so 0 shows that the visitor never ran.
    EXPECT_EQ(seen[0].load(), 0);
    EXPECT_EQ(seen[1].load(), 0);
}

}  // namespace
