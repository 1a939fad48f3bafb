/*
 * Calls delayLoadProc with a notification hook and a failure hook installed, and checks which
 * hooks run in which order, what each is told and which error comes back. Both hooks pass through
 * record, which appends a TCall to the global calls and returns the entry of the global answers
 * for that notification. A null answer leaves the loader to go on by itself, another one replaces
 * a step. The fixture resets both globals and installs the hooks before each test, so a test sets
 * its answers first, then binds, then compares calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DelayLoad.h"
#include "platform/ProcessInfo.h"

namespace {

using namespace Quendo::Platform;
using ::testing::ElementsAre;

using TCosine = double (*)(double);

// One hook call, with the handle and the address reduced to whether they were set, since their
// values differ between runs. The defaulted comparison is what lets ElementsAre match whole
// entries.
struct TCall {
    char hook;  // 'n' notification hook, 'f' failure hook
    unsigned notification;
    bool libraryLoaded;
    bool procFound;
    std::uint32_t lastError;
    bool operator==(const TCall&) const = default;
};
std::vector<TCall> calls;
// What the hooks answer, by notification code.
void* answers[6] = {};

// The notification indexes answers directly, so it must be below 6.
void* record(char hook, unsigned notification, const TDelayLoadInfo& info) {
    calls.push_back({hook, notification, info.libraryHandle != nullptr, info.procAddress != nullptr,
                     info.lastError});
    EXPECT_EQ(info.procName, "cos");
    return answers[notification];
}
void* notifyHook(unsigned notification, const TDelayLoadInfo& info) {
    return record('n', notification, info);
}
void* failureHook(unsigned notification, const TDelayLoadInfo& info) {
    return record('f', notification, info);
}
// 42 lies outside the range of a cosine, so the result alone tells which function was bound.
double substitute(double) {
    return 42.0;
}

class DelayLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        std::fill(std::begin(answers), std::end(answers), nullptr);
        // Setting a hook returns the one it replaces: null here shows that no earlier test left
        // its hook installed, and TearDown expects this fixture's own hooks back.
        EXPECT_EQ(setDelayLoadNotifyHook(&notifyHook), nullptr);
        EXPECT_EQ(setDelayLoadFailureHook(&failureHook), nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(setDelayLoadNotifyHook(nullptr), &notifyHook);
        EXPECT_EQ(setDelayLoadFailureHook(nullptr), &failureHook);
    }

    std::uint32_t FError = 0;
};

// The flags follow the progress: the library is there from the third call on, the function only in
// the last.
TEST_F(DelayLoadTest, BindsAFunctionAndReportsEveryStep) {
    const auto cosine =
        reinterpret_cast<TCosine>(delayLoadProc(KUVO_TEST_MATH_LIBRARY, "cos", FError));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_THAT(calls, ElementsAre(TCall{'n', DLI_START_PROCESSING, false, false, 0},
                                   TCall{'n', DLI_NOTE_PRELOAD_LIBRARY, false, false, 0},
                                   TCall{'n', DLI_NOTE_PREGET_PROC_ADDRESS, true, false, 0},
                                   TCall{'n', DLI_NOTE_END_PROCESSING, true, true, 0}));
}

// With null answers the failure hook's call is the last one; DLI_NOTE_END_PROCESSING does not
// follow a failure.
TEST_F(DelayLoadTest, FailuresGoToTheFailureHookAndAreAnsweredWithTheirCodes) {
    EXPECT_EQ(delayLoadProc(KUVO_TEST_MISSING_LIBRARY, "cos", FError), nullptr);
    EXPECT_EQ(FError, ERROR_MOD_NOT_FOUND);
    EXPECT_THAT(calls,
                ElementsAre(TCall{'n', DLI_START_PROCESSING, false, false, 0},
                            TCall{'n', DLI_NOTE_PRELOAD_LIBRARY, false, false, 0},
                            TCall{'f', DLI_FAIL_LOAD_LIBRARY, false, false, ERROR_MOD_NOT_FOUND}));

    // A system library without a cosine: the library loads, the lookup fails.
    calls.clear();
    EXPECT_EQ(delayLoadProc(KUVO_TEST_LIBRARY_WITHOUT_COSINE, "cos", FError), nullptr);
    EXPECT_EQ(FError, ERROR_PROC_NOT_FOUND);
    EXPECT_THAT(calls, ElementsAre(TCall{'n', DLI_START_PROCESSING, false, false, 0},
                                   TCall{'n', DLI_NOTE_PRELOAD_LIBRARY, false, false, 0},
                                   TCall{'n', DLI_NOTE_PREGET_PROC_ADDRESS, true, false, 0},
                                   TCall{'f', DLI_FAIL_GET_PROC_ADDRESS, true, false,
                                         ERROR_PROC_NOT_FOUND}));
}

TEST_F(DelayLoadTest, AnswersOfTheHooksReplaceWhatTheLoaderWouldDo) {
    // A substitute from the failure hook stands in for a missing library's function.
    answers[DLI_FAIL_GET_PROC_ADDRESS] = reinterpret_cast<void*>(&substitute);
    const auto bound =
        reinterpret_cast<TCosine>(delayLoadProc(KUVO_TEST_LIBRARY_WITHOUT_COSINE, "cos", FError));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound(0.0), 42.0);
    // Start, preload, lookup, failure and end: the substitute lets the binding finish, yet the
    // last call still carries the error of the failed lookup.
    ASSERT_EQ(calls.size(), 5U);
    EXPECT_EQ(calls.back(),
              (TCall{'n', DLI_NOTE_END_PROCESSING, true, true, ERROR_PROC_NOT_FOUND}));

    // An answer to the start skips loading and looking up.
    answers[DLI_START_PROCESSING] = reinterpret_cast<void*>(&substitute);
    calls.clear();
    // The library does not exist, so a non-null result shows that no loading was needed. The end
    // is reported with a function but without a library.
    EXPECT_EQ(delayLoadProc(KUVO_TEST_MISSING_LIBRARY, "cos", FError),
              reinterpret_cast<void*>(&substitute));
    EXPECT_THAT(calls, ElementsAre(TCall{'n', DLI_START_PROCESSING, false, false, 0},
                                   TCall{'n', DLI_NOTE_END_PROCESSING, false, true, 0}));
}

}  // namespace
