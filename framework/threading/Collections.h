#pragma once
// A bounded first-in-first-out queue whose consumers wait for values and whose
// producers wait for free places; closing it wakes every waiter.
//
// Ownership: values are moved into the queue and moved out to the taker; values
// still queued are destroyed by close and with the queue. Hold the queue through
// std::shared_ptr<IBlockingQueue<T>> where it is shared.
//
// Errors: the constructor raises EArgumentOutOfRangeException for a size of 0 and
// Quendo::System::Exception for a negative size; put raises EWaitInterruptedException
// "put was interrupted" and take "take was interrupted" when the queue is (or
// becomes) closed. offer and poll answer false and empty instead. Diagnostics go to
// the queue's own logger (a null logger when none was given).
//
// Thread safety: every operation may be called from any number of threads at once.
// Values leave in the order they entered. FCountMutex guards the two counts and
// FClosed; FInMutex guards the in-queue, FOutMutex the out-queue. Producers append
// to the in-queue; a consumer takes from the out-queue and, only when that is empty,
// swaps in the whole in-queue. Lock order: FCountMutex is never held with the
// other two; FOutMutex before FInMutex. No lock is held while waiting.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "framework/lang/Exceptions.h"
#include "framework/lang/Monads.h"
#include "framework/lang/Supplier.h"
#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"
#include "framework/logging/NullLogger.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/Mutex.h"

namespace Quendo::System::Threading::Collections {

namespace CSAdapter = Quendo::System::Lang::Synchronization::SRWLock::CSAdapter;
using Quendo::System::Lang::Synchronization::TMutex;
using Quendo::System::Lang::Synchronization::TMutexGuard;

// A wait of the queue ended because the queue was closed.
QUENDO_DECLARE_EXCEPTION(EWaitInterruptedException, Quendo::System::Exception);
// A numeric argument lies outside its valid range.
QUENDO_DECLARE_EXCEPTION(EArgumentOutOfRangeException, Quendo::System::Exception);

// Timeout value that waits without limit.
inline constexpr std::uint32_t INFINITE_TIMEOUT = 0xFFFFFFFF;

template <typename T>
class IBlockingQueue {
public:
    virtual ~IBlockingQueue() = default;
    // Appends value, waiting without limit for a free place.
    virtual void put(T value) = 0;
    // The oldest value, waiting without limit for one.
    virtual T take() = 0;
    // Appends value when a place frees up within timeout milliseconds; false on
    // time-out or when the queue is closed (value is then dropped).
    virtual bool offer(T value, std::uint32_t timeout) = 0;
    // The oldest value when one arrives within timeout milliseconds; empty on
    // time-out, on a closed queue, or for a null reference taken out.
    virtual Lang::Functional::Monads::IOptional<T> poll(std::uint32_t timeout) = 0;
    // The number of queued values.
    virtual std::int32_t size() const = 0;
    virtual bool isEmpty() const = 0;
    // Discards every queued value and wakes every waiter; later calls do nothing.
    virtual void close() = 0;
    virtual bool isClosed() const = 0;
};

template <typename T>
class TBlockingQueue final : public IBlockingQueue<T> {
public:
    using TLogger = Logging::Logging::ILogger<Logging::Common::TLogItem>;

    TBlockingQueue(std::int32_t maximumSize, std::shared_ptr<TLogger> logger)
        : FLogger(Logging::NullLogger::orNullLogger(std::move(logger))),
          FMaximumSize(maximumSize),
          FFreePlaces(maximumSize) {
        FLogger->trace("Creating blocking queue with size: " + std::to_string(maximumSize));
        if (maximumSize == 0) {
            throw FLogger->throwing(
                EArgumentOutOfRangeException("maximumSize must be greater than zero"));
        }
        if (maximumSize < 0) {
            FLogger->error("Could not create windows synchronization primitive");
            throw FLogger->throwing(
                Quendo::System::Exception("Could not create windows synchronization primitive"));
        }
    }
    ~TBlockingQueue() override { close(); }
    TBlockingQueue(const TBlockingQueue&) = delete;
    TBlockingQueue& operator=(const TBlockingQueue&) = delete;

    std::int32_t getMaximumSize() const noexcept { return FMaximumSize; }

    void put(T value) override {
        if (!offer(std::move(value), INFINITE_TIMEOUT)) {
            throw FLogger->throwing(EWaitInterruptedException("put was interrupted"));
        }
    }

    T take() override {
        auto value = poll(INFINITE_TIMEOUT);
        if (!value.isPresent()) throw FWaitInterruptedSupplier();
        return std::move(value).get();
    }

    bool offer(T value, std::uint32_t timeout) override {
        {
            TMutexGuard lock(FCountMutex);
            if (!waitUntil(lock, FNotFull, timeout, [this]() QUENDO_REQUIRES(FCountMutex) {
                    return FFreePlaces > 0 || FClosed;
                })) {
                return false;
            }
            if (FFreePlaces == 0) return false;  // closed while waiting
            if (FClosed) {
                lock.unlock();
                FLogger->warn("Offering failed, queue already closed");
                return false;
            }
            --FFreePlaces;
        }
        {
            CSAdapter::TSRWLockGuard in(FInMutex);
            FInternalInQueue.push_back(std::move(value));
        }
        bool closedMeanwhile = false;
        {
            TMutexGuard lock(FCountMutex);
            ++FQueuedValues;
            closedMeanwhile = FClosed;
        }
        FNotEmpty.notify_one();
        if (closedMeanwhile) clearQueues();
        return true;
    }

    Lang::Functional::Monads::IOptional<T> poll(std::uint32_t timeout) override {
        using Lang::Functional::Monads::TOptional;
        {
            TMutexGuard lock(FCountMutex);
            if (!waitUntil(lock, FNotEmpty, timeout, [this]() QUENDO_REQUIRES(FCountMutex) {
                    return FQueuedValues > 0 || FClosed;
                })) {
                return TOptional<T>::empty();
            }
            if (FQueuedValues == 0) return TOptional<T>::empty();  // closed while waiting
            if (FClosed) {
                lock.unlock();
                FLogger->warn("Polling failed, queue already closed");
                return TOptional<T>::empty();
            }
            --FQueuedValues;
        }
        T value{};
        {
            CSAdapter::TSRWLockGuard out(FOutMutex);
            if (FInternalOutQueue.empty()) {
                CSAdapter::TSRWLockGuard in(FInMutex);
                FInternalOutQueue.swap(FInternalInQueue);
            }
            // A close between the count and here has emptied both queues.
            if (FInternalOutQueue.empty()) return TOptional<T>::empty();
            value = std::move(FInternalOutQueue.front());
            FInternalOutQueue.pop_front();
        }
        {
            TMutexGuard lock(FCountMutex);
            ++FFreePlaces;
        }
        FNotFull.notify_one();
        return TOptional<T>::fromNullable(std::move(value));
    }

    std::int32_t size() const override {
        CSAdapter::TSRWLockGuard out(FOutMutex);
        CSAdapter::TSRWLockGuard in(FInMutex);
        return static_cast<std::int32_t>(FInternalInQueue.size() + FInternalOutQueue.size());
    }

    bool isEmpty() const override { return size() == 0; }

    void close() override {
        {
            TMutexGuard lock(FCountMutex);
            if (FClosed) return;
            FClosed = true;
        }
        FLogger->trace("Queue closed");
        clearQueues();
        FNotEmpty.notify_all();
        FNotFull.notify_all();
    }

    bool isClosed() const override {
        TMutexGuard lock(FCountMutex);
        return FClosed;
    }

private:
    template <typename Predicate>
    static bool waitUntil(TMutexGuard& lock, std::condition_variable& condition,
                          std::uint32_t timeout, Predicate ready) {
        if (timeout == INFINITE_TIMEOUT) {
            lock.wait(condition, ready);
            return true;
        }
        return lock.waitFor(condition, std::chrono::milliseconds(timeout), ready);
    }

    // Values are destroyed outside the locks: a value's destructor may log.
    void clearQueues() {
        std::deque<T> discardedOut;
        std::deque<T> discardedIn;
        {
            CSAdapter::TSRWLockGuard out(FOutMutex);
            discardedOut.swap(FInternalOutQueue);
        }
        {
            CSAdapter::TSRWLockGuard in(FInMutex);
            discardedIn.swap(FInternalInQueue);
        }
    }

    std::shared_ptr<TLogger> FLogger;
    const std::int32_t FMaximumSize;
    const Lang::Functional::Supplier::ISupplier<EWaitInterruptedException>
        FWaitInterruptedSupplier = [] { return EWaitInterruptedException("take was interrupted"); };

    mutable TMutex FCountMutex;
    std::condition_variable FNotFull;
    std::condition_variable FNotEmpty;
    std::int32_t FFreePlaces QUENDO_GUARDED_BY(FCountMutex);
    std::int32_t FQueuedValues QUENDO_GUARDED_BY(FCountMutex) = 0;
    bool FClosed QUENDO_GUARDED_BY(FCountMutex) = false;

    mutable CSAdapter::TSRWLockCSAdapter FInMutex;
    mutable CSAdapter::TSRWLockCSAdapter FOutMutex;
    std::deque<T> FInternalInQueue QUENDO_GUARDED_BY(FInMutex);
    std::deque<T> FInternalOutQueue QUENDO_GUARDED_BY(FOutMutex);
};

}  // namespace Quendo::System::Threading::Collections
