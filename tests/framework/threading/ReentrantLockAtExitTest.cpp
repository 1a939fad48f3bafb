// Reentrant locks in static objects: a program that keeps them for its whole run
// (ReentrantLockAtExitProgram.cpp) ends normally however it uses them, also when
// they are destroyed after the process-wide thread-local state would be and when a
// thread that used them ends while the statics are destroyed. In sanitizer builds
// the program runs under the same sanitizer, whose reports fail the test.

#include <gtest/gtest.h>

#include "tests/framework/threading/AtExitRun.h"

namespace {

class ReentrantSRWLockAtExitTest : public testing::TestWithParam<const char*> {};

TEST_P(ReentrantSRWLockAtExitTest, ProgramEndsNormally) {
    const auto run = Quendo::Testing::runAtExitProgram(KUVO_AT_EXIT_PROGRAM, GetParam());
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "locks destroyed\n");
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, ReentrantSRWLockAtExitTest,
                         testing::Values("used", "exit", "unused", "worker"),
                         [](const auto& mode) { return std::string(mode.param); });

}  // namespace
