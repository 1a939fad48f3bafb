#pragma once
// The stack-trace provider the loggers use: forwards every operation to TStackTrace.
// No state; any number of threads may use one provider at once. See
// IStackTraceProvider for results and errors.

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "framework/diagnostics/StackTraceCommon.h"

namespace Quendo::System::Lang::StackTrace::StackTraceProvider {

using Common::eSTACK_TRACE;
using Common::IExceptionStackTraceInformation;
using Common::IStackTraceExceptionData;
using Common::IStackTraceProvider;
using Common::IThreadDebugInfo;
using Common::TStackFrames;

class TStackTraceProvider final : public IStackTraceProvider {
public:
    static std::shared_ptr<IStackTraceProvider> Create();

    std::vector<std::shared_ptr<IThreadDebugInfo>> getAllStackTraces() override;
    // The walk starts at the caller of this provider.
    TStackFrames getCurrentStackTrace(std::uint32_t framesToSkip) override;
    TStackFrames getCurrentStackTrace(std::uint32_t framesToSkip, eSTACK_TRACE traceType) override;
    TStackFrames getStackTrace(const std::exception* ex, eSTACK_TRACE traceType) override;
    std::shared_ptr<IExceptionStackTraceInformation> getStackTraceInfo(
        const std::exception* ex) override;
    std::shared_ptr<IStackTraceExceptionData> getStackTraceExceptionData(
        const std::exception* ex) override;
};

}  // namespace Quendo::System::Lang::StackTrace::StackTraceProvider
