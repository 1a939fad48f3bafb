// Watching a calculation: a wait of up to 20 ms for its end, progress every 300 ms,
// and an interrupt that aborts the calculation.

#include <gtest/gtest.h>

#include "cli/CalculationMonitor.h"
#include "tests/cli/FakeCalculation.h"

namespace {

using namespace std::chrono_literals;
using Quendo::KuvoOnlineCheck::CLI::CalculationMonitor::monitorCalculation;
using Quendo::Testing::runningStatus;
using Quendo::Testing::TAsyncFileWalkStatus;
using Quendo::Testing::TFakeCalculator;
using Quendo::Testing::TFakeInterrupts;

// Runs the monitor against a scripted calculator that hands out status snapshots one by one, so no
// real time has to pass. The fakes record the timeouts they are given, and the tests derive the
// order of calls from those records. This shared end status closes the scripts.
const auto kFinished = std::make_shared<TAsyncFileWalkStatus>(9, 10, 1, 2, 3, 4, true, false);

// Snapshots 0 to 31 are running ones and the 33rd ends the loop. Progress is due at every 15th
// snapshot, since 15 waits of 20 ms make 300 ms: 0, 15 and 30.
TEST(CalculationMonitorTest, ChecksOftenAndReportsProgressEvery300Milliseconds) {
    std::vector<Quendo::KuvoOnlineCheck::Common::TAsyncFileWalkStatusRef> script;
    for (std::uint32_t i = 0; i < 32; ++i) script.push_back(runningStatus(i));
    script.push_back(kFinished);
    TFakeCalculator calculator(script);
    TFakeInterrupts interrupts;
    std::vector<std::uint32_t> progress;
    const auto outcome =
        monitorCalculation(calculator, interrupts, [&](std::uint32_t n) { progress.push_back(n); });
    EXPECT_FALSE(outcome.interrupted);
    EXPECT_EQ(outcome.finalStatus, kFinished);
    EXPECT_EQ(progress, (std::vector<std::uint32_t>{0, 15, 30}));
    // The interrupt is polled without waiting; the pause of a round lies in the calculator's wait,
    // which a finished calculation can end early.
    EXPECT_EQ(interrupts.timeouts, std::vector<std::chrono::milliseconds>(32, 0ms));
    EXPECT_EQ(calculator.waits, std::vector<std::chrono::milliseconds>(32, 20ms));
    EXPECT_EQ(calculator.aborts, 0);
}

TEST(CalculationMonitorTest, FinishedAtOnceNeedsNoWaitAndNoProgress) {
    TFakeCalculator calculator({kFinished});
    TFakeInterrupts interrupts;
    int progressCalls = 0;
    const auto outcome =
        monitorCalculation(calculator, interrupts, [&](std::uint32_t) { ++progressCalls; });
    EXPECT_EQ(outcome.finalStatus, kFinished);
    EXPECT_EQ(progressCalls, 0);
    EXPECT_TRUE(interrupts.timeouts.empty());
    EXPECT_TRUE(calculator.waits.empty());
}

TEST(CalculationMonitorTest, InterruptAbortsAtOnce) {
    // The second interrupt check fires after snapshot 2, and that snapshot is returned. The rest
    // of the script stays unused.
    TFakeCalculator calculator({runningStatus(1), runningStatus(2), runningStatus(3), kFinished});
    TFakeInterrupts interrupts(2);
    const auto outcome = monitorCalculation(calculator, interrupts, {});
    EXPECT_TRUE(outcome.interrupted);
    EXPECT_EQ(calculator.aborts, 1);
    EXPECT_EQ(outcome.finalStatus->getCurrentFilesProcessed(), 2u);
    EXPECT_EQ(interrupts.timeouts.size(), 2u);
    EXPECT_EQ(calculator.waits.size(), 1u);  // the interrupt came before the second wait
}

}  // namespace
