/*
 * Measures child processes by wall time and peak memory and condenses repeated timings into
 * medians. Each command goes through runCommand, whose negative seconds mark a failure; callers
 * must test for that before they use a time, because median would treat it as an ordinary value.
 */
#include "bench/BenchSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace Quendo::Bench {

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Takes its own copy, so sorting leaves the caller's per-round order intact. With 4, 1, 3, 2 the
// middle pair is 2 and 3, giving 2.5; an empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

TCommandRun runCommand(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the spawn; the list must end in a null
    // pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const double start = now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {};
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const double elapsed = now() - start;
    // Death by a signal counts as failure just like a non-zero exit code; the default result
    // carries seconds of -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    // Linux reports ru_maxrss in KiB, so 2048 becomes 2 MiB.
    return {elapsed, usage.ru_maxrss / 1024.0};
}

double timeCommand(const std::vector<std::string>& argv) {
    return runCommand(argv).seconds;
}

double smallTreeAnswer(const std::string& tool, int runs) {
    std::error_code error;
    if (::access(tool.c_str(), X_OK) != 0) return -1;
    // The process id keeps benchmarks running at the same time out of each other's tree.
    const auto tree =
        std::filesystem::temp_directory_path() / ("kuvo-bench-small-" + std::to_string(::getpid()));
    std::filesystem::create_directories(tree / "Quendo" / "Daten");
    std::filesystem::create_directories(tree / "Quendo" / "Mavrek" / "Prog");
    // The two marker files of an installation, and three more.
    for (const char* name :
         {"Stand.ini", "Mavrek/Prog/ident.mk", "a.docx", "b.pdf", "Daten/e.xlsx"}) {
        std::ofstream(tree / "Quendo" / name) << "0123456789";
    }
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(timeCommand({tool, "--quiet", "--json", (tree / "Quendo").string() + "/"}));
    }
    // Removed before the times are checked, so a failed run leaves no tree behind; the error code
    // keeps a failed removal from throwing.
    std::filesystem::remove_all(tree, error);
    for (const double time : times) {
        if (time < 0) return -1;
    }
    return median(times);
}

std::string besideThisProgram(const std::string& name) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? name : (self.parent_path() / name).string();
}

TComparison compareWithDu(const std::string& root, int runs, const std::function<double()>& run) {
    const std::vector<std::string> du = {"du", "-s", "-b", "--apparent-size", root};
    // This warm-up result is dropped, but run is still called runs + 1 times, so a callback that
    // collects its own figures must discard the first.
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
