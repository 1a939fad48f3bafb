#pragma once
// A calculator that answers a scripted series of snapshots, and an interrupt
// source that answers a request at a chosen wait; both record how they were used.

#include <algorithm>
#include <chrono>
#include <vector>

#include "calculation/AsyncFileWalkStatus.h"
#include "calculation/Common.h"
#include "platform/Interrupts.h"

namespace Quendo::Testing {

using Quendo::KuvoOnlineCheck::Common::IOptional;
using Quendo::KuvoOnlineCheck::Common::TAsyncFileWalkStatus;
using Quendo::KuvoOnlineCheck::Common::TAsyncFileWalkStatusRef;
using Quendo::KuvoOnlineCheck::Common::TCalculationResultsRef;

inline TAsyncFileWalkStatusRef runningStatus(std::uint32_t filesProcessed) {
    return std::make_shared<TAsyncFileWalkStatus>(filesProcessed, filesProcessed, 0, 0, 0, 0, false,
                                                  false);
}

class TFakeCalculator final : public Quendo::KuvoOnlineCheck::Common::IRecommendationCalculator {
public:
    // getStatus answers the snapshots in order, then keeps answering the last one.
    explicit TFakeCalculator(std::vector<TAsyncFileWalkStatusRef> script,
                             IOptional<TCalculationResultsRef> result = {})
        : FScript(std::move(script)), FResult(std::move(result)) {}

    void startCalculation() override { ++starts; }
    void abortCalculation() override { ++aborts; }
    bool isCalculationAborted() const override { return getStatus()->isAborted(); }
    IOptional<TCalculationResultsRef> getResult() const override { return FResult; }
    TAsyncFileWalkStatusRef getStatus() const override {
        return FScript[std::min(FNext++, FScript.size() - 1)];
    }
    // Returns at once, as if the time had passed; the script decides when it ends.
    bool waitUntilFinished(std::chrono::milliseconds timeout) const override {
        waits.push_back(timeout);
        return false;
    }

    int starts = 0;
    int aborts = 0;
    mutable std::vector<std::chrono::milliseconds> waits;

private:
    std::vector<TAsyncFileWalkStatusRef> FScript;
    IOptional<TCalculationResultsRef> FResult;
    mutable std::size_t FNext = 0;
};

class TFakeInterrupts final : public Quendo::Platform::IInterruptSource {
public:
    // interruptAtWait: the 1-based wait that reports a request; 0: none does.
    explicit TFakeInterrupts(int interruptAtWait = 0) : FInterruptAtWait(interruptAtWait) {}

    bool waitForInterrupt(std::chrono::milliseconds timeout) override {
        timeouts.push_back(timeout);
        return static_cast<int>(timeouts.size()) == FInterruptAtWait;
    }

    std::vector<std::chrono::milliseconds> timeouts;

private:
    const int FInterruptAtWait;
};

}  // namespace Quendo::Testing
