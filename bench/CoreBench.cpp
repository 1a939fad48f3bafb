// The whole calculation beside the floor, gdu and du, each a process of its own
// pinned with taskset to the first N cores (1, 2, 4 and 8, as far as the machine has
// them), on warm trees, in interleaved rounds: every round runs each tool once, and
// the tool that starts a round moves on by one each round. Prints one table per tree
// (medians; ratios are medians of the per-round ratios; peak memory of the
// calculation), then the user instructions per file under callgrind (the whole run
// divided by the files, for the calculation and the one-thread floor) on the
// CALLGRIND_TREE, and how soon the headless tool answers for five files.
//
//   kuvo-bench-cores [--rounds N] [--callgrind CALLGRIND_TREE] TREE...
//   kuvo-bench-cores --floor DIR THREADS      (the floor walker alone)
//
// The calculation is kuvo-bench-calculation --once beside this program, with the
// embedded filter and its details, as the wizard runs it. gdu runs as `gdu -n`
// (non-interactive), du as `du -s -b --apparent-size`. A tool that is not installed
// is left out of the table.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FloorWalker.h"

namespace {

using Quendo::Bench::median;
using Quendo::Bench::runCommand;

struct TTool {
    std::string name;
    std::vector<std::string> argv;  // without taskset; THREADS stands for the core count
};

std::vector<std::string> pinned(unsigned cores, const std::vector<std::string>& argv) {
    std::vector<std::string> command = {"taskset", "-c", "0-" + std::to_string(cores - 1)};
    for (const std::string& arg : argv) {
        command.push_back(arg == "THREADS" ? std::to_string(cores) : arg);
    }
    return command;
}

bool installed(const std::string& program) {
    return runCommand({"sh", "-c", "command -v " + program}).seconds >= 0;
}

std::string cell(double value, const char* format) {
    if (value < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void measureTree(const std::string& tree, int rounds, const std::vector<unsigned>& coreCounts) {
    const std::string self = Quendo::Bench::besideThisProgram("kuvo-bench-cores");
    std::vector<TTool> tools = {
        {"calculation",
         {Quendo::Bench::besideThisProgram("kuvo-bench-calculation"), "--once", tree}},
        {"floor", {self, "--floor", tree, "THREADS"}},
    };
    if (installed("gdu")) tools.push_back({"gdu", {"gdu", "-n", tree}});
    tools.push_back({"du", {"du", "-s", "-b", "--apparent-size", tree}});

    std::printf("\n%s\n\n", tree.c_str());
    std::printf(
        "| cores | calculation | floor | gdu -n | du | calc/floor | gdu/floor | "
        "calc/gdu | calc peak MiB |\n|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const unsigned cores : coreCounts) {
        std::map<std::string, std::vector<double>> seconds;
        std::vector<double> peak;
        // One warm-up run of each, then the rounds.
        for (int round = -1; round < rounds; ++round) {
            for (std::size_t i = 0; i < tools.size(); ++i) {
                const TTool& tool = tools[(i + static_cast<std::size_t>(round + 1)) % tools.size()];
                const auto run = runCommand(pinned(cores, tool.argv));
                if (run.seconds < 0) {
                    std::fprintf(stderr, "%s failed on %s\n", tool.name.c_str(), tree.c_str());
                    std::exit(1);
                }
                if (round < 0) continue;
                seconds[tool.name].push_back(run.seconds);
                if (tool.name == "calculation") peak.push_back(run.peakMiB);
            }
        }
        const auto ratio = [&](const std::string& a, const std::string& b) {
            if (!seconds.contains(a) || !seconds.contains(b)) return -1.0;
            std::vector<double> r;
            for (int i = 0; i < rounds; ++i) r.push_back(seconds[a][i] / seconds[b][i]);
            return median(r);
        };
        const auto time = [&](const std::string& name) {
            return seconds.contains(name) ? median(seconds[name]) : -1.0;
        };
        std::printf("| %u | %s s | %s s | %s s | %s s | %s | %s | %s | %s |\n", cores,
                    cell(time("calculation"), "%.3f").c_str(), cell(time("floor"), "%.3f").c_str(),
                    cell(time("gdu"), "%.3f").c_str(), cell(time("du"), "%.3f").c_str(),
                    cell(ratio("calculation", "floor"), "%.2f").c_str(),
                    cell(ratio("gdu", "floor"), "%.2f").c_str(),
                    cell(ratio("calculation", "gdu"), "%.2f").c_str(),
                    cell(*std::max_element(peak.begin(), peak.end()), "%.0f").c_str());
        std::fflush(stdout);
    }
}

// The instructions callgrind counts for argv, divided by the files it reports;
// negative when valgrind is not there.
double instructionsPerFile(const std::vector<std::string>& argv, double files) {
    const std::string log = "/tmp/kuvo-bench-callgrind-" + std::to_string(::getpid()) + ".log";
    std::string command = "valgrind --tool=callgrind --callgrind-out-file=/dev/null";
    for (const std::string& arg : argv) command += " '" + arg + "'";
    command += " 2>" + log;
    if (runCommand({"sh", "-c", command}).seconds < 0) return -1;
    std::FILE* in = std::fopen(log.c_str(), "r");
    if (in == nullptr) return -1;
    char line[512];
    double collected = -1;
    while (std::fgets(line, sizeof line, in) != nullptr) {
        if (const char* at = std::strstr(line, "Collected : ")) collected = std::atof(at + 12);
    }
    std::fclose(in);
    std::remove(log.c_str());
    return collected < 0 ? -1 : collected / files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--floor") {
        const auto walk =
            Quendo::Bench::floorWalk(argv[2], static_cast<unsigned>(std::atoi(argv[3])));
        std::printf("%llu files, %llu bytes\n", static_cast<unsigned long long>(walk.files),
                    static_cast<unsigned long long>(walk.bytes));
        return 0;
    }
    int rounds = 5;
    std::string callgrindTree;
    std::vector<std::string> trees;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--callgrind" && i + 1 < argc) {
            callgrindTree = argv[++i];
        } else {
            trees.emplace_back(arg);
        }
    }
    if (trees.empty() && callgrindTree.empty()) {
        std::fprintf(stderr,
                     "usage: %s [--rounds N] [--callgrind TREE] TREE...\n"
                     "       %s --floor DIR THREADS\n",
                     argv[0], argv[0]);
        return 2;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    std::vector<unsigned> coreCounts;
    for (const unsigned cores : {1u, 2u, 4u, 8u}) {
        if (cores <= static_cast<unsigned>(std::max(1L, online))) coreCounts.push_back(cores);
    }
    std::printf("%ld cores online; %d rounds, warm, each tool pinned with taskset\n", online,
                rounds);
    for (const std::string& tree : trees) measureTree(tree, rounds, coreCounts);

    if (!callgrindTree.empty()) {
        const double files = static_cast<double>(Quendo::Bench::floorWalk(callgrindTree, 1).files);
        const double calculation = instructionsPerFile(
            {Quendo::Bench::besideThisProgram("kuvo-bench-calculation"), "--once", callgrindTree},
            files);
        const double floor = instructionsPerFile(
            {Quendo::Bench::besideThisProgram("kuvo-bench-cores"), "--floor", callgrindTree, "1"},
            files);
        std::printf(
            "\ninstructions per file (callgrind, whole run, %s, %.0f files): "
            "calculation %s, floor %s\n",
            callgrindTree.c_str(), files, cell(calculation, "%.0f").c_str(),
            cell(floor, "%.0f").c_str());
    }
    const double answer =
        Quendo::Bench::smallTreeAnswer(Quendo::Bench::besideThisProgram("kuvo-online-check"), 28);
    std::printf("headless tool, five files: %s ms (median of 28 runs)\n",
                cell(answer * 1000, "%.0f").c_str());
    return 0;
}
