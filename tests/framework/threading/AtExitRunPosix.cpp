// Started through posix_spawn, with descriptors 1 and 2 opened on the files.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "tests/framework/threading/AtExitRun.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace Quendo::Testing {

TAtExitRun runAtExitProgram(const std::string& program, const std::string& argument) {
    const TTempDir folder;
    const std::string outPath = folder / "out";
    const std::string errPath = folder / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::string path = program;
    std::string mode = argument;
    char* argv[] = {path.data(), mode.data(), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    TAtExitRun run;
    if (spawned != 0) {
        run.err = "posix_spawn failed: " + std::to_string(spawned);
        return run;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.out = contentOfFile(outPath);
    run.err = contentOfFile(errPath);
    return run;
}

}  // namespace Quendo::Testing
