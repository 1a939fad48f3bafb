/*
 * Times a caller's function against du: compareWithDu runs the two in turn and reduces each series
 * to its median, while timeCommand starts du as a child process and waits for it. No state is kept
 * between calls.
 */
#include "bench/BenchSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace Quendo::Bench {

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An even count averages the two middle values: 1, 2, 4, 9 gives 3.
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double timeCommand(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp needs the closing null; the pointers borrow argv's strings.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const double start = now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double elapsed = now() - start;
    // Death by a signal or a nonzero exit code gives -1, not the elapsed time.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

TComparison compareWithDu(const std::string& root, int runs, const std::function<double()>& run) {
    const std::vector<std::string> du = {"du", "-s", "-b", "--apparent-size", root};
    // The result is dropped, yet run is called runs + 1 times, which a caller recording its own
    // rounds must allow for.
    run();
    if (timeCommand(du) < 0) {
        std::fprintf(stderr, "du failed\n");
        std::exit(1);
    }
    std::vector<double> ours, theirs;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(run());
        theirs.push_back(timeCommand(du));
    }
    return {median(ours), median(theirs)};
}

}  // namespace Quendo::Bench
