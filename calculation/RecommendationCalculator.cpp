/*
 * Builds the calculation façade: it stores the selection and the strategy and hands both, with the
 * logger and the file system, to the walker it owns.
 */
#include "calculation/RecommendationCalculator.h"

#include "framework/logging/NullLogger.h"

namespace Quendo::KuvoOnlineCheck::RecommendationCalculator {

// The walker is built from the members, since the parameters are moved from by then.
TRecommendationCalculator::TRecommendationCalculator(
    std::shared_ptr<const InfoContainer::IUserInfo> userInfo,
    std::shared_ptr<const Common::ICalculationStrategy> calculationStrategy, TLoggerRef logger,
    const Platform::IFileSystem& fs)
    : FUserInfo(std::move(userInfo)),
      FCalcStrategy(std::move(calculationStrategy)),
      FLogger(Quendo::System::Logging::NullLogger::orNullLogger(std::move(logger))),
      FAsyncFileWalker(std::make_unique<AsyncFileSizeCalculator::TAsyncFileSizeCalculator>(
          FUserInfo, FCalcStrategy, FLogger, fs)) {}

}  // namespace Quendo::KuvoOnlineCheck::RecommendationCalculator
