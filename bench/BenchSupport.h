#pragma once
// Helpers shared by the benchmark programs: wall-clock timing, medians and
// running the reference tools (du) for comparison.

#include <functional>
#include <string>
#include <vector>

namespace Quendo::Bench {

// Seconds since an arbitrary start, monotonic.
double now();
double median(std::vector<double> values);
struct TCommandRun {
    double seconds = -1;  // negative when it could not be run or failed
    double peakMiB = 0;   // its peak resident memory
};
// Runs argv (searched on PATH) with standard output discarded.
TCommandRun runCommand(const std::vector<std::string>& argv);
// runCommand's wall time in seconds, or a negative number when it failed.
double timeCommand(const std::vector<std::string>& argv);
// The median time of the headless tool at path tool over a five-file installation
// (process start, filter document and logging included); negative when it fails.
double smallTreeAnswer(const std::string& tool, int runs);
// The path of the program name in the folder of the running program.
std::string besideThisProgram(const std::string& name);

struct TComparison {
    double ours;  // median seconds of run
    double du;    // median seconds of `du -s -b --apparent-size root`
};
// Warms the cache with one run of each, then alternates `runs` timed runs of run
// (which answers its own seconds) and of du on root. Ends the program when du
// cannot be run.
TComparison compareWithDu(const std::string& root, int runs, const std::function<double()>& run);

}  // namespace Quendo::Bench
