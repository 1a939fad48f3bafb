#pragma once
// Waits for a started calculation: wakes the moment the calculation finishes, and
// otherwise every 20 ms to look for an interrupt request (which aborts the
// calculation) and, every 300 ms, to report the number of files checked. Runs on
// the calling thread; the calculation works on its own.

#include <chrono>
#include <cstdint>
#include <functional>

#include "calculation/Common.h"
#include "platform/Interrupts.h"

namespace Quendo::KuvoOnlineCheck::CLI::CalculationMonitor {

inline constexpr std::chrono::milliseconds CHECK_INTERVAL{20};
inline constexpr std::chrono::milliseconds PROGRESS_INTERVAL{300};

struct TMonitorOutcome {
    // The last snapshot read: finished unless the wait was interrupted.
    Common::TAsyncFileWalkStatusRef finalStatus;
    // An interrupt request arrived; the calculation was told to abort.
    bool interrupted = false;
};

// Called with the files processed so far while the calculation runs.
using TProgressSink = std::function<void(std::uint32_t filesProcessed)>;

// Reads calculator's snapshot (started already) until it is finished. An unfinished
// snapshot is followed by a look for an interrupt from interrupts (without waiting)
// and then by a wait of up to CHECK_INTERVAL for the calculation to finish; the
// first unfinished snapshot and then one per PROGRESS_INTERVAL of such waits go to
// onProgress (when set). An interrupt ends the monitoring at once with
// abortCalculation, without waiting for the walk to stop.
TMonitorOutcome monitorCalculation(Common::IRecommendationCalculator& calculator,
                                   Platform::IInterruptSource& interrupts,
                                   const TProgressSink& onProgress);

}  // namespace Quendo::KuvoOnlineCheck::CLI::CalculationMonitor
