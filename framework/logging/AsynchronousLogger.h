#pragma once
// The logger behind all named loggers: copies each item into a blocking queue and
// returns; one worker thread at the lowest ordinary priority (nice 19) hands the
// items, in queue order, to the wrapped logger.
//
// Flush and finalize travel through the queue as markers, so they act after every
// item queued before them; the caller waits for the marker at most 5 seconds. The
// worker flushes the outputs after an entry from LOG_LEVEL_WARN up, at the latest
// one second after it delivered an entry, every 1000 items and when idle.
// While no worker loop runs (before start, after terminate, when the thread could
// not be created, or after the loop ended by an exception) queued items are
// delivered on the calling thread instead. terminate drains the queue and joins the
// worker; nothing queued before it is lost.
//
// Ownership: the logger owns the queue, the worker thread and a reference to the
// wrapped logger (a null logger when none was given). Queued items are clones owned
// by their queue entries. Destruction terminates the worker and joins it.
//
// Errors: an exception from the wrapped logger during a delivery on the caller's
// thread reaches the caller; one on the worker ends the worker loop, after which the
// logger delivers on the callers' threads.
//
// Thread safety: every operation may be called from any thread at once. Locks, in
// the order they are taken: FQueueCriticalSection (held by the worker for its whole
// loop, tried without waiting by the delivery on a caller's thread: whoever holds it
// is the queue's only consumer), then FLoggingCriticalSection (held around every
// call into the wrapped logger, so that logger sees one thread at a time).
// FThreadControlCriticalSection is held only by start and terminate, guards
// FLoggerThread, and is never taken while the other two are held. The state flags
// are atomics, changed only under FThreadControlCriticalSection (FWorkerLoopFailed
// by the worker as it leaves its loop).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "framework/logging/Common.h"
#include "framework/logging/LoggerBase.h"
#include "framework/logging/Logging.h"
#include "framework/logging/NullLogger.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/Collections.h"
#include "framework/threading/Mutex.h"
#include "framework/threading/WorkerThread.h"

namespace Quendo::Common::Logging::AsynchronousLogger {

using Quendo::System::Logging::Common::eLOG_LEVEL;
using Quendo::System::Logging::Common::ILoggerInformation;
using Quendo::System::Logging::Logging::ILogger;
using Quendo::System::Logging::Logging::TLoggerBase;
namespace CSAdapter = Quendo::System::Lang::Synchronization::SRWLock::CSAdapter;
namespace Synchronization = Quendo::System::Lang::Synchronization;
namespace Collections = Quendo::System::Threading::Collections;
namespace WorkerThread = Quendo::System::Threading::WorkerThread;

// How long flush and finalize wait for their marker, and how long the worker waits
// for an item before it flushes the outputs.
inline constexpr std::uint32_t MARKER_WAIT_MILLISECONDS = 5000;
inline constexpr std::uint32_t IDLE_FLUSH_MILLISECONDS = 5000;
// The longest an entry the worker has delivered waits in the outputs' buffers
// before they are flushed, so that a process killed without warning loses at most
// this much of its log. Entries from LOG_LEVEL_WARN up are flushed at once.
inline constexpr std::uint32_t PENDING_FLUSH_MILLISECONDS = 1000;
// The worker flushes the outputs at least once per this many items.
inline constexpr std::uint64_t FLUSH_EVERY_ITEMS = 1000;

enum eQUEUE_ITEM_TYPE : std::uint8_t {
    QUEUE_ITEM_TYPE_LOG = 0,
    QUEUE_ITEM_TYPE_POISON = 1,
    QUEUE_ITEM_TYPE_FLUSH = 2,
    QUEUE_ITEM_TYPE_FINALIZE = 3,
};

// One entry of the logger's queue; shared by the queue and a waiting caller.
template <typename TItem>
class IQueueItem {
public:
    virtual ~IQueueItem() = default;
    virtual eQUEUE_ITEM_TYPE getItemType() const = 0;
};

template <typename TItem>
class TQueueItemBase : public IQueueItem<TItem> {
public:
    explicit TQueueItemBase(eQUEUE_ITEM_TYPE queueItemType) : FQueueItemType(queueItemType) {}
    eQUEUE_ITEM_TYPE getItemType() const override { return FQueueItemType; }

private:
    const eQUEUE_ITEM_TYPE FQueueItemType;
};

// A log item travelling to the worker: an owned clone of what was logged.
template <typename TItem>
class TLogQueueItem final : public TQueueItemBase<TItem> {
public:
    explicit TLogQueueItem(const TItem& item)
        : TQueueItemBase<TItem>(QUEUE_ITEM_TYPE_LOG), FLogItem(item.clone()) {}
    const TItem& getLogItem() const { return *FLogItem; }

private:
    const std::unique_ptr<TItem> FLogItem;
};

// A flush or finalize marker with a manual-reset event: set once the worker (or a
// delivery on a caller's thread) has handled the marker.
template <typename TItem>
class TEventQueueItem final : public TQueueItemBase<TItem> {
public:
    using TQueueItemBase<TItem>::TQueueItemBase;

    void setEvent() {
        {
            Synchronization::TMutexGuard lock(FEventMutex);
            FSignalled = true;
        }
        FEvent.notify_all();
    }
    // True when the event was set within timeout milliseconds.
    bool waitForEvent(std::uint32_t timeout) {
        Synchronization::TMutexGuard lock(FEventMutex);
        return lock.waitFor(FEvent, std::chrono::milliseconds(timeout),
                            [this]() QUENDO_REQUIRES(FEventMutex) { return FSignalled; });
    }

private:
    Synchronization::TMutex FEventMutex;
    std::condition_variable FEvent;
    bool FSignalled QUENDO_GUARDED_BY(FEventMutex) = false;
};

template <typename TItem>
class TPoisonQueueItem final : public TQueueItemBase<TItem> {
public:
    TPoisonQueueItem() : TQueueItemBase<TItem>(QUEUE_ITEM_TYPE_POISON) {}
};

template <typename TItem>
class TAsynchronousLogger final : public TLoggerBase<TItem>, public ILoggerInformation {
public:
    using ILogger<TItem>::throwing;
    using TQueueEntry = std::shared_ptr<IQueueItem<TItem>>;

    explicit TAsynchronousLogger(std::shared_ptr<ILogger<TItem>> logger)
        : FLoggerInformation(std::dynamic_pointer_cast<ILoggerInformation>(logger)),
          FLoggingStrategy(
              logger ? std::move(logger)
                     : std::make_shared<System::Logging::NullLogger::TNullLogger<TItem>>()),
          FSynchronizedQueue(std::make_shared<Collections::TBlockingQueue<TQueueEntry>>(
              std::numeric_limits<std::int32_t>::max(), nullptr)) {}

    // Terminates and joins the worker; what is still queued is delivered here.
    ~TAsynchronousLogger() override {
        try {
            terminate();
        } catch (...) {
            // The wrapped logger failed on the last delivery; nothing is left to tell.
        }
        CSAdapter::TSRWLockGuard control(FThreadControlCriticalSection);
        FLoggerThread.reset();
    }

    // Starts the worker. Does nothing once started, terminated or failed; when the
    // thread cannot be created the logger stays synchronous for good.
    void start() {
        if (FFatalThreadError || FThreadStarted || FThreadTerminated) return;
        CSAdapter::TSRWLockGuard control(FThreadControlCriticalSection);
        if (FFatalThreadError || FThreadStarted || FThreadTerminated) return;
        try {
            auto thread = std::make_unique<WorkerThread::TWorkerThread>(
                true, [this](WorkerThread::TWorkerThread& self) { workerLoop(self); });
            thread->setLowestPriority();
            thread->start();
            FLoggerThread = std::move(thread);
            FThreadStarted = true;
        } catch (const std::system_error&) {
            FFatalThreadError = true;
        }
    }

    // Flushes, stops the worker after everything queued before, joins it and
    // delivers what is left on this thread; from then on the logger is synchronous.
    // A second call does nothing; on the worker thread itself only the flush happens.
    void terminate() {
        if (FFatalThreadError || FThreadTerminated) return;
        flush();
        CSAdapter::TSRWLockGuard control(FThreadControlCriticalSection);
        if (FFatalThreadError || FThreadTerminated) return;
        if (!FThreadStarted) {
            FThreadTerminated = true;
            return;
        }
        if (FLoggerThread->isCurrentThread()) return;
        try {
            FSynchronizedQueue->put(std::make_shared<TPoisonQueueItem<TItem>>());
        } catch (const Collections::EWaitInterruptedException&) {
            FLoggerThread->terminate();
        }
        FLoggerThread->waitFor();
        FThreadTerminated = true;
        deliverSynchronously();
    }

    // Returns when the wrapped logger has flushed everything queued before, or after
    // 5 seconds.
    void flush() override { exchangeMarker(QUEUE_ITEM_TYPE_FLUSH, MARKER_WAIT_MILLISECONDS); }
    // The same, waiting at most limit milliseconds: for a program that must end
    // soon, also when an output's write does not return.
    void flushWithin(std::uint32_t limit) { exchangeMarker(QUEUE_ITEM_TYPE_FLUSH, limit); }

    eLOG_LEVEL getLogLevel() const override { return this->getLevel(); }
    // The wrapped logger's log after a flush; empty when it keeps none.
    std::string getLog() const override {
        // getLog is const in ILoggerInformation, yet the log is read after a flush.
        auto& self = const_cast<TAsynchronousLogger&>(*this);
        self.flush();
        if (!FLoggerInformation) return {};
        CSAdapter::TSRWLockGuard logging(self.FLoggingCriticalSection);
        return FLoggerInformation->getLog();
    }

protected:
    void handleItem(const TItem& item) override {
        if (!System::Logging::Common::passesLevelFilter(item.getLevel(), this->getLevel())) return;
        try {
            FSynchronizedQueue->put(std::make_shared<TLogQueueItem<TItem>>(item));
        } catch (const Collections::EWaitInterruptedException&) {
            requestWorkerTermination();
            return;
        }
        if (!isWorkerRunning()) deliverSynchronously();
    }

    void handleFinalize() override {
        exchangeMarker(QUEUE_ITEM_TYPE_FINALIZE, MARKER_WAIT_MILLISECONDS);
    }

private:
    bool isWorkerRunning() const noexcept {
        return FThreadStarted && !FThreadTerminated && !FFatalThreadError && !FWorkerLoopFailed;
    }

    void requestWorkerTermination() {
        CSAdapter::TSRWLockGuard control(FThreadControlCriticalSection);
        if (FLoggerThread) FLoggerThread->terminate();
    }

    void exchangeMarker(eQUEUE_ITEM_TYPE type, std::uint32_t wait) {
        auto marker = std::make_shared<TEventQueueItem<TItem>>(type);
        try {
            FSynchronizedQueue->put(marker);
        } catch (const Collections::EWaitInterruptedException&) {
            requestWorkerTermination();
            return;
        }
        // A worker that has started but not yet taken the queue delivers the marker
        // itself; only without a worker does the caller deliver at once.
        if (!isWorkerRunning()) deliverSynchronously();
        if (!marker->waitForEvent(wait)) deliverSynchronously();
    }

    // The worker thread's closure.
    void workerLoop(WorkerThread::TWorkerThread& thread) {
        try {
            runWorkerLoop(thread);
        } catch (...) {
            // Set once the queue lock is free: callers' threads deliver from here on.
            FWorkerLoopFailed = true;
            const auto failure = std::current_exception();
            // Hand over what is queued now, so that no caller waits out a marker the
            // loop will never see. A second failure ends this early; the callers'
            // deliveries and terminate pick up the rest.
            try {
                deliverSynchronously();
            } catch (...) {
            }
            std::rethrow_exception(failure);
        }
    }

    void runWorkerLoop(WorkerThread::TWorkerThread& thread) {
        using TClock = std::chrono::steady_clock;
        CSAdapter::TSRWLockGuard queue(FQueueCriticalSection);
        std::uint64_t count = 0;
        // When the oldest entry not yet flushed was delivered; empty: none waits.
        std::optional<TClock::time_point> pendingSince;
        const auto flushPending = [this, &pendingSince] {
            flushWrapped();
            pendingSince.reset();
        };
        while (true) {
            try {
                std::uint32_t timeout = IDLE_FLUSH_MILLISECONDS;
                if (pendingSince) {
                    const auto due = *pendingSince +
                                     std::chrono::milliseconds(PENDING_FLUSH_MILLISECONDS) -
                                     TClock::now();
                    timeout = static_cast<std::uint32_t>(std::max<std::int64_t>(
                        0, std::chrono::ceil<std::chrono::milliseconds>(due).count()));
                }
                auto entry = FSynchronizedQueue->poll(timeout);
                if (entry.isPresent()) {
                    ++count;
                    const auto type = entry.get()->getItemType();
                    if (count % FLUSH_EVERY_ITEMS == 0 && type != QUEUE_ITEM_TYPE_FLUSH) {
                        flushPending();
                    }
                    handleEntry(*entry.get(), &thread);
                    if (type == QUEUE_ITEM_TYPE_FLUSH) {
                        pendingSince.reset();
                    } else if (type == QUEUE_ITEM_TYPE_LOG) {
                        if (isUrgent(*entry.get())) {
                            flushPending();
                        } else if (!pendingSince) {
                            pendingSince = TClock::now();
                        }
                    }
                    if (pendingSince && TClock::now() - *pendingSince >=
                                            std::chrono::milliseconds(PENDING_FLUSH_MILLISECONDS)) {
                        flushPending();
                    }
                } else {
                    flushPending();
                }
            } catch (const Collections::EWaitInterruptedException&) {
                thread.terminate();
            }
            if (thread.isTerminated()) break;
        }
    }

    // Whether a log entry is flushed as soon as it is delivered.
    static bool isUrgent(IQueueItem<TItem>& entry) {
        return static_cast<TLogQueueItem<TItem>&>(entry).getLogItem().getLevel() >=
               System::Logging::Common::LOG_LEVEL_WARN;
    }

    // Delivery on a caller's thread while no worker loop holds the queue. A caller
    // that finds the queue taken leaves its item to the holder, so the holder looks
    // again after letting go: an item put while it was finishing would otherwise
    // wait for a later call that may never come.
    void deliverSynchronously() {
        while (FQueueCriticalSection.TryEnter()) {
            {
                CSAdapter::TSRWLockGuard queue(FQueueCriticalSection, std::adopt_lock);
                try {
                    while (FSynchronizedQueue->size() > 0) {
                        auto entry = FSynchronizedQueue->poll(0);
                        if (entry.isPresent()) handleEntry(*entry.get(), nullptr);
                    }
                } catch (const Collections::EWaitInterruptedException&) {
                    return;  // The queue was closed; nothing is left to deliver.
                }
            }
            if (FSynchronizedQueue->size() == 0) return;
        }
    }

    // One queue entry; thread is the worker, or null on a caller's thread (where
    // POISON means nothing).
    void handleEntry(IQueueItem<TItem>& entry, WorkerThread::TWorkerThread* thread) {
        switch (entry.getItemType()) {
            case QUEUE_ITEM_TYPE_LOG: {
                CSAdapter::TSRWLockGuard logging(FLoggingCriticalSection);
                FLoggingStrategy->log(static_cast<TLogQueueItem<TItem>&>(entry).getLogItem());
                break;
            }
            case QUEUE_ITEM_TYPE_POISON:
                if (thread != nullptr) thread->terminate();
                break;
            case QUEUE_ITEM_TYPE_FLUSH:
            case QUEUE_ITEM_TYPE_FINALIZE: {
                auto& marker = static_cast<TEventQueueItem<TItem>&>(entry);
                // The waiting caller is released also when the wrapped logger raises.
                struct TSetOnExit {
                    TEventQueueItem<TItem>& FMarker;
                    ~TSetOnExit() { FMarker.setEvent(); }
                } setOnExit{marker};
                if (entry.getItemType() == QUEUE_ITEM_TYPE_FLUSH) {
                    flushWrapped();
                } else {
                    CSAdapter::TSRWLockGuard logging(FLoggingCriticalSection);
                    FLoggingStrategy->finalize();
                }
                break;
            }
        }
    }

    void flushWrapped() {
        CSAdapter::TSRWLockGuard logging(FLoggingCriticalSection);
        FLoggingStrategy->flush();
    }

    const std::shared_ptr<ILoggerInformation> FLoggerInformation;
    const std::shared_ptr<ILogger<TItem>> FLoggingStrategy;
    std::atomic<bool> FFatalThreadError{false};
    std::atomic<bool> FThreadStarted{false};
    std::atomic<bool> FThreadTerminated{false};
    std::atomic<bool> FWorkerLoopFailed{false};
    CSAdapter::TSRWLockCSAdapter FLoggingCriticalSection;
    CSAdapter::TSRWLockCSAdapter FThreadControlCriticalSection;
    CSAdapter::TSRWLockCSAdapter FQueueCriticalSection;
    const std::shared_ptr<Collections::IBlockingQueue<TQueueEntry>> FSynchronizedQueue;
    std::unique_ptr<WorkerThread::TWorkerThread> FLoggerThread
        QUENDO_GUARDED_BY(FThreadControlCriticalSection);
};

}  // namespace Quendo::Common::Logging::AsynchronousLogger
