/*
 * Checks how the logger base turns messages, exceptions and stack-trace requests into items for
 * handleItem, and how it finalizes. Most tests use a probe that keeps items and calls in memory,
 * over a fake provider without frames, so the expected texts are exact. The fixture and its logger
 * share that provider: a test sets its threads or reads its requests between calls. The
 * first-frame test uses the real provider instead, as only a real call stack can show who asked,
 * and the last test lets four threads finalize one recorder at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/diagnostics/StackTrace.h"
#include "framework/lang/Exceptions.h"
#include "framework/logging/LoggerBase.h"
#include "platform/ProcessInfo.h"
#include "tests/framework/logging/ItemRecorder.h"
#include "tests/support/Latch.h"

namespace {

using Quendo::System::EArgumentNilException;
using Quendo::System::Logging::Common::eLOG_LEVEL;
using Quendo::System::Logging::Common::eSTACK_TRACE_LEVEL;
using Quendo::System::Logging::Common::TLogItem;
using Quendo::System::Logging::Common::TStackTraceLevels;
using Quendo::System::Logging::Logging::currentLocalTimestamp;
using Quendo::System::Logging::Logging::TLoggerBase;
namespace L = Quendo::System::Logging::Common;
namespace ST = Quendo::System::Lang::StackTrace::Common;

// A thread with a fixed number and main flag. It has no frames, so its block in a log of all
// threads consists of the heading alone.
class TFakeThread final : public ST::IThreadDebugInfo {
public:
    TFakeThread(std::uint32_t id, bool main) : FId(id), FMain(main) {}
    std::uint32_t getThreadID() const override { return FId; }
    bool isMainThread() const override { return FMain; }
    ST::TStackFrames getStackTrace() const override { return {}; }
    // Equality goes by the thread number; the main flag plays no part.
    bool equalsThreadDebugInfo(const ST::IThreadDebugInfo& other) const override {
        return other.getThreadID() == FId;
    }

private:
    std::uint32_t FId;
    bool FMain;
};

// Answers no frames and the threads it was given; records which traces were asked for.
class TFakeProvider final : public ST::IStackTraceProvider {
public:
    // Filled by the test. Left empty, it makes logAllStackTraces report that no traces could be
    // acquired.
    std::vector<std::shared_ptr<ST::IThreadDebugInfo>> threads;
    // Frames to skip and kind of trace, in the order of the calls.
    std::vector<std::pair<std::uint32_t, ST::eSTACK_TRACE>> currentRequests;

    std::vector<std::shared_ptr<ST::IThreadDebugInfo>> getAllStackTraces() override {
        return threads;
    }
    ST::TStackFrames getCurrentStackTrace(std::uint32_t framesToSkip) override {
        // Goes through the other overload so that a request without a kind is recorded as well, as
        // a frame walk.
        return getCurrentStackTrace(framesToSkip, ST::eSTACK_TRACE::FRAME_WALK);
    }
    ST::TStackFrames getCurrentStackTrace(std::uint32_t framesToSkip,
                                          ST::eSTACK_TRACE traceType) override {
        currentRequests.emplace_back(framesToSkip, traceType);
        return {};
    }
    // No frames for exceptions either, and no further information below; catching is still
    // expected to write its section headings.
    ST::TStackFrames getStackTrace(const std::exception*, ST::eSTACK_TRACE) override { return {}; }
    std::shared_ptr<ST::IExceptionStackTraceInformation> getStackTraceInfo(
        const std::exception*) override {
        return nullptr;
    }
    std::shared_ptr<ST::IStackTraceExceptionData> getStackTraceExceptionData(
        const std::exception*) override {
        return nullptr;
    }
};

// Copies of an item's values, as handleItem gets the item by reference and it may not outlive the
// call.
struct TSeen {
    std::string msg;
    eLOG_LEVEL level;
    std::uint32_t threadID;
    double timestamp;
};

// Keeps what handleItem receives and the order of flushes and finalisations.
class TProbeLogger final : public TLoggerBase<TLogItem> {
public:
    explicit TProbeLogger(std::shared_ptr<TFakeProvider> provider)
        : TLoggerBase<TLogItem>(std::move(provider)) {}

    std::vector<TSeen> items;
    // Flushes and finalisations share one list, so that their order can be compared.
    std::vector<std::string> calls;
    // Runs after the item was kept and may throw, to play an output that fails; when unset,
    // nothing happens.
    std::function<void()> onItem;

    void flush() override { calls.push_back("flush"); }
    eLOG_LEVEL level() const { return getLevel(); }

protected:
    void handleItem(const TLogItem& item) override {
        items.push_back({item.getMsg(), item.getLevel(), item.getThreadID(), item.getTimestamp()});
        if (onItem) onItem();
    }
    void handleFinalize() override { calls.push_back("finalize"); }
};

class LoggerBaseTest : public ::testing::Test {
protected:
    // Must stay declared before the logger: members are initialised in this order, and the logger
    // is constructed from it.
    std::shared_ptr<TFakeProvider> provider = std::make_shared<TFakeProvider>();
    TProbeLogger logger{provider};
};

TEST_F(LoggerBaseTest, MessageOperationsPassEveryLevelToHandleItemWithThreadAndTime) {
    using Op = std::function<void(TProbeLogger&)>;
    // log without a level arrives as LOG_LEVEL_ALL; the last row shows that a level passed in is
    // taken over.
    const std::vector<std::pair<Op, eLOG_LEVEL>> cases = {
        {[](TProbeLogger& l) { l.log("m"); }, L::LOG_LEVEL_ALL},
        {[](TProbeLogger& l) { l.trace("m"); }, L::LOG_LEVEL_TRACE},
        {[](TProbeLogger& l) { l.debug("m"); }, L::LOG_LEVEL_DEBUG},
        {[](TProbeLogger& l) { l.info("m"); }, L::LOG_LEVEL_INFO},
        {[](TProbeLogger& l) { l.warn("m"); }, L::LOG_LEVEL_WARN},
        {[](TProbeLogger& l) { l.error("m"); }, L::LOG_LEVEL_ERROR},
        {[](TProbeLogger& l) { l.fatal("m"); }, L::LOG_LEVEL_FATAL},
        {[](TProbeLogger& l) { l.log("m", L::LOG_LEVEL_INFO); }, L::LOG_LEVEL_INFO},
    };
    // The base filters nothing, whatever the logger's level.
    logger.setLevel(L::LOG_LEVEL_OFF);
    EXPECT_EQ(logger.level(), L::LOG_LEVEL_OFF);
    // Times read before and after the calls enclose the items' timestamps. The comparisons allow
    // equality, since the clock may not advance between two readings.
    const double before = currentLocalTimestamp();
    for (const auto& [op, level] : cases) op(logger);
    const double after = currentLocalTimestamp();
    ASSERT_EQ(logger.items.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(logger.items[i].msg, "m");
        EXPECT_EQ(logger.items[i].level, cases[i].second);
        EXPECT_EQ(logger.items[i].threadID, Quendo::Platform::currentThreadId());
        EXPECT_GT(logger.items[i].timestamp, 0.0);
        EXPECT_LE(before, logger.items[i].timestamp);
        EXPECT_LE(logger.items[i].timestamp, after);
    }
}

TEST_F(LoggerBaseTest, NullExceptionsLogNothingAndThrowingAnswersItsArgument) {
    logger.catching(nullptr);
    logger.catching(nullptr, L::LOG_LEVEL_FATAL);
    logger.catching(nullptr, L::LOG_LEVEL_FATAL, {eSTACK_TRACE_LEVEL::RAW});
    // The cast selects the overload for exceptions, as log also takes texts and items.
    logger.log(static_cast<const std::exception*>(nullptr));
    EXPECT_EQ(logger.throwing(nullptr), nullptr);
    EXPECT_EQ(logger.throwing(nullptr, L::LOG_LEVEL_ERROR), nullptr);
    EXPECT_TRUE(logger.items.empty());

    const EArgumentNilException e("logger is nil");
    // The same object must come back, by pointer and by reference, so that the caller can log and
    // throw in one expression.
    EXPECT_EQ(logger.throwing(&e), &e);
    EXPECT_EQ(&logger.throwing(e, L::LOG_LEVEL_WARN), &e);
    ASSERT_EQ(logger.items.size(), 2U);
    // The class name is written with dots in place of "::".
    EXPECT_EQ(logger.items[0].msg, "Throwing Quendo.System.EArgumentNilException: logger is nil");
    EXPECT_EQ(logger.items[0].level, L::LOG_LEVEL_DEBUG);
    EXPECT_EQ(logger.items[1].level, L::LOG_LEVEL_WARN);
}

TEST_F(LoggerBaseTest, CatchingLogsTheFormattedExceptionWithBothTracesAtError) {
    const std::runtime_error e("disk full");
    logger.catching(&e);
    // An empty selection leaves out both traces, whereas the call without one includes both; the
    // level given replaces the default ERROR.
    logger.catching(&e, L::LOG_LEVEL_WARN, {});
    ASSERT_EQ(logger.items.size(), 2U);
    const std::string& full = logger.items[0].msg;
    EXPECT_EQ(logger.items[0].level, L::LOG_LEVEL_ERROR);
    EXPECT_NE(full.find("std.runtime_error: disk full"), std::string::npos) << full;
    EXPECT_NE(full.find("[Stack frame walk]"), std::string::npos) << full;
    EXPECT_NE(full.find("[Raw stack trace]"), std::string::npos) << full;
    const std::string& bare = logger.items[1].msg;
    EXPECT_EQ(logger.items[1].level, L::LOG_LEVEL_WARN);
    EXPECT_EQ(bare.find("[Stack frame walk]"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("[Raw stack trace]"), std::string::npos) << bare;
}

TEST_F(LoggerBaseTest, LogStackTraceAsksForTheSelectedKindsOnly) {
    logger.logStackTrace("here");
    // By default one frame walk is requested and no raw trace, with no frames to skip.
    EXPECT_EQ(provider->currentRequests, (std::vector<std::pair<std::uint32_t, ST::eSTACK_TRACE>>{
                                             {0, ST::eSTACK_TRACE::FRAME_WALK}}));
    // Drops the first request, so that the next comparison sees only what the second call asked
    // for.
    provider->currentRequests.clear();
    logger.logStackTrace("there", L::LOG_LEVEL_INFO,
                         {eSTACK_TRACE_LEVEL::FRAME_WALK, eSTACK_TRACE_LEVEL::RAW});
    // Both kinds are requested separately, the walk before the raw trace.
    EXPECT_EQ(provider->currentRequests,
              (std::vector<std::pair<std::uint32_t, ST::eSTACK_TRACE>>{
                  {0, ST::eSTACK_TRACE::FRAME_WALK}, {0, ST::eSTACK_TRACE::RAW}}));
    ASSERT_EQ(logger.items.size(), 2U);
    // The line break after the message stays even though the provider gave no frames to follow it.
    EXPECT_EQ(logger.items[0].msg, "here\r\n");
    EXPECT_EQ(logger.items[0].level, L::LOG_LEVEL_DEBUG);
    EXPECT_EQ(logger.items[1].level, L::LOG_LEVEL_INFO);
}

// A logger over the real stack-trace provider that keeps the last message.
class TTraceLogger final : public TLoggerBase<TLogItem> {
public:
    // The real provider, because the fake one has no frames to look at.
    TTraceLogger()
        : TLoggerBase<TLogItem>(
              Quendo::System::Lang::StackTrace::StackTraceProvider::TStackTraceProvider::Create()) {
    }
    std::string last;
    void flush() override {}

protected:
    void handleItem(const TLogItem& item) override { last = item.getMsg(); }
    void handleFinalize() override {}
};

// Being volatile, it must really be written after the logging call. That call is then not the last
// act of the function, so the compiler cannot turn it into a jump that gives up the caller's
// frame.
volatile int gAfterLogging = 0;

// Calls the chosen form on the logger's own (final) class, where the compiler may
// inline whatever it is allowed to; the work after the call keeps this function's
// frame on the stack.
[[gnu::noinline]] void logStackTraceHere(TTraceLogger& logger, int form) {
    // The three forms are separate overloads, each with its own forwarding, so each could add a
    // frame of its own at the top of the walk.
    if (form == 1) logger.logStackTrace("here");
    if (form == 2) logger.logStackTrace("here", L::LOG_LEVEL_INFO);
    if (form == 3) {
        logger.logStackTrace("here", L::LOG_LEVEL_INFO,
                             {eSTACK_TRACE_LEVEL::FRAME_WALK, eSTACK_TRACE_LEVEL::RAW});
    }
    gAfterLogging = gAfterLogging + 1;
}

// The first frame of the walk is the function that asked for it, in the build type
// the program ships in (where the logger's own forwarding is inlined).
TEST(LogStackTraceTest, FirstFrameIsTheCaller) {
    using Quendo::System::Lang::StackTrace::Tracing::TStackTrace;
    TStackTrace::install();
    TTraceLogger logger;
    for (const int form : {1, 2, 3}) {
        SCOPED_TRACE(form);
        logStackTraceHere(logger, form);
        // The heading's line break and the tab belong to the search text, so the first frame
        // starts right behind it.
        const std::string section = "[Stack frame walk]\r\n\t";
        const auto at = logger.last.find(section);
        ASSERT_NE(at, std::string::npos) << logger.last;
        // Cuts out one line, from behind the heading to the next line break. The heading text has
        // 21 characters: found at 6, with the line ending at 60, it leaves 60 - 6 - 21 = 33
        // characters. Without a further line break the count becomes huge and substr takes the
        // rest of the text.
        const std::string first =
            logger.last.substr(at + section.size(),
                               logger.last.find("\r\n", at + section.size()) - at - section.size());
        // Searched for within the line, as a frame may show more than the bare function name.
        EXPECT_NE(first.find("logStackTraceHere"), std::string::npos) << logger.last;
    }
    TStackTrace::uninstall();
}

TEST_F(LoggerBaseTest, LogAllStackTracesWritesOneBlockPerThread) {
    // No threads are set yet, so this call gets an empty list and logs the failure text.
    logger.logAllStackTraces("none", L::LOG_LEVEL_INFO);
    // The main thread stands in the middle to show that the provider's order is kept and that only
    // its own heading is marked.
    provider->threads = {std::make_shared<TFakeThread>(7, false),
                         std::make_shared<TFakeThread>(1, true),
                         std::make_shared<TFakeThread>(9, false)};
    logger.logAllStackTraces("all", L::LOG_LEVEL_ERROR);
    ASSERT_EQ(logger.items.size(), 2U);
    EXPECT_EQ(logger.items[0].msg, "none\r\n\tFailed to acquire stack traces");
    EXPECT_EQ(logger.items[0].level, L::LOG_LEVEL_INFO);
    // A blank line separates the blocks, but none follows the last one.
    EXPECT_EQ(logger.items[1].msg,
              "all\r\n"
              "\t[Thread 7]\r\n"
              "\r\n"
              "\t[Thread 1 (main thread)]\r\n"
              "\r\n"
              "\t[Thread 9]\r\n");
    EXPECT_EQ(logger.items[1].level, L::LOG_LEVEL_ERROR);
}

TEST_F(LoggerBaseTest, FinalizeFlushesOnceThenIgnoresMessagesButPassesItems) {
    logger.finalize();
    logger.finalize();
    // The flush comes first, so that what is pending goes out before the output is finalised; the
    // second call adds neither.
    EXPECT_EQ(logger.calls, (std::vector<std::string>{"flush", "finalize"}));
    const std::runtime_error e("late");
    logger.info("x");
    logger.log("x");
    logger.catching(&e);
    logger.throwing(&e);
    logger.logStackTrace("x");
    logger.logAllStackTraces("x", L::LOG_LEVEL_FATAL);
    EXPECT_TRUE(logger.items.empty());
    // After finalize the trace is not even requested: the call ends before that work, not just
    // before handing over the item.
    EXPECT_TRUE(provider->currentRequests.empty());

    const TLogItem item("kept", 5, 1.5, L::LOG_LEVEL_INFO);
    // A ready-made item, unlike a message, still gets through after finalize, and keeps its own
    // thread number 5 instead of the caller's.
    logger.log(item);
    ASSERT_EQ(logger.items.size(), 1U);
    EXPECT_EQ(logger.items[0].msg, "kept");
    EXPECT_EQ(logger.items[0].threadID, 5U);
    logger.flush();
    EXPECT_EQ(logger.calls.back(), "flush");
}

TEST_F(LoggerBaseTest, ExceptionFromHandleItemReachesTheCaller) {
    // The base must neither swallow nor replace what an output throws.
    logger.onItem = [] { throw std::runtime_error("sink failed"); };
    EXPECT_THROW(logger.warn("x"), std::runtime_error);
}

// Threads ending at the same time may all finalize a shared logger.
TEST(LoggerBaseFinalizeTest, ConcurrentCallsFinalizeOnce) {
    // Whether the calls really overlap is up to the scheduler, so the attempt is repeated. Each
    // round has its own recorder, whose count starts at zero.
    for (int round = 0; round < 200; ++round) {
        Quendo::Testing::TItemRecorder recorder;
        // The count must equal the number of threads: all four wait until the last has arrived and
        // then finalize as nearly together as possible.
        Quendo::Testing::TLatch start(4);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                start.arrive_and_wait();
                recorder.finalize();
            });
        }
        // Joining before the check means that all four calls have returned, and that a failing
        // assertion leaves no thread running with references to this round's objects.
        for (auto& thread : threads) thread.join();
        ASSERT_EQ(recorder.finalizations(), 1) << "round " << round;
    }
}

}  // namespace
