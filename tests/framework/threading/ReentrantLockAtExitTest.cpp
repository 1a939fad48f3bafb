// Reentrant locks in static objects: a program that keeps them for its whole run
// (ReentrantLockAtExitProgram.cpp) ends normally however it uses them, also when
// they are destroyed after the process-wide thread-local state would be and when a
// thread that used them ends while the statics are destroyed. In sanitizer builds
// the program runs under the same sanitizer, whose reports fail the test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

using Quendo::Testing::TTempDir;

struct TRun {
    // The exit status, or -1 when the program ended by a signal.
    int exitCode = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program with mode as its argument; its outputs go to files, so a long
// sanitizer report cannot block it.
TRun runProgram(const std::string& mode) {
    const TTempDir folder;
    const std::string outPath = folder / "out";
    const std::string errPath = folder / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::string program = KUVO_AT_EXIT_PROGRAM;
    std::string argument = mode;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    TRun run;
    if (spawned != 0) {
        run.err = "posix_spawn failed: " + std::to_string(spawned);
        return run;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

class ReentrantSRWLockAtExitTest : public testing::TestWithParam<const char*> {};

TEST_P(ReentrantSRWLockAtExitTest, ProgramEndsNormally) {
    const TRun run = runProgram(GetParam());
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "locks destroyed\n");
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, ReentrantSRWLockAtExitTest,
                         testing::Values("used", "exit", "unused", "worker"),
                         [](const auto& mode) { return std::string(mode.param); });

}  // namespace
