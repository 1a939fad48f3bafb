#include "cli/CalculationMonitor.h"

namespace Quendo::KuvoOnlineCheck::CLI::CalculationMonitor {

TMonitorOutcome monitorCalculation(Common::IRecommendationCalculator& calculator,
                                   Platform::IInterruptSource& interrupts,
                                   const TProgressSink& onProgress) {
    TMonitorOutcome outcome;
    for (;;) {
        outcome.finalStatus = calculator.getStatus();
        if (outcome.finalStatus->isFinished()) return outcome;
        if (onProgress) onProgress(outcome.finalStatus->getCurrentFilesProcessed());
        if (interrupts.waitForInterrupt(POLL_INTERVAL)) {
            calculator.abortCalculation();
            outcome.interrupted = true;
            return outcome;
        }
    }
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::CalculationMonitor
