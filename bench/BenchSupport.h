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
// Runs argv (searched on PATH) with standard output discarded; the wall time in
// seconds, or a negative number when it could not be run or failed.
double timeCommand(const std::vector<std::string>& argv);

struct TComparison {
    double ours;  // median seconds of run
    double du;    // median seconds of `du -s -b --apparent-size root`
};
// Warms the cache with one run of each, then alternates `runs` timed runs of run
// (which answers its own seconds) and of du on root. Ends the program when du
// cannot be run.
TComparison compareWithDu(const std::string& root, int runs, const std::function<double()>& run);

}  // namespace Quendo::Bench
