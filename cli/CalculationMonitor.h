#pragma once
// Waits for a started calculation: polls its status snapshot every 300 ms, reports
// the number of files checked, and aborts the calculation when an interrupt request
// arrives. Runs on the calling thread; the calculation works on its own.

#include <chrono>
#include <cstdint>
#include <functional>

#include "calculation/Common.h"
#include "platform/Interrupts.h"

namespace Quendo::KuvoOnlineCheck::CLI::CalculationMonitor {

inline constexpr std::chrono::milliseconds POLL_INTERVAL{300};

struct TMonitorOutcome {
    // The last snapshot read: finished unless the wait was interrupted.
    Common::TAsyncFileWalkStatusRef finalStatus;
    // An interrupt request arrived; the calculation was told to abort.
    bool interrupted = false;
};

// Called with the files processed so far while the calculation runs.
using TProgressSink = std::function<void(std::uint32_t filesProcessed)>;

// Polls calculator (started already) until its snapshot is finished. Each poll of
// an unfinished snapshot calls onProgress (when set) and then waits up to
// POLL_INTERVAL for an interrupt from interrupts; an interrupt ends the wait at
// once with abortCalculation, without waiting for the walk to stop.
TMonitorOutcome monitorCalculation(Common::IRecommendationCalculator& calculator,
                                   Platform::IInterruptSource& interrupts,
                                   const TProgressSink& onProgress);

}  // namespace Quendo::KuvoOnlineCheck::CLI::CalculationMonitor
