#pragma once
// Helpers shared by the benchmark programs: wall-clock timing, medians and
// running the reference tools (du) for comparison.

#include <string>
#include <vector>

namespace Quendo::Bench {

// Seconds since an arbitrary start, monotonic.
double now();
double median(std::vector<double> values);
// Runs argv (searched on PATH) with standard output discarded; the wall time in
// seconds, or a negative number when it could not be run or failed.
double timeCommand(const std::vector<std::string>& argv);

}  // namespace Quendo::Bench
