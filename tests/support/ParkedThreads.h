#pragma once
// Threads that wait in parkUntilReleased until the object ends, for tests that
// look at other threads of the process (their numbers, their stacks).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ProcessInfo.h"

namespace Quendo::Testing {

inline std::uint32_t ownThreadId() {
    return Platform::currentThreadId();
}

class TParkedThreads {
public:
    // beforeParking, when given, runs on each thread before it parks.
    explicit TParkedThreads(std::size_t count, void (*beforeParking)() = nullptr) {
        for (std::size_t i = 0; i < count; ++i) {
            FThreads.emplace_back([this, beforeParking] {
                if (beforeParking != nullptr) beforeParking();
                parkUntilReleased(*this);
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
    TParkedThreads(const TParkedThreads&) = delete;
    TParkedThreads& operator=(const TParkedThreads&) = delete;

    // The parked threads' numbers.
    std::vector<std::uint32_t> ids() {
        const std::lock_guard<std::mutex> hold(FMutex);
        return FIds;
    }

private:
    // Not inlined, so the routine shows in the parked threads' stacks.
    [[gnu::noinline]] static void parkUntilReleased(TParkedThreads& self) {
        std::unique_lock<std::mutex> hold(self.FMutex);
        self.FIds.push_back(ownThreadId());
        self.FChanged.notify_all();
        self.FChanged.wait(hold, [&] { return self.FReleased; });
    }

    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<std::uint32_t> FIds;
    bool FReleased = false;
    std::vector<std::thread> FThreads;
};

}  // namespace Quendo::Testing
