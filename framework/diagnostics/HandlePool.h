#pragma once
// A pool of unique 64-bit numbers (thread-local variable keys, exception
// identifiers, module thread ids).
//
// TNaiveHandlePool hands out start + 1, start + 2, ... in the order of the requests
// and never reuses a number: returnHandle does nothing. Once the largest 64-bit value
// has been handed out, getHandle raises EHandlePoolException "No more handles
// available" (and keeps doing so).
//
// Thread safety: every operation may be called from any thread at once; getHandle is
// lock-free (one compare-and-swap loop on FNextHandle). Held by std::shared_ptr.
// The pool is header-only so that the thread-local storage below this library can
// draw keys from it without linking to it.

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Utils::HandlePool {

QUENDO_DECLARE_EXCEPTION(EHandlePoolException, Quendo::System::Exception);

class IHandlePool {
public:
    virtual ~IHandlePool() = default;
    virtual std::uint64_t getHandle() = 0;
    virtual void returnHandle(std::uint64_t handle) = 0;
};

class TNaiveHandlePool final : public IHandlePool {
public:
    // The first getHandle answers startValue + 1.
    explicit TNaiveHandlePool(std::uint64_t startValue) noexcept : FNextHandle(startValue) {}

    static std::shared_ptr<IHandlePool> Create(std::uint64_t startValue) {
        return std::make_shared<TNaiveHandlePool>(startValue);
    }

    std::uint64_t getHandle() override {
        std::uint64_t current = FNextHandle.load(std::memory_order_relaxed);
        do {
            if (current == std::numeric_limits<std::uint64_t>::max()) {
                throw EHandlePoolException("No more handles available");
            }
        } while (
            !FNextHandle.compare_exchange_weak(current, current + 1, std::memory_order_relaxed));
        return current + 1;
    }

    // Handles are never reused, so there is nothing to take back.
    void returnHandle(std::uint64_t) override {}

private:
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    // The last handle handed out (the start value before the first).
    std::atomic<std::uint64_t> FNextHandle;
};

}  // namespace Quendo::System::Utils::HandlePool
