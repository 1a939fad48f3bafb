/*
 * Translates between the kernel's CPU bit set and a list of core numbers, and reads the peak
 * resident set.
 */
#include <sched.h>
#include <sys/resource.h>

#include <stdexcept>

#include "tests/support/ProcessResources.h"

namespace Quendo::Testing {

std::vector<unsigned> processCores() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) != 0) {
        throw std::runtime_error("sched_getaffinity failed");
    }
    std::vector<unsigned> cores;
    for (unsigned cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) cores.push_back(cpu);
    }
    return cores;
}

// The list replaces the whole affinity: {2} leaves core 2 alone.
void setProcessCores(const std::vector<unsigned>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const unsigned cpu : cores) CPU_SET(cpu, &set);
    if (::sched_setaffinity(0, sizeof set, &set) != 0) {
        throw std::runtime_error("sched_setaffinity failed");
    }
}

std::uint64_t peakMemoryKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux already counts ru_maxrss in KiB, so nothing is divided here.
    return static_cast<std::uint64_t>(usage.ru_maxrss);
}

}  // namespace Quendo::Testing
