#pragma once
// A single-use thread barrier with std::latch's operations, over a mutex and a
// condition variable. The tests use it instead of std::latch: libstdc++ 12 builds
// std::latch on its atomic waits, which on systems without futexes (mingw-w64)
// miss wake-ups, so a test would hang on Windows for no fault of the code under test.

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace Quendo::Testing {

class TLatch {
public:
    explicit TLatch(std::ptrdiff_t expected) : FCount(expected) {}
    TLatch(const TLatch&) = delete;
    TLatch& operator=(const TLatch&) = delete;

    void count_down(std::ptrdiff_t n = 1) {
        const std::lock_guard<std::mutex> hold(FMutex);
        FCount -= n;
        if (FCount <= 0) FReached.notify_all();
    }
    bool try_wait() const {
        const std::lock_guard<std::mutex> hold(FMutex);
        return FCount <= 0;
    }
    void wait() const {
        std::unique_lock<std::mutex> hold(FMutex);
        FReached.wait(hold, [this] { return FCount <= 0; });
    }
    void arrive_and_wait(std::ptrdiff_t n = 1) {
        count_down(n);
        wait();
    }

private:
    mutable std::mutex FMutex;
    mutable std::condition_variable FReached;
    std::ptrdiff_t FCount;
};

}  // namespace Quendo::Testing
