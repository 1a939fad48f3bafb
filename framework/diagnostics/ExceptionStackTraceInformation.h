#pragma once
// Where an exception was raised, resolved: identifier, threads, flags and both
// frame lists. Immutable; share it freely between threads.
//
// getEmptyInfo answers the one process-wide information of an exception without
// capture (all numbers 0, no frames, all flags false, isInfoAvailable false), built
// on first use under the static loader lock.

#include <cstdint>
#include <memory>

#include "framework/diagnostics/StackTraceCommon.h"

namespace Quendo::System::Lang::StackTrace::ExceptionStackTraceInformation {

using Common::eSTACK_TRACE;
using Common::IExceptionStackTraceInformation;
using Common::TStackFrames;

class TExceptionStackTraceInformation final : public IExceptionStackTraceInformation {
public:
    TExceptionStackTraceInformation(std::uint64_t identifier, std::uint64_t moduleThreadID,
                                    std::uint32_t threadID, TStackFrames rawTrace,
                                    TStackFrames frameWalk, bool mainThread, bool languageException,
                                    bool internalException, bool infoAvailable);

    static std::shared_ptr<IExceptionStackTraceInformation> getEmptyInfo();

    std::uint64_t getIdentifier() const override { return FIdentifier; }
    std::uint32_t getThreadID() const override { return FThreadID; }
    std::uint64_t getModuleThreadID() const override { return FModuleThreadID; }
    bool isMainThread() const override { return FMainThread; }
    bool isLanguageException() const override { return FLanguageException; }
    bool isInternalException() const override { return FInternalException; }
    TStackFrames getStackTrace(eSTACK_TRACE traceType) const override;
    bool isInfoAvailable() const override { return FInfoAvailable; }
    bool equalsInformation(const IExceptionStackTraceInformation& other) const override;

private:
    std::uint64_t FIdentifier;
    std::uint64_t FModuleThreadID;
    std::uint32_t FThreadID;
    TStackFrames FRawTrace;
    TStackFrames FFrameWalk;
    bool FMainThread;
    bool FLanguageException;
    bool FInternalException;
    bool FInfoAvailable;
};

}  // namespace Quendo::System::Lang::StackTrace::ExceptionStackTraceInformation
