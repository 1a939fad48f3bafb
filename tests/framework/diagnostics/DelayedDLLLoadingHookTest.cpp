/*
 * Drives the platform's delay-load helper with a real library and with names that fail, and checks
 * what the installed hook makes of the notifications: checkpoints on the way, exceptions on
 * failure. Checkpoints are collected by a scope object, which must exist before the load it
 * observes. The hook slots and the registration count belong to the process, so the last test,
 * which takes the start-up registration back, has to put it in place again before it ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/diagnostics/Checkpoints.h"
#include "framework/diagnostics/DelayedDLLLoadingHook.h"
#include "framework/lang/Exceptions.h"
#include "platform/DelayLoad.h"
#include "tests/framework/diagnostics/RecordingCheckpointService.h"

namespace {

namespace Platform = Quendo::Platform;
using Quendo::Common::DelayedDLLLoadingHook::EDelayedDLLLoadingException;
using Quendo::Common::DelayedDLLLoadingHook::EExternal;
using Quendo::Common::DelayedDLLLoadingHook::ENotSupportedException;
using Quendo::Common::DelayedDLLLoadingHook::TDelayedDLLLoadingHook;
using Quendo::System::ENoConstructException;
using Quendo::Tests::TRecordingCheckpointScope;
using TCheckpoint = Quendo::Tests::TRecordingCheckpointService::TCheckpoint;
using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using enum Quendo::System::Utils::Checkpoints::Common::eCHECKPOINT_CHARACTERISTIC;

// A library every system has (libm on Linux, the C run-time on Windows: see the
// CMakeLists), and a function in it.
const std::string kLibrary = KUVO_TEST_MATH_LIBRARY;
const std::string kFunction = "cos";

using TCosine = double (*)(double);

TEST(DelayedDLLLoadingHookTest, IsTheLoadersHookFromStartUp) {
    EXPECT_EQ(Platform::getDelayLoadNotifyHook(), &TDelayedDLLLoadingHook::handleNotification);
    EXPECT_EQ(Platform::getDelayLoadFailureHook(), &TDelayedDLLLoadingHook::handleNotification);
    EXPECT_THAT([] { TDelayedDLLLoadingHook(); },
                ThrowsMessage<ENoConstructException>(StrEq("private constructor")));
}

TEST(DelayedDLLLoadingHookTest, ReportsTheLoadingAndTheLookUp) {
    const TRecordingCheckpointScope recording;
    std::uint32_t error = 0;
    const auto cosine =
        reinterpret_cast<TCosine>(Platform::delayLoadProc(kLibrary, kFunction, error));
    // Stops here on a null address, which the next line would call. The cosine of 0 is exactly 1,
    // so no tolerance is needed.
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    // The loader also announces the start and the end of processing, but those two notifications
    // leave no checkpoint.
    EXPECT_THAT(
        recording.getCheckpoints(),
        ElementsAre(
            TCheckpoint{
                {DELAYED_LOADING},
                "Delayed loading current status: 'Preload library' for DLL '" + kLibrary + "'"},
            TCheckpoint{{SKIP_STACKTRACING, DELAYED_LOADING},
                        "Delayed loading current status: 'Preget procedure address' for export "
                        "by name 'cos', DLL '" +
                            kLibrary + "'"}));
}

TEST(DelayedDLLLoadingHookTest, FailuresBecomeExceptionsAndAreReported) {
    struct TCase {
        std::string library;
        std::string function;
        std::string text;
    };
    // Code 126 goes with a library that cannot be loaded, 127 with a function missing from a
    // library that can.
    const TCase cases[] = {
        {"libkuvo-missing.so.1", kFunction,
         "Could not load DLL 'libkuvo-missing.so.1' with error code 126"},
        {kLibrary, "kuvo_missing_function",
         "Could not load export by name 'kuvo_missing_function' from DLL '" + kLibrary +
             "' with error code 127"},
    };
    for (const auto& c : cases) {
        // A new scope for each case keeps the records apart, so the last checkpoint below belongs
        // to this case.
        const TRecordingCheckpointScope recording;
        std::uint32_t error = 0;
        EXPECT_THAT([&] { Platform::delayLoadProc(c.library, c.function, error); },
                    ThrowsMessage<EDelayedDLLLoadingException>(StrEq(c.text)));
        const auto checkpoints = recording.getCheckpoints();
        ASSERT_FALSE(checkpoints.empty());
        // The failure is recorded last, with the same text as the exception. The outer parentheses
        // keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(checkpoints.back(), (TCheckpoint{{DELAYED_LOADING}, c.text}));
    }
    // The loader's failures are failures reported by the system.
    std::uint32_t error = 0;
    // The same call threw EDelayedDLLLoadingException above, so this passes only if that type
    // derives from EExternal.
    EXPECT_THROW(Platform::delayLoadProc("libkuvo-missing.so.1", kFunction, error), EExternal);
}

TEST(DelayedDLLLoadingHookTest, StatusTextsAndUnknownNotifications) {
    const char* const texts[] = {"Start processing",
                                 "Preload library",
                                 "Preget procedure address",
                                 "Failed to load libary",
                                 "Failed to get procedure address",
                                 "End processing"};
    for (unsigned code = 0; code < 6; ++code) {
        EXPECT_EQ(TDelayedDLLLoadingHook::getStatusText(code), texts[code]);
    }
    // Codes 0 to 5 have a text and 6 is the first without one. The two messages are worded
    // differently, so the second check shows that handleNotification refuses the code with its own
    // error and not with the one from getStatusText.
    EXPECT_THAT(
        [] { TDelayedDLLLoadingHook::getStatusText(6); },
        ThrowsMessage<ENotSupportedException>(StrEq("not supported dli nofitifaction type")));
    EXPECT_THAT(
        [] { TDelayedDLLLoadingHook::handleNotification(6, Platform::TDelayLoadInfo{}); },
        ThrowsMessage<ENotSupportedException>(StrEq("Not supported dli notification type")));
}

// A hook that was installed before the delayed-loading hook.
std::vector<unsigned> earlierHookCalls;
void* earlierHookAnswer = nullptr;
// Answers just the address look-up. Null for the other notifications lets the loader go on as
// usual.
void* earlierHook(unsigned notification, const Platform::TDelayLoadInfo&) {
    earlierHookCalls.push_back(notification);
    return notification == Platform::DLI_NOTE_PREGET_PROC_ADDRESS ? earlierHookAnswer : nullptr;
}
// 42 lies outside the range of a cosine, so this result can only come from the replacement
// function.
double substitute(double) {
    return 42.0;
}

TEST(DelayedDLLLoadingHookTest, RegistrationsAreCountedAndTheEarlierHookIsServedAndRestored) {
    const auto hook = &TDelayedDLLLoadingHook::handleNotification;
    // The start-up registration plus one.
    TDelayedDLLLoadingHook::registerHook();
    // The count goes from 2 back to 1, so the hook stays installed.
    TDelayedDLLLoadingHook::unregisterHook();
    EXPECT_EQ(Platform::getDelayLoadNotifyHook(), hook);
    // Taking back the start-up registration restores the hooks found at start-up.
    TDelayedDLLLoadingHook::unregisterHook();
    EXPECT_EQ(Platform::getDelayLoadNotifyHook(), nullptr);
    EXPECT_EQ(Platform::getDelayLoadFailureHook(), nullptr);
    // The count is already 0. The refused call must leave it there, because the next registerHook
    // is expected to install the hook again.
    EXPECT_THAT([] { TDelayedDLLLoadingHook::unregisterHook(); },
                ThrowsMessage<EDelayedDLLLoadingException>(
                    StrEq("Invalid interleaving of register/unregister invocations")));

    // Has to be in place before registerHook, which keeps the hook it finds so that it can pass
    // notifications on and restore it later.
    Platform::setDelayLoadNotifyHook(&earlierHook);
    TDelayedDLLLoadingHook::registerHook();
    EXPECT_EQ(Platform::getDelayLoadNotifyHook(), hook);
    {
        const TRecordingCheckpointScope recording;
        earlierHookAnswer = reinterpret_cast<void*>(&substitute);
        std::uint32_t error = 0;
        const auto function =
            reinterpret_cast<TCosine>(Platform::delayLoadProc(kLibrary, kFunction, error));
        EXPECT_EQ(function(0.0), 42.0);
        // The earlier hook sees the whole sequence of four notifications, while the recording
        // holds two checkpoints. Its non-null answer to the look-up became the function that was
        // called above.
        EXPECT_THAT(
            earlierHookCalls,
            ElementsAre(Platform::DLI_START_PROCESSING, Platform::DLI_NOTE_PRELOAD_LIBRARY,
                        Platform::DLI_NOTE_PREGET_PROC_ADDRESS, Platform::DLI_NOTE_END_PROCESSING));
        EXPECT_EQ(recording.getCheckpoints().size(), 2U);
    }
    TDelayedDLLLoadingHook::unregisterHook();
    EXPECT_EQ(Platform::getDelayLoadNotifyHook(), &earlierHook);

    // Back to the state after start-up.
    Platform::setDelayLoadNotifyHook(nullptr);
    // Registering after the slot was cleared makes null the hook to restore. In the other order
    // earlierHook would stay in the chain.
    TDelayedDLLLoadingHook::registerHook();
}

}  // namespace
