/*
 * Checks captures from the raising of an exception to the formatted text: the hooks store the
 * stack when an exception is built, the provider reads it back from the caught object, and the
 * formatter writes headers, traces and causes. Small routines that must not be inlined provide
 * known names to look for in the frames. Stacks of the current thread and of other threads are
 * covered as well. The hooks are shared by the process, so a test that removes them or sets a
 * listener must install the plain ones again before it ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/diagnostics/ExceptionStackTraceInformation.h"
#include "framework/diagnostics/ReentrancyCheck.h"
#include "framework/diagnostics/StackFrameInfo.h"
#include "framework/diagnostics/StackTrace.h"
#include "framework/diagnostics/StackTraceFormatter.h"
#include "framework/diagnostics/StackTraceProvider.h"
#include "framework/lang/Exceptions.h"
#include "platform/PathText.h"
#include "platform/Process.h"
#include "platform/ProcessInfo.h"
#include "tests/framework/diagnostics/StackTraceTestSupport.h"
#include "tests/support/ParkedThreads.h"

namespace Quendo::Test::Tracing {
// Declared in a named namespace because the formatted headers contain the qualified names, such as
// Quendo.Test.Tracing.EWalkFailure.
QUENDO_DECLARE_EXCEPTION(EWalkFailure, Quendo::System::Exception);
QUENDO_DECLARE_EXCEPTION(EListFailure, Quendo::System::Exception);
}  // namespace Quendo::Test::Tracing

namespace {

using namespace Quendo::System::Lang::StackTrace;
using Common::eSTACK_TRACE;
using Common::EStackTraceException;
using Common::IExceptionStackTraceInformation;
using Common::IStackFrameInfo;
using Common::IStackTraceProvider;
using Common::TStackFrames;
using ExceptionStackTraceInformation::TExceptionStackTraceInformation;
using Quendo::System::EArgumentNilException;
using Quendo::System::TExceptionRecord;
using Quendo::System::TStackInfoCarrier;
using Quendo::System::Utils::Reentrancy::Check::TReentrancyCheck;
using Quendo::Test::Tracing::EListFailure;
using Quendo::Test::Tracing::EWalkFailure;
using Quendo::Testing::ownThreadId;
using Quendo::Testing::TParkedThreads;
using Quendo::Tests::StackTraces::anyRoutineContains;
using Quendo::Tests::StackTraces::routineOf;
using Quendo::Tests::StackTraces::TInstalledStackTraces;
using StackTraceFormatter::TDefaultStackTraceFormatter;
using StackTraceProvider::TStackTraceProvider;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using Tracing::TStackTrace;

// The program installs the hooks at start-up; so do the tests.
[[maybe_unused]] const auto* const gInstalled =
    ::testing::AddGlobalTestEnvironment(new TInstalledStackTraces);

// Keeps the callers below from being reduced to a jump into the callee.
volatile std::size_t gSink = 0;

// The line of the latest raise, compared with the one found in the debug information. Atomic,
// because several threads raise at once in the concurrency test.
std::atomic<std::uint32_t> gRaiseLine{0};
[[gnu::noinline]] void raiseWalkFailure(const std::string& message) {
    // The throw must stay on the very next line, or the line check in the first capture test
    // fails.
    gRaiseLine = __LINE__ + 1;
    throw EWalkFailure(message);
}

// Throwing the reference makes a copy of the exception, which is expected to keep the capture of
// the original.
[[gnu::noinline]] void raiseAgain(const EWalkFailure& failure) {
    throw failure;
}

[[gnu::noinline]] void raiseWrapped() {
    try {
        raiseWalkFailure("disk gone");
    } catch (...) {
        // The cause must be fetched inside the handler, where an exception is current. Both
        // exceptions are captured: the inner one first, the outer one right after it.
        throw EListFailure("cannot list", std::current_exception());
    }
}

// A standard exception takes no capture by itself; this call raises it together with one.
[[gnu::noinline]] void raiseForeign() {
    Quendo::System::raiseWithStackInfo(std::runtime_error("disk full"));
}

[[gnu::noinline]] TStackFrames walkFromHere(IStackTraceProvider& provider, std::uint32_t skip,
                                            eSTACK_TRACE type) {
    TStackFrames frames = provider.getCurrentStackTrace(skip, type);
    gSink = frames.size();
    return frames;
}

// Goes to TStackTrace without the provider in between. Both routes have a different depth, and
// both must start at the caller.
[[gnu::noinline]] TStackFrames walkDirectlyFromHere() {
    TStackFrames frames = TStackTrace::getCurrentStackTrace(0, eSTACK_TRACE::FRAME_WALK);
    gSink = frames.size();
    return frames;
}

// The exception's information, taken where it is caught.
template <typename E>
std::shared_ptr<IExceptionStackTraceInformation> infoOfRaised(const std::function<void()>& raise) {
    try {
        raise();
    } catch (const E& e) {
        return TStackTrace::getStackTraceInfo(&e);
    }
    ADD_FAILURE() << "nothing raised";
    // Reached when nothing was raised. The empty information spares the callers a null pointer,
    // and the failure is already noted. An exception of another type passes through to the test.
    return TExceptionStackTraceInformation::getEmptyInfo();
}

class StackTraceTest : public ::testing::Test {
protected:
    std::shared_ptr<IStackTraceProvider> FProvider = TStackTraceProvider::Create();
    // Must be declared after the provider: members are initialised in order of declaration, and
    // the formatter is built from it.
    TDefaultStackTraceFormatter FFormatter{FProvider};
};

TEST_F(StackTraceTest, CaptureNamesTheRaisingCodeWithFileAndLine) {
    try {
        raiseWalkFailure("folder cannot be listed");
        FAIL() << "nothing raised";
    } catch (const EWalkFailure& e) {
        const auto info = FProvider->getStackTraceInfo(&e);
        ASSERT_TRUE(info->isInfoAvailable());
        EXPECT_GT(info->getIdentifier(), 0U);
        EXPECT_EQ(info->getThreadID(), Quendo::Platform::currentThreadId());
        EXPECT_TRUE(info->isMainThread());
        EXPECT_TRUE(info->isLanguageException());
        EXPECT_FALSE(info->isInternalException());

        // The walk starts at the routine that raised, with the frames of the capture itself left
        // out, so positions can be checked.
        const auto walk = info->getStackTrace(eSTACK_TRACE::FRAME_WALK);
        ASSERT_GE(walk.size(), 2U);
        EXPECT_THAT(routineOf(walk[0]), HasSubstr("raiseWalkFailure"));
        EXPECT_THAT(walk[0]->getUnitName().orElse(""), EndsWith("StackTraceTest.cpp"));
        EXPECT_EQ(walk[0]->getLineNumber().orElse(0), gRaiseLine.load());
        const std::string program = Quendo::Platform::executablePath();
        EXPECT_EQ(walk[0]->getModuleName().orElse(""), Quendo::Platform::nameOfPath(program));
        EXPECT_NE(walk[0]->getVirtualCodeAddress(), nullptr);
        EXPECT_THAT(routineOf(walk[1]), HasSubstr("_Test::TestBody"));
        EXPECT_FALSE(anyRoutineContains(walk, "TStackTrace::"));

        // The raw trace is searched for the routines at any position, since its first frame need
        // not be the raising one.
        const auto raw = info->getStackTrace(eSTACK_TRACE::RAW);
        EXPECT_TRUE(anyRoutineContains(raw, "raiseWalkFailure"));
        EXPECT_TRUE(anyRoutineContains(raw, "_Test::TestBody"));

        // Asking the provider for the trace directly must give the same frames as going through
        // the information object.
        EXPECT_TRUE(StackFrameInfo::equalsStackFrames(
            FProvider->getStackTrace(&e, eSTACK_TRACE::FRAME_WALK), walk));
        EXPECT_TRUE(StackFrameInfo::equalsStackFrames(
            FProvider->getStackTrace(&e, eSTACK_TRACE::RAW), raw));
        // A value outside the known kinds is refused with an exception and not answered with an
        // empty trace.
        EXPECT_THROW(FProvider->getStackTrace(&e, static_cast<eSTACK_TRACE>(7)),
                     EStackTraceException);

        // The exception's own trace text: the raw trace, one frame a line.
        const std::string text = e.getStackTrace();
        EXPECT_THAT(text, HasSubstr("raiseWalkFailure"));
        EXPECT_THAT(text, EndsWith("\r\n"));
    }
}

TEST_F(StackTraceTest, RaisingAgainKeepsIdentifierAndFrames) {
    std::exception_ptr first;
    std::shared_ptr<IExceptionStackTraceInformation> original;
    try {
        raiseWalkFailure("first");
    } catch (const EWalkFailure& e) {
        // Keeps the exception object alive after the handler ends, so that it can be raised again
        // below.
        first = std::current_exception();
        original = FProvider->getStackTraceInfo(&e);
        // The copy has another address but must report the identifier and frames of the first
        // raise, not those of the place that copied it.
        const auto copied = infoOfRaised<EWalkFailure>([&] { raiseAgain(e); });
        EXPECT_TRUE(copied->equalsInformation(*original));
    }
    const auto rethrown = infoOfRaised<EWalkFailure>([&] { std::rethrow_exception(first); });
    EXPECT_TRUE(rethrown->equalsInformation(*original));

    // Every new exception gets the next identifier.
    const EWalkFailure next("next");
    // Neither object is thrown: the capture happens when the exception is built. Two built one
    // after the other therefore get neighbouring identifiers.
    const EWalkFailure afterNext("after next");
    const auto nextId = TStackTrace::getStackTraceInfo(&next)->getIdentifier();
    EXPECT_GT(nextId, original->getIdentifier());
    EXPECT_EQ(TStackTrace::getStackTraceInfo(&afterNext)->getIdentifier(), nextId + 1);
}

TEST_F(StackTraceTest, ExceptionsWithoutCaptureGiveTheEmptyInformation) {
    const std::runtime_error plain("disk full");
    // Compares pointers: an exception without a capture gets the one shared empty object.
    EXPECT_EQ(FProvider->getStackTraceInfo(&plain),
              TExceptionStackTraceInformation::getEmptyInfo());
    EXPECT_TRUE(FProvider->getStackTrace(&plain, eSTACK_TRACE::FRAME_WALK).empty());
    // Identifier and thread numbers are 0 and there is no mark for the main thread. A requested
    // kind without frames still gets its heading, followed by N/A, and a blank line stands between
    // two kinds but not after the last.
    EXPECT_EQ(FFormatter.formatException(&plain, {eSTACK_TRACE::FRAME_WALK, eSTACK_TRACE::RAW}),
              "[ID=0;TID=0(0)] std.runtime_error: disk full\r\n"
              "\t[Stack frame walk]\r\n\tN/A\r\n\r\n"
              "\t[Raw stack trace]\r\n\tN/A\r\n");

    const EWalkFailure capturedBefore("captured");
    // Switches capturing off for the whole process. Without the install call below, the tests that
    // follow would find no captures.
    TStackTrace::uninstall();
    const EWalkFailure notCaptured("not captured");
    // A capture is only read while the hooks are this code's own.
    const auto whileUninstalled = FProvider->getStackTraceInfo(&capturedBefore);
    const auto walkWhileUninstalled =
        FProvider->getStackTrace(&capturedBefore, eSTACK_TRACE::FRAME_WALK);
    TStackTrace::install();
    // Installing again does not help an exception that was built in between, since its stack was
    // never stored.
    EXPECT_EQ(notCaptured.getStackInfo(), nullptr);
    EXPECT_EQ(notCaptured.getStackTrace(), "");
    EXPECT_FALSE(FProvider->getStackTraceInfo(&notCaptured)->isInfoAvailable());
    EXPECT_FALSE(whileUninstalled->isInfoAvailable());
    EXPECT_TRUE(walkWhileUninstalled.empty());
    // The earlier capture was not lost: it stayed with the exception and can be read again.
    EXPECT_TRUE(FProvider->getStackTraceInfo(&capturedBefore)->isInfoAvailable());
}

TEST_F(StackTraceTest, ForeignExceptionsCarryACaptureWhenRaisedWithIt) {
    try {
        raiseForeign();
        FAIL() << "nothing raised";
    } catch (const std::runtime_error& e) {
        const auto walk = FProvider->getStackTrace(&e, eSTACK_TRACE::FRAME_WALK);
        ASSERT_FALSE(walk.empty());
        EXPECT_THAT(routineOf(walk[0]), HasSubstr("raiseForeign"));
        // With no kinds requested the text holds just the header.
        EXPECT_THAT(FFormatter.formatException(&e, {}),
                    HasSubstr("] std.runtime_error: disk full\r\n"));
    }
}

TEST_F(StackTraceTest, WrappedExceptionsFormAChainOfHeaders) {
    try {
        raiseWrapped();
        FAIL() << "nothing raised";
    } catch (const EListFailure& e) {
        const auto data = FProvider->getStackTraceExceptionData(&e);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getExceptClass(), typeid(EListFailure));
        // The message of the outer exception takes in that of its cause, separated by a line
        // break.
        EXPECT_EQ(data->getMessage(), "cannot list\r\ndisk gone");
        const auto nested = data->getNestedExceptionData();
        ASSERT_TRUE(nested.isPresent());
        EXPECT_EQ(nested.get()->getExceptClass(), typeid(EWalkFailure));
        EXPECT_EQ(nested.get()->getMessage(), "disk gone");
        EXPECT_FALSE(nested.get()->getNestedExceptionData().isPresent());
        const auto outerInfo = data->getStackTraceInfo();
        const auto innerInfo = nested.get()->getStackTraceInfo();
        // The cause was built first: if it has identifier 12, the exception around it has 13.
        EXPECT_EQ(innerInfo->getIdentifier() + 1, outerInfo->getIdentifier());

        // Builds the expected header. Prefix "caused by: ", identifier 12, thread 345 and module
        // thread 1 give "caused by: [ID=12;TID=345(1)(Main)] " followed by the rest.
        const auto headerOf = [](const std::string& prefix,
                                 const IExceptionStackTraceInformation& info,
                                 const std::string& rest) {
            return prefix + "[ID=" + std::to_string(info.getIdentifier()) +
                   ";TID=" + std::to_string(info.getThreadID()) + "(" +
                   std::to_string(info.getModuleThreadID()) + ")(Main)] " + rest;
        };
        const std::string text = FFormatter.formatException(&e, {eSTACK_TRACE::FRAME_WALK});
        const std::string outerHeader = headerOf(
            "", *outerInfo, "Quendo.Test.Tracing.EListFailure: cannot list\r\ndisk gone\r\n");
        const std::string innerHeader =
            headerOf("caused by: ", *innerInfo, "Quendo.Test.Tracing.EWalkFailure: disk gone\r\n");
        // A reverse search limited to position 0 succeeds only if the text begins with the header.
        // The closing tab and bracket show that at least one frame follows the heading.
        ASSERT_EQ(text.rfind(outerHeader + "\t[Stack frame walk]\r\n\t[", 0), 0U) << text;
        const auto inner = text.find("\r\n" + innerHeader + "\t[Stack frame walk]\r\n\t[");
        ASSERT_NE(inner, std::string::npos) << text;
        // The inner header follows the outer exception's last frame directly.
        const auto lineBefore = text.rfind("\r\n", inner - 1) + 2;
        // The search result is the line break that ends the last outer frame. The break before it,
        // plus 2 characters, is the start of that last line, which must be a frame and not a blank
        // line.
        EXPECT_EQ(text.compare(lineBefore, 2, "\t["), 0) << text;
        EXPECT_THAT(text.substr(inner), HasSubstr("raiseWalkFailure"));
    }
}

TEST_F(StackTraceTest, NestedExceptionsOfTheStandardLibraryFormAChainToo) {
    try {
        try {
            raiseWalkFailure("inner");
        } catch (...) {
            // Attaches the exception being handled, so it has to be called within the handler.
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& e) {
        const auto data = FProvider->getStackTraceExceptionData(&e);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getMessage(), "outer\r\ninner");
        ASSERT_TRUE(data->getNestedExceptionData().isPresent());
        const auto inner = data->getNestedExceptionData().get();
        EXPECT_EQ(inner->getExceptClass(), typeid(EWalkFailure));
        // The outer exception has no capture, and still the one of the inner exception is reached
        // through the chain.
        EXPECT_TRUE(inner->getStackTraceInfo()->isInfoAvailable());
    }
}

TEST_F(StackTraceTest, ExceptionsRaisedByTheStackTraceCodeAreMarkedInternal) {
    std::exception_ptr raisedInside;
    // Runs the function as if it were an operation of the stack-trace code, which is what marks
    // the capture as internal.
    TReentrancyCheck::execute<bool>(
        "TStackTrace[Main]",
        [&] {
            // The exception is built here, inside the operation, and raised later outside it. The
            // mark depends on where it was built.
            raisedInside = std::make_exception_ptr(EWalkFailure("raised inside"));
            return true;
        },
        false, {}, 1);
    try {
        std::rethrow_exception(raisedInside);
    } catch (const EWalkFailure& e) {
        const auto info = FProvider->getStackTraceInfo(&e);
        EXPECT_TRUE(info->isInternalException());
        EXPECT_THAT(FFormatter.formatException(&e, {}),
                    HasSubstr(")(Main)!Internal] Quendo.Test.Tracing.EWalkFailure: raised inside"));
    }
}

TEST_F(StackTraceTest, CurrentStackStartsAtTheCaller) {
    const auto walk = walkFromHere(*FProvider, 0, eSTACK_TRACE::FRAME_WALK);
    ASSERT_GE(walk.size(), 2U);
    EXPECT_THAT(routineOf(walk[0]), HasSubstr("walkFromHere"));
    EXPECT_THAT(routineOf(walk[1]), HasSubstr("_Test::TestBody"));
    EXPECT_FALSE(anyRoutineContains(walk, "TStackTraceProvider::"));
    EXPECT_FALSE(anyRoutineContains(walk, "TStackTrace::"));
    EXPECT_FALSE(anyRoutineContains(walk, "TStackWalker::"));

    // Skipping one more frame drops walkFromHere itself. Both walks start from this test at the
    // same depth, so a walk of 10 frames becomes one of 9.
    const auto skipped = walkFromHere(*FProvider, 1, eSTACK_TRACE::FRAME_WALK);
    ASSERT_FALSE(skipped.empty());
    EXPECT_THAT(routineOf(skipped[0]), HasSubstr("_Test::TestBody"));
    EXPECT_EQ(skipped.size() + 1, walk.size());

    const auto direct = walkDirectlyFromHere();
    ASSERT_FALSE(direct.empty());
    EXPECT_THAT(routineOf(direct[0]), HasSubstr("walkDirectlyFromHere"));

    // The raw trace is again checked for content only and not for its first frame.
    const auto raw = walkFromHere(*FProvider, 0, eSTACK_TRACE::RAW);
    EXPECT_TRUE(anyRoutineContains(raw, "walkFromHere"));
    EXPECT_TRUE(anyRoutineContains(raw, "_Test::TestBody"));
    try {
        walkFromHere(*FProvider, 0, static_cast<eSTACK_TRACE>(7));
        ADD_FAILURE() << "an unknown kind was answered";
    } catch (const EStackTraceException& e) {
        EXPECT_EQ(e.getMessage(), "Stack trace type is not supported");
    }
}

// Other threads' stacks: read while each thread is interrupted (POSIX, by a signal)
// or suspended (Windows).
TEST_F(StackTraceTest, AllThreadsWithTheCurrentOneFirst) {
    // Keeps two threads waiting in a known routine until the object goes out of scope at the end
    // of the test.
    TParkedThreads parked(2);
    const auto threads = FProvider->getAllStackTraces();
    // The two parked threads and this one make 3; the process may have further threads.
    ASSERT_GE(threads.size(), 3U);
    EXPECT_EQ(threads[0]->getThreadID(), ownThreadId());
    EXPECT_TRUE(threads[0]->isMainThread());
    EXPECT_TRUE(anyRoutineContains(threads[0]->getStackTrace(), "_Test::TestBody"));
    std::vector<std::uint32_t> ids;
    for (const auto& thread : threads) ids.push_back(thread->getThreadID());
    std::sort(ids.begin(), ids.end());
    // Equal numbers stand side by side after sorting, so finding no such pair means that no thread
    // is listed twice.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    for (const auto id : parked.ids()) {
        const auto entry = std::find_if(threads.begin(), threads.end(), [&](const auto& thread) {
            return thread->getThreadID() == id;
        });
        ASSERT_NE(entry, threads.end()) << id;
        EXPECT_FALSE((*entry)->isMainThread());
        EXPECT_TRUE(anyRoutineContains((*entry)->getStackTrace(), "parkUntilReleased")) << id;
    }
}

// A foreign exception whose text asks for stacks, to look at them from inside an
// operation of the stack-trace code.
class TProbingError : public std::runtime_error {
public:
    // Collects over all calls of what(). The exception and its copies point to the same probe,
    // which must outlive them.
    struct TProbe {
        std::shared_ptr<IStackTraceProvider> provider;
        std::size_t calls = 0;
        std::size_t currentFrames = 0;
        std::size_t threads = 0;
    };
    explicit TProbingError(TProbe& probe) : std::runtime_error("probing"), FProbe(&probe) {}
    // Must not let an exception out, since it is noexcept. It returns the ordinary text, so the
    // message can be checked as usual.
    const char* what() const noexcept override {
        ++FProbe->calls;
        FProbe->currentFrames += FProbe->provider->getCurrentStackTrace(0).size();
        FProbe->threads += FProbe->provider->getAllStackTraces().size();
        return std::runtime_error::what();
    }

private:
    TProbe* FProbe;
};

TEST_F(StackTraceTest, StacksAskedForInsideAnotherOperationAreEmpty) {
    TProbingError::TProbe probe{FProvider};
    const EListFailure failure("outer", std::make_exception_ptr(TProbingError(probe)));
    // Reading the message of the cause calls what() in the middle of this operation, and what()
    // then asks for stacks itself.
    const auto data = FProvider->getStackTraceExceptionData(&failure);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getMessage(), "outer\r\nprobing");
    // Shows that the probe ran at all; without it the zeros below would prove nothing.
    EXPECT_GT(probe.calls, 0U);
    // A request made inside another one is answered with an empty result and does not start a
    // second walk.
    EXPECT_EQ(probe.currentFrames, 0U);
    EXPECT_EQ(probe.threads, 0U);

    // The same questions outside any operation are answered.
    TProbingError(probe).what();
    EXPECT_GT(probe.currentFrames, 0U);
    EXPECT_GT(probe.threads, 0U);
}

TEST_F(StackTraceTest, ListenerSeesEachCaptureWhileItRuns) {
    std::vector<const void*> objects;
    std::string firstRoutine;
    TStackTrace::TFramesFunction kept;
    TStackTrace::install(
        [&](const TExceptionRecord& record, const TStackTrace::TFramesFunction& frames) {
            objects.push_back(record.ExceptionObject);
            const auto walk = frames();
            if (!walk.empty()) firstRoutine = routineOf(walk[0]);
            // Kept beyond the call on purpose, to see what happens when it is used too late.
            kept = frames;
        });
    try {
        raiseWalkFailure("observed");
    } catch (const EWalkFailure& e) {
        // Replaces the listener first. It refers to local variables of this test and must not be
        // called after they are gone.
        TStackTrace::install();
        // The thrown temporary is built directly as the exception object, so the address from the
        // capture is the one caught here. The cast is needed because the record points to the
        // carrier part of the exception. One entry means one capture.
        EXPECT_EQ(objects, std::vector<const void*>({static_cast<const TStackInfoCarrier*>(&e)}));
    }
    EXPECT_THAT(firstRoutine, HasSubstr("raiseWalkFailure"));
    ASSERT_TRUE(kept);
    try {
        // The frames can be fetched only while the listener runs; afterwards the function throws
        // and does not read an outdated stack.
        kept();
        FAIL() << "EStackTraceException expected";
    } catch (const EStackTraceException& e) {
        EXPECT_EQ(e.getMessage(),
                  "stack trace information is already invalidated. Check call flow");
    }
}

TEST_F(StackTraceTest, ExceptionsOfOtherThreadsNameTheirThread) {
    const auto mainInfo = infoOfRaised<EWalkFailure>([] { raiseWalkFailure("main"); });
    std::shared_ptr<IExceptionStackTraceInformation> workerInfo;
    std::uint32_t worker = 0;
    std::thread([&] {
        worker = Quendo::Platform::currentThreadId();
        workerInfo = infoOfRaised<EWalkFailure>([] { raiseWalkFailure("worker"); });
    }).join();
    // The thread has ended by now, but its number was stored with the capture.
    EXPECT_EQ(workerInfo->getThreadID(), worker);
    EXPECT_FALSE(workerInfo->isMainThread());
    EXPECT_NE(workerInfo->getModuleThreadID(), mainInfo->getModuleThreadID());
    // Uses at(), which throws on an empty walk where an index would read past the end.
    EXPECT_THAT(routineOf(workerInfo->getStackTrace(eSTACK_TRACE::FRAME_WALK).at(0)),
                HasSubstr("raiseWalkFailure"));
}

TEST_F(StackTraceTest, NullExceptionsAreRefused) {
    // The three methods refuse null with different texts, so the message is checked as well as the
    // type.
    const auto expectNil = [](const std::function<void()>& call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "EArgumentNilException expected: " << message;
        } catch (const EArgumentNilException& e) {
            EXPECT_EQ(e.getMessage(), message);
        }
    };
    expectNil([&] { FProvider->getStackTrace(nullptr, eSTACK_TRACE::RAW); }, "exception is nil");
    expectNil([&] { FProvider->getStackTraceInfo(nullptr); }, "exception is not assigned");
    expectNil([&] { FProvider->getStackTraceExceptionData(nullptr); }, "argument is not assigned");
}

TEST_F(StackTraceTest, ThreadsCaptureAndResolveWhileAllStacksAreGathered) {
    constexpr int WORKERS = 3;
    constexpr int ROUNDS = 20;
    std::atomic<int> complete{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w) {
        workers.emplace_back([&] {
            for (int round = 0; round < ROUNDS; ++round) {
                try {
                    raiseWalkFailure("concurrent");
                } catch (const EWalkFailure& e) {
                    // Formatting resolves names and lines, so this work also runs in several
                    // threads at once.
                    const std::string text = FFormatter.formatException(
                        &e, {eSTACK_TRACE::FRAME_WALK, eSTACK_TRACE::RAW});
                    // A thread counts its complete texts, and the total is checked once after the
                    // joins: 3 workers with 20 rounds make 60.
                    if (text.find("raiseWalkFailure") != std::string::npos) ++complete;
                }
            }
        });
    }
    for (int i = 0; i < 5; ++i) {
        // Reads the stacks of the workers while they may be in the middle of a capture or of
        // resolving names. Neither side may block the other or spoil its result.
        const auto threads = FProvider->getAllStackTraces();
        ASSERT_FALSE(threads.empty());
        EXPECT_EQ(threads[0]->getThreadID(), Quendo::Platform::currentThreadId());
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(complete.load(), WORKERS * ROUNDS);
}

TEST(StackTraceDeathTest, CapturesNestedBeyondTheGuardTurnCapturingOff) {
    // This style starts the test program anew for the child, so the switched-off capturing stays
    // out of the process that runs the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process, where variables are lost to the parent, so the
    // outcome comes back as the exit code.
    EXPECT_EXIT(
        {
            int listenerCalls = 0;
            // Every capture raises another exception inside the listener.
            TStackTrace::install([&](const TExceptionRecord&, const TStackTrace::TFramesFunction&) {
                // The outer exception causes the first call, and the one built in each call causes
                // the next, until the chain stops after 8. The outer exception keeps its capture,
                // while one built later has none, even though install was called again.
                ++listenerCalls;
                const EWalkFailure nested("nested");
            });
            const EWalkFailure outer("outer");
            TStackTrace::install();
            const EWalkFailure after("after");
            const bool expected = listenerCalls == 8 &&
                                  TStackTrace::getStackTraceInfo(&outer)->isInfoAvailable() &&
                                  after.getStackInfo() == nullptr;
            std::exit(expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
