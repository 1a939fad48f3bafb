#pragma once
// The fixture of the walk torture tests: a temporary folder whose "q" is measured as
// the Quendo folder by the whole calculation.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <thread>

#include "calculation/AsyncFileSizeCalculator.h"
#include "calculation/CalculationStrategy.h"
#include "tests/calculation/TestEntries.h"
#include "tests/support/ProcessResources.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {

struct TOutcome {
    std::uint64_t bytes = 0;  // original bytes counted below the Quendo folder
    std::uint64_t unreadable = 0;
};

class WalkTortureTest : public ::testing::Test {
protected:
    // Measures tmp/q as the Quendo folder and reports the process's peak memory.
    TOutcome measure() {
        using namespace Quendo::KuvoOnlineCheck;
        auto user = std::make_shared<InfoContainer::TUserInfo>();
        user->setQuendoDir(tmp / "q/");
        AsyncFileSizeCalculator::TAsyncFileSizeCalculator calculator(
            user,
            std::make_shared<CalculationStrategy::TCalculationStrategy>(
                std::make_shared<TTestFilter>()),
            std::make_shared<TRecordingLogger>());
        calculator.start();
        while (!calculator.getStatus()->isFinished()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const auto status = calculator.getStatus();
        EXPECT_FALSE(status->isAborted()) << status->getAbortReason();
        const std::uint64_t peak = peakMemoryKiB();
        RecordProperty("peakMemoryKiB", std::to_string(peak));
        std::cout << "peak memory so far: " << peak / 1024 << " MiB\n";
        return {status->getQuendoOrgFileSize().get(), calculator.getUnreadableFolders().count};
    }

    TTempDir tmp;
};

}  // namespace Quendo::Testing
