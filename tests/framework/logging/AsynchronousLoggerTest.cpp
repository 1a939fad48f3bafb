#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/logging/AsynchronousLogger.h"

namespace {

using Quendo::Common::Logging::AsynchronousLogger::TAsynchronousLogger;
using Quendo::System::Logging::Common::eLOG_LEVEL;
using Quendo::System::Logging::Common::ILoggerInformation;
using Quendo::System::Logging::Common::TLogItem;
using Quendo::System::Logging::Logging::TLoggerBase;
namespace L = Quendo::System::Logging::Common;

struct TDelivered {
    std::string msg;
    std::thread::id on;
};

// The wrapped logger: keeps every item it receives with the thread that delivered it,
// and counts flushes and finalisations.
class TSinkLogger final : public TLoggerBase<TLogItem>, public ILoggerInformation {
public:
    // Returns a copy made under the lock, so a test can walk through it while the worker goes on
    // adding items.
    std::vector<TDelivered> delivered() const {
        std::lock_guard lock(FMutex);
        return FDelivered;
    }
    // Takes no lock itself because delivered() does. FMutex is not recursive, so locking it here
    // around that call would block the thread on itself.
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& d : delivered()) result.push_back(d.msg);
        return result;
    }
    int flushes() const {
        std::lock_guard lock(FMutex);
        return FFlushes;
    }
    int finalizations() const {
        std::lock_guard lock(FMutex);
        return FFinalizations;
    }

    void flush() override {
        std::lock_guard lock(FMutex);
        ++FFlushes;
    }
    // An item with this text makes the sink raise instead of keeping it.
    void failOn(std::string msg) {
        std::lock_guard lock(FMutex);
        FFailOn = std::move(msg);
    }
    eLOG_LEVEL getLogLevel() const override { return getLevel(); }
    std::string getLog() const override {
        std::string text;
        for (const auto& d : delivered()) text += d.msg + "\n";
        return text;
    }

protected:
    void handleItem(const TLogItem& item) override {
        std::lock_guard lock(FMutex);
        // Thrown before the item is stored, so a failing item never shows up in delivered(). The
        // lock guard releases the mutex on the way out, and the sink stays usable for later items.
        if (!FFailOn.empty() && item.getMsg() == FFailOn) throw std::runtime_error("sink failed");
        FDelivered.push_back({item.getMsg(), std::this_thread::get_id()});
    }
    void handleFinalize() override {
        std::lock_guard lock(FMutex);
        ++FFinalizations;
    }

private:
    mutable std::mutex FMutex;
    std::vector<TDelivered> FDelivered;
    int FFlushes = 0;
    int FFinalizations = 0;
    // Empty means that no item fails.
    std::string FFailOn;
};

class AsynchronousLoggerTest : public ::testing::Test {
protected:
    // The sink lets every level through, so whatever is missing in it was dropped by the logger
    // under test.
    void SetUp() override { sink->setLevel(L::LOG_LEVEL_ALL); }

    // Has to stand before logger, which is initialised from it: members are built in the order of
    // their declaration.
    std::shared_ptr<TSinkLogger> sink = std::make_shared<TSinkLogger>();
    TAsynchronousLogger<TLogItem> logger{sink};
};

// The initial level lies above info but lets warn pass. At OFF even fatal is dropped, while log()
// still gets through.
TEST_F(AsynchronousLoggerTest, BeforeStartItemsAreDeliveredAtOnceOnTheCallersThread) {
    logger.info("dropped by the initial level");
    logger.warn("a");
    logger.setLevel(L::LOG_LEVEL_OFF);
    logger.fatal("dropped at OFF");
    logger.log("all passes OFF");
    const auto delivered = sink->delivered();
    // ASSERT rather than EXPECT, since the lines below index the elements and must not run with
    // fewer.
    ASSERT_EQ(delivered.size(), 2U);
    EXPECT_EQ(delivered[0].msg, "a");
    EXPECT_EQ(delivered[1].msg, "all passes OFF");
    for (const auto& d : delivered) EXPECT_EQ(d.on, std::this_thread::get_id());
    EXPECT_EQ(logger.getLogLevel(), L::LOG_LEVEL_OFF);
}

TEST_F(AsynchronousLoggerTest, RunningWorkerDeliversInOrderAndFlushWaitsForIt) {
    logger.start();
    // A second start has to be harmless: the three items still arrive once each and in order.
    logger.start();
    logger.warn("1");
    logger.error("2");
    logger.fatal("3");
    // The sink is read right afterwards, so flush may only return once the worker has delivered
    // all three items.
    logger.flush();
    const auto delivered = sink->delivered();
    ASSERT_EQ(delivered.size(), 3U);
    EXPECT_EQ(sink->messages(), (std::vector<std::string>{"1", "2", "3"}));
    for (const auto& d : delivered) EXPECT_NE(d.on, std::this_thread::get_id());
    // Only a lower bound, which leaves the worker free to flush the sink at other times too.
    EXPECT_GE(sink->flushes(), 1);
    EXPECT_EQ(logger.getLog(), "1\n2\n3\n");
}

TEST_F(AsynchronousLoggerTest, TerminateDrainsJoinsAndLeavesTheLoggerSynchronous) {
    logger.start();
    for (int i = 0; i < 50; ++i) logger.warn(std::to_string(i));
    // No flush comes before this, so terminate itself has to deliver what is queued before the
    // worker ends. The second call below finds no worker and has to do nothing harmful.
    logger.terminate();
    EXPECT_EQ(sink->delivered().size(), 50U);
    logger.terminate();

    // Taken after the worker has ended, so the difference of exactly one comes from the flush
    // below alone.
    const int flushesBefore = sink->flushes();
    logger.warn("late");
    EXPECT_EQ(sink->delivered().back().msg, "late");
    EXPECT_EQ(sink->delivered().back().on, std::this_thread::get_id());
    logger.flush();
    EXPECT_EQ(sink->flushes(), flushesBefore + 1);

    // The sink is finalised once although finalize is called twice. After that the logger drops
    // items, so "late" stays the last one delivered.
    logger.finalize();
    logger.finalize();
    EXPECT_EQ(sink->finalizations(), 1);
    logger.warn("after finalize");
    EXPECT_EQ(sink->delivered().back().msg, "late");
}

TEST_F(AsynchronousLoggerTest, FinalizeOnRunningWorkerFinalizesAfterQueuedItems) {
    logger.start();
    logger.warn("before");
    // Called with the worker running and without terminate: when it returns, the queued item has
    // been delivered and the sink finalised.
    logger.finalize();
    EXPECT_EQ(sink->finalizations(), 1);
    EXPECT_EQ(sink->messages(), (std::vector<std::string>{"before"}));
}

// Without a worker the sink runs inside the caller's own call, so its exception comes out of warn.
// The failed item is given up and does not block the next one.
TEST_F(AsynchronousLoggerTest, SinkFailureReachesTheCallerWhileSynchronous) {
    sink->failOn("boom");
    EXPECT_THROW(logger.warn("boom"), std::runtime_error);
    logger.warn("next");
    EXPECT_EQ(sink->messages(), (std::vector<std::string>{"next"}));
}

// A sink failure ends the worker loop; what is logged afterwards is still delivered,
// on the callers' threads, and nothing queued is lost.
TEST_F(AsynchronousLoggerTest, AfterTheWorkerLoopFailedItemsAreStillDelivered) {
    sink->failOn("boom");
    logger.start();
    logger.warn("before");
    logger.warn("boom");
    logger.warn("after");
    // Has to return although the worker loop has ended on "boom"; waiting for that worker would
    // hang. Whether "after" was queued before or after the failure depends on timing, but the
    // expected order is the same.
    logger.flush();
    logger.warn("later");
    logger.terminate();
    EXPECT_EQ(sink->messages(), (std::vector<std::string>{"before", "after", "later"}));
}

// Whether condition holds within timeout, looking every millisecond.
bool holdsWithin(std::chrono::milliseconds timeout, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A process killed without warning loses at most the last second of its log: the
// worker flushes a warning at once, and any other entry within a second, yet not
// once per entry.
TEST_F(AsynchronousLoggerTest, DeliveredEntriesAreFlushedSoonButNotEachOnItsOwn) {
    using std::chrono::milliseconds;
    logger.setLevel(L::LOG_LEVEL_ALL);
    logger.start();
    logger.warn("warning");
    EXPECT_TRUE(holdsWithin(milliseconds(10000), [&] { return sink->flushes() == 1; }));

    // Nothing else is logged: only the worker's own timer can flush the entries.
    // The wait is generous because sanitizer builds on a busy machine run slowly.
    for (int i = 0; i < 500; ++i) logger.debug(std::to_string(i));
    EXPECT_TRUE(holdsWithin(milliseconds(10000), [&] { return sink->flushes() >= 2; }));
    EXPECT_EQ(sink->delivered().size(), 501U);
    EXPECT_LE(sink->flushes(), 3);
    logger.terminate();
}

TEST(AsynchronousLoggerLifetimeTest, DestructionDeliversEverythingQueued) {
    auto sink = std::make_shared<TSinkLogger>();
    {
        TAsynchronousLogger<TLogItem> logger(sink);
        logger.start();
        // Neither flush nor terminate follows: leaving the block destroys the logger, and its
        // destructor has to deliver all 200 items.
        for (int i = 0; i < 200; ++i) logger.error(std::to_string(i));
    }
    const auto messages = sink->messages();
    ASSERT_EQ(messages.size(), 200U);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(messages[i], std::to_string(i));
}

// A null sink is allowed: start, logging, getLog and terminate all have to work without one, and
// the item just vanishes.
TEST(AsynchronousLoggerLifetimeTest, MissingWrappedLoggerDiscardsQuietly) {
    TAsynchronousLogger<TLogItem> logger(nullptr);
    logger.start();
    logger.error("nowhere");
    EXPECT_EQ(logger.getLog(), "");
    logger.terminate();
}

// Runs count producer threads, each calling produce with its number, and waits
// for them.
void runProducers(int count, const std::function<void(int)>& produce) {
    std::vector<std::thread> producers;
    // Each thread gets its own copy of produce, but what the callable refers to is shared. The
    // joins keep those references valid, as no producer outlives this call.
    for (int p = 0; p < count; ++p) producers.emplace_back(produce, p);
    for (auto& t : producers) t.join();
}

// Several producers, each flushing once half-way: every item reaches the sink, each
// producer's items in the order it logged them.
TEST(AsynchronousLoggerStressTest, ManyProducersLoseNothingAndKeepQueueOrder) {
    constexpr int PRODUCERS = 4;
    constexpr int PER_PRODUCER = 3000;
    auto sink = std::make_shared<TSinkLogger>();
    TAsynchronousLogger<TLogItem> logger(sink);
    logger.start();
    runProducers(PRODUCERS, [&logger](int p) {
        for (int i = 0; i < PER_PRODUCER; ++i) {
            logger.error(std::to_string(p) + ":" + std::to_string(i));
            // Every producer flushes at item 1500 while the others go on logging, so flush has to
            // cope with a queue that keeps filling.
            if (i == PER_PRODUCER / 2) logger.flush();
        }
    });
    logger.terminate();

    // next[p] is the number expected next from producer p. "2:17" is accepted only if next[2] is
    // 17, so a gap, a repeat or a swap stops the test, while producers may interleave freely. The
    // final comparison catches items missing at the end.
    std::vector<int> next(PRODUCERS, 0);
    for (const auto& msg : sink->messages()) {
        const auto colon = msg.find(':');
        const int p = std::stoi(msg.substr(0, colon));
        const int i = std::stoi(msg.substr(colon + 1));
        ASSERT_EQ(i, next[p]) << "producer " << p;
        ++next[p];
    }
    EXPECT_EQ(next, std::vector<int>(PRODUCERS, PER_PRODUCER));
}

// Without a worker every caller delivers; one that finds another caller delivering
// leaves its item to it. No item may be left in the queue once all callers are
// done, with no later call to pick it up (the situation at the program's end).
TEST(AsynchronousLoggerStressTest, CallersDeliveringThemselvesLeaveNothingQueued) {
    constexpr int PRODUCERS = 8;
    constexpr int PER_PRODUCER = 5000;
    auto sink = std::make_shared<TSinkLogger>();
    TAsynchronousLogger<TLogItem> logger(sink);
    // Puts the logger into the state after a worker has ended, where callers deliver themselves.
    logger.start();
    logger.terminate();
    runProducers(PRODUCERS, [&logger](int) {
        for (int i = 0; i < PER_PRODUCER; ++i) logger.error("x");
    });
    // 8 times 5000 items, counted without a flush, because a flush would pick up the very
    // leftovers this looks for.
    EXPECT_EQ(sink->delivered().size(), std::size_t{PRODUCERS} * PER_PRODUCER);
}

}  // namespace
