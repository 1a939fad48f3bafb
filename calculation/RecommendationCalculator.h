#pragma once
// The façade the front ends drive: one calculation of one selection, from start
// to the final result. Same threading as the calculator it owns.

#include <memory>

#include "calculation/AsyncFileSizeCalculator.h"

namespace Quendo::KuvoOnlineCheck::RecommendationCalculator {

using AsyncFileSizeCalculator::TLoggerRef;
using Common::IOptional;
using Common::TAsyncFileWalkStatusRef;
using Common::TCalculationResultsRef;

class TRecommendationCalculator final : public Common::IRecommendationCalculator {
public:
    // The walk reads fs, which must outlive the calculator.
    TRecommendationCalculator(
        std::shared_ptr<const InfoContainer::IUserInfo> userInfo,
        std::shared_ptr<const Common::ICalculationStrategy> calculationStrategy, TLoggerRef logger,
        const Platform::IFileSystem& fs = Platform::systemFileSystem());

    void startCalculation() override { FAsyncFileWalker->start(); }
    void abortCalculation() override { FAsyncFileWalker->abort(); }
    bool isCalculationAborted() const override { return getStatus()->isAborted(); }
    // Empty until a finished, not aborted snapshot exists.
    IOptional<TCalculationResultsRef> getResult() const override {
        return FCalcStrategy->getFinalResult(*getStatus());
    }
    TAsyncFileWalkStatusRef getStatus() const override { return FAsyncFileWalker->getStatus(); }
    bool waitUntilFinished(std::chrono::milliseconds timeout) const override {
        return FAsyncFileWalker->waitUntilFinished(timeout);
    }
    // What the walk could not read; read it once the status is finished.
    const AsyncFileSizeCalculator::TUnreadableFolders& getUnreadableFolders() const {
        return FAsyncFileWalker->getUnreadableFolders();
    }
    // See TAsyncFileSizeCalculator.
    void setMeasureExcluded(bool value) { FAsyncFileWalker->setMeasureExcluded(value); }
    void setKeepDetails(bool value) { FAsyncFileWalker->setKeepDetails(value); }
    void setReadingThreads(unsigned value) { FAsyncFileWalker->setReadingThreads(value); }
    std::shared_ptr<const CalculationDetails::TCalculationDetails> getDetails() const {
        return FAsyncFileWalker->getDetails();
    }

private:
    const std::shared_ptr<const InfoContainer::IUserInfo> FUserInfo;
    const std::shared_ptr<const Common::ICalculationStrategy> FCalcStrategy;
    const TLoggerRef FLogger;
    const std::unique_ptr<AsyncFileSizeCalculator::TAsyncFileSizeCalculator> FAsyncFileWalker;
};

}  // namespace Quendo::KuvoOnlineCheck::RecommendationCalculator
