/*
 * Pins down the behaviour of the logger that discards what it is given: operations are accepted
 * with or without an exception, the level is remembered, and getLog stays empty.
 * callEveryOperation runs the interface through an ILogger reference, and the orNullLogger tests
 * cover the replacement of a missing logger. The last tests use a second implementation,
 * TThrowingRecorder, to check the typed form of throwing that ILogger itself provides: it reports
 * to the pointer form and hands the exception back for use in a throw statement.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/logging/NullLogger.h"

namespace {

using namespace Quendo::System::Logging::Common;
using Quendo::System::EArgumentNilException;
using Quendo::System::Logging::Logging::ILogger;
using Quendo::System::Logging::NullLogger::orNullLogger;
using Quendo::System::Logging::NullLogger::TNullLogger;

using TLogger = ILogger<TLogItem>;
constexpr TStackTraceLevels BOTH_KINDS{eSTACK_TRACE_LEVEL::FRAME_WALK, eSTACK_TRACE_LEVEL::RAW};

// Calls each of the 22 operations once.
void callEveryOperation(TLogger& logger, const std::exception* e) {
    const TLogItem item("item", 1, 2.0, LOG_LEVEL_FATAL);
    logger.log("x");
    logger.trace("x");
    logger.debug("x");
    logger.info("x");
    logger.warn("x");
    logger.error("x");
    logger.fatal("x");
    logger.catching(e);
    logger.catching(e, LOG_LEVEL_FATAL);
    logger.catching(e, LOG_LEVEL_FATAL, BOTH_KINDS);
    logger.throwing(e);
    logger.throwing(e, LOG_LEVEL_INFO);
    logger.log("x", LOG_LEVEL_ERROR);
    logger.log(e);
    logger.log(item);
    logger.logStackTrace("x");
    logger.logStackTrace("x", LOG_LEVEL_INFO);
    logger.logStackTrace("x", LOG_LEVEL_INFO, BOTH_KINDS);
    logger.logAllStackTraces("x", LOG_LEVEL_INFO);
    logger.flush();
    logger.setLevel(LOG_LEVEL_DEBUG);
    // Comes last in the sequence, but a caller may run the sequence again on the same logger, so
    // operations after finalize must be accepted too.
    logger.finalize();
}

TEST(NullLoggerTest, AcceptsEveryOperationWithAndWithoutException) {
    TNullLogger<TLogItem> logger;
    const std::runtime_error e("boom");
    EXPECT_NO_THROW(callEveryOperation(logger, &e));
    // Second run on a logger that is already finalized, now with a null exception for each
    // overload that takes a pointer.
    EXPECT_NO_THROW(callEveryOperation(logger, nullptr));
    EXPECT_EQ(logger.getLog(), "");
}

TEST(NullLoggerTest, ThrowingAnswersItsArgument) {
    TNullLogger<TLogItem> logger;
    const EArgumentNilException e("logger is nil");
    // Compares addresses: the very pointer passed in comes back, with or without a level, and null
    // comes back as null.
    EXPECT_EQ(logger.throwing(&e), &e);
    EXPECT_EQ(logger.throwing(&e, LOG_LEVEL_FATAL), &e);
    EXPECT_EQ(logger.throwing(nullptr), nullptr);
    EXPECT_EQ(logger.throwing(nullptr, LOG_LEVEL_ERROR), nullptr);
}

TEST(NullLoggerTest, TypedThrowingRaisesTheExceptionWithItsOwnType) {
    const std::shared_ptr<TLogger> logger = std::make_shared<TNullLogger<TLogItem>>();
    try {
        // The typed form keeps the static type, so the handler below can catch it. The pointer
        // form would throw a pointer, which that handler does not match. The temporary lives until
        // the throw expression ends, and what is thrown is a copy of it.
        throw logger->throwing(EArgumentNilException("logger is nil"));
    } catch (const EArgumentNilException& e) {
        EXPECT_STREQ(e.what(), "logger is nil");
        return;
    }
    FAIL() << "EArgumentNilException was not raised";
}

TEST(NullLoggerTest, ReportsWarnUntilSetLevel) {
    TNullLogger<TLogItem> logger;
    // The level is WARN from the start although nothing is ever written; it is only a stored value
    // that setLevel replaces.
    EXPECT_EQ(logger.getLogLevel(), LOG_LEVEL_WARN);
    logger.setLevel(LOG_LEVEL_TRACE);
    EXPECT_EQ(logger.getLogLevel(), LOG_LEVEL_TRACE);
    logger.setLevel(LOG_LEVEL_OFF);
    EXPECT_EQ(logger.getLogLevel(), LOG_LEVEL_OFF);
}

TEST(NullLoggerTest, KeepsNoLog) {
    TNullLogger<TLogItem> logger;
    logger.log("written");
    logger.fatal("written");
    EXPECT_EQ(logger.getLog(), "");
}

TEST(NullLoggerTest, IsBothALoggerAndLoggerInformation) {
    const std::shared_ptr<TLogger> logger = std::make_shared<TNullLogger<TLogItem>>();
    // Casts sideways from one interface to the other on the same object and shares its ownership,
    // so a level set through the logger must show up here.
    const auto information = std::dynamic_pointer_cast<ILoggerInformation>(logger);
    ASSERT_NE(information, nullptr);
    logger->setLevel(LOG_LEVEL_ERROR);
    EXPECT_EQ(information->getLogLevel(), LOG_LEVEL_ERROR);
}

TEST(NullLoggerTest, MayBeUsedFromSeveralThreadsAtOnce) {
    const std::shared_ptr<TLogger> logger = std::make_shared<TNullLogger<TLogItem>>();
    const auto information = std::dynamic_pointer_cast<ILoggerInformation>(logger);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1000; ++i) {
                logger->info("x");
                // Runs through the values 0 to 7, shifted by the thread number so that threads
                // tend to set different levels: i = 9 in thread 3 gives 12 % 8 = 4.
                logger->setLevel(static_cast<eLOG_LEVEL>((i + t) % 8));
                // Another thread may change the level between the two calls, so only the upper
                // bound can be checked, not the value just set.
                EXPECT_LE(information->getLogLevel(), LOG_LEVEL_OFF);
            }
        });
    }
    // Each thread must be joined before the vector is destroyed, because destroying a joinable
    // std::thread ends the program.
    for (auto& thread : threads) thread.join();
}

TEST(OrNullLoggerTest, KeepsAGivenLogger) {
    const std::shared_ptr<TLogger> given = std::make_shared<TNullLogger<TLogItem>>();
    EXPECT_EQ(orNullLogger(given), given);
}

TEST(OrNullLoggerTest, ReplacesAMissingLoggerByANewNullLogger) {
    const std::shared_ptr<TLogger> first = orNullLogger(nullptr);
    const std::shared_ptr<TLogger> second = orNullLogger(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each call makes its own object; the replacement is not one shared instance.
    EXPECT_NE(first, second);
    EXPECT_NE(std::dynamic_pointer_cast<TNullLogger<TLogItem>>(first), nullptr);
}

// Records what reaches the pointer forms of throwing; every other operation is
// ignored. Shows that the interface can be implemented in full.
class TThrowingRecorder final : public TLogger {
public:
    using TLogger::throwing;

    // Points to the caller's exception without owning it, so it may be read only while that
    // exception lives.
    const std::exception* lastException = nullptr;
    // Starts at a level that no test passes, so finding DEBUG or ERROR here proves that a call
    // arrived.
    eLOG_LEVEL lastLevel = LOG_LEVEL_OFF;
    int calls = 0;

    // Forwards to the form with a level, so both forms are recorded in one place and each call
    // counts once. Overriding throwing hides the inherited typed overloads, which is why the
    // using-declaration above is needed.
    const std::exception* throwing(const std::exception* e) override {
        return throwing(e, LOG_LEVEL_DEBUG);
    }
    const std::exception* throwing(const std::exception* e, eLOG_LEVEL level) override {
        lastException = e;
        lastLevel = level;
        ++calls;
        return e;
    }

    void log(const std::string&) override {}
    void trace(const std::string&) override {}
    void debug(const std::string&) override {}
    void info(const std::string&) override {}
    void warn(const std::string&) override {}
    void error(const std::string&) override {}
    void fatal(const std::string&) override {}
    void catching(const std::exception*) override {}
    void catching(const std::exception*, eLOG_LEVEL) override {}
    void catching(const std::exception*, eLOG_LEVEL, TStackTraceLevels) override {}
    void log(const std::string&, eLOG_LEVEL) override {}
    void log(const std::exception*) override {}
    void log(const TLogItem&) override {}
    void logStackTrace(const std::string&) override {}
    void logStackTrace(const std::string&, eLOG_LEVEL) override {}
    void logStackTrace(const std::string&, eLOG_LEVEL, TStackTraceLevels) override {}
    void logAllStackTraces(const std::string&, eLOG_LEVEL) override {}
    void flush() override {}
    void setLevel(eLOG_LEVEL) override {}
    void finalize() override {}
};

TEST(LoggerInterfaceTest, TypedThrowingLogsThroughThePointerFormAtDebugByDefault) {
    TThrowingRecorder recorder;
    const std::logic_error e("bad");
    const std::logic_error& answered = recorder.throwing(e);
    // Equal addresses show that the typed form answers a reference to its argument and not a copy.
    EXPECT_EQ(&answered, &e);
    EXPECT_EQ(recorder.lastException, &e);
    EXPECT_EQ(recorder.lastLevel, LOG_LEVEL_DEBUG);
    // One typed call must reach the pointer form exactly once, so an exception is not logged
    // twice.
    EXPECT_EQ(recorder.calls, 1);

    recorder.throwing(e, LOG_LEVEL_ERROR);
    EXPECT_EQ(recorder.lastLevel, LOG_LEVEL_ERROR);
    EXPECT_EQ(recorder.calls, 2);
}

TEST(LoggerInterfaceTest, NullPointerSelectsThePointerForm) {
    TThrowingRecorder recorder;
    // nullptr has a type of its own, which an unrestricted template parameter would match exactly.
    // The call must still pick the pointer form, recorded here as one call with a null exception.
    EXPECT_EQ(recorder.throwing(nullptr), nullptr);
    EXPECT_EQ(recorder.lastException, nullptr);
    EXPECT_EQ(recorder.calls, 1);
}

}  // namespace
