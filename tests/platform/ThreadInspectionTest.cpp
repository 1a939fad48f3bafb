#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ThreadInspection.h"

namespace {

using Quendo::Platform::listThreadIds;
using Quendo::Platform::visitThreads;

std::uint32_t ownThreadId() {
    return static_cast<std::uint32_t>(::gettid());
}

// Threads that wait until released; optionally with every signal blocked.
class TParkedThreads {
public:
    TParkedThreads(std::size_t count, bool blockSignals) {
        for (std::size_t i = 0; i < count; ++i) {
            FThreads.emplace_back([this, blockSignals] {
                if (blockSignals) {
                    sigset_t all;
                    sigfillset(&all);
                    pthread_sigmask(SIG_BLOCK, &all, nullptr);
                }
                std::unique_lock<std::mutex> hold(FMutex);
                FIds.push_back(ownThreadId());
                FChanged.notify_all();
                FChanged.wait(hold, [this] { return FReleased; });
            });
        }
        std::unique_lock<std::mutex> hold(FMutex);
        FChanged.wait(hold, [&] { return FIds.size() == count; });
    }
    ~TParkedThreads() {
        {
            const std::lock_guard<std::mutex> hold(FMutex);
            FReleased = true;
        }
        FChanged.notify_all();
        for (auto& thread : FThreads) thread.join();
    }
    std::vector<std::uint32_t> ids() {
        const std::lock_guard<std::mutex> hold(FMutex);
        return FIds;
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<std::uint32_t> FIds;
    bool FReleased = false;
    std::vector<std::thread> FThreads;
};

// Each visit writes the number of the thread it runs on into its slot.
void recordVisitor(void* context, std::size_t index) noexcept {
    static_cast<std::atomic<long>*>(context)[index].store(::syscall(SYS_gettid));
}

TEST(ThreadInspectionTest, ListsTheLiveThreads) {
    TParkedThreads parked(2, false);
    const auto ids = listThreadIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), ownThreadId()), ids.end());
    for (const auto id : parked.ids()) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    }
}

TEST(ThreadInspectionTest, VisitRunsOnEachThreadItself) {
    TParkedThreads parked(2, false);
    std::vector<std::uint32_t> targets = parked.ids();
    targets.push_back(ownThreadId());
    std::vector<std::atomic<long>> seen(targets.size());
    const auto visited =
        visitThreads(targets, recordVisitor, seen.data(), std::chrono::seconds(10));
    ASSERT_EQ(visited.size(), targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_TRUE(visited[i]) << targets[i];
        EXPECT_EQ(seen[i].load(), static_cast<long>(targets[i]));
    }
}

TEST(ThreadInspectionTest, UnreachableThreadsAreAnsweredFalseAndNeverVisited) {
    TParkedThreads blocking(1, true);
    std::uint32_t ended = 0;
    std::thread([&] { ended = ownThreadId(); }).join();
    const std::vector<std::uint32_t> targets = {blocking.ids()[0], ended};
    std::vector<std::atomic<long>> seen(targets.size());
    const auto visited =
        visitThreads(targets, recordVisitor, seen.data(), std::chrono::seconds(10));
    EXPECT_EQ(visited, std::vector<bool>({false, false}));
    EXPECT_EQ(seen[0].load(), 0);
    EXPECT_EQ(seen[1].load(), 0);
}

}  // namespace
