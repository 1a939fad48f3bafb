/*
 * Translates between the affinity mask of the process, one bit per core, and a list of core
 * numbers, and reads the peak working set.
 */
#include <stdexcept>

#include "platform/windows/Win32.h"
#include "tests/support/ProcessResources.h"
// Needs the types of windows.h.
#include <psapi.h>

namespace Quendo::Testing {

std::vector<unsigned> processCores() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) == 0) {
        throw std::runtime_error("GetProcessAffinityMask failed");
    }
    std::vector<unsigned> cores;
    // Bit n stands for core n: mask 0b101 gives {0, 2}. The loop covers the width of the mask, 64
    // bits in a 64-bit build.
    for (unsigned cpu = 0; cpu < 8 * sizeof process; ++cpu) {
        if ((process >> cpu) & 1) cores.push_back(cpu);
    }
    return cores;
}

void setProcessCores(const std::vector<unsigned>& cores) {
    DWORD_PTR mask = 0;
    // DWORD_PTR{1} gives the shift the width of the mask; a plain int 1 could not reach the cores
    // from 32 on.
    for (const unsigned cpu : cores) mask |= DWORD_PTR{1} << cpu;
    if (::SetProcessAffinityMask(::GetCurrentProcess(), mask) == 0) {
        throw std::runtime_error("SetProcessAffinityMask failed");
    }
}

std::uint64_t peakMemoryKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters) == 0) {
        // A failed query gives 0 and raises nothing, unlike the affinity calls.
        return 0;
    }
    return counters.PeakWorkingSetSize / 1024;
}

}  // namespace Quendo::Testing
