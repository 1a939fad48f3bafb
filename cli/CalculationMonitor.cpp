/*
 * Polls a running calculation until it finishes or an interrupt arrives, passing on progress
 * between the waits. The status is read before the interrupt, so a calculation that has finished
 * counts as finished even if an interrupt is pending.
 */
#include "cli/CalculationMonitor.h"

namespace Quendo::KuvoOnlineCheck::CLI::CalculationMonitor {

TMonitorOutcome monitorCalculation(Common::IRecommendationCalculator& calculator,
                                   Platform::IInterruptSource& interrupts,
                                   const TProgressSink& onProgress) {
    // 300 / 20 = 15, so checks 0, 15, 30 and so on report.
    constexpr std::uint64_t CHECKS_PER_PROGRESS = PROGRESS_INTERVAL / CHECK_INTERVAL;
    TMonitorOutcome outcome;
    for (std::uint64_t check = 0;; ++check) {
        outcome.finalStatus = calculator.getStatus();
        if (outcome.finalStatus->isFinished()) return outcome;
        if (onProgress && check % CHECKS_PER_PROGRESS == 0) {
            onProgress(outcome.finalStatus->getCurrentFilesProcessed());
        }
        if (interrupts.waitForInterrupt(std::chrono::milliseconds::zero())) {
            calculator.abortCalculation();
            outcome.interrupted = true;
            return outcome;
        }
        calculator.waitUntilFinished(CHECK_INTERVAL);
    }
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::CalculationMonitor
