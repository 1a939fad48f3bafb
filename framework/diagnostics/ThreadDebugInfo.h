#pragma once
// One thread of the process with its resolved raw stack. Immutable; share it freely
// between threads.

#include <cstdint>

#include "framework/diagnostics/StackTraceCommon.h"

namespace Quendo::System::Lang::StackTrace::ThreadDebugInfo {

using Common::IThreadDebugInfo;
using Common::TStackFrames;

class TThreadDebugInfo final : public IThreadDebugInfo {
public:
    // An empty list stands for a thread whose stack could not be read.
    TThreadDebugInfo(std::uint32_t threadID, bool mainThread, TStackFrames rawStackTrace);

    std::uint32_t getThreadID() const override { return FThreadID; }
    bool isMainThread() const override { return FMainThread; }
    TStackFrames getStackTrace() const override { return FRawStackTrace; }
    bool equalsThreadDebugInfo(const IThreadDebugInfo& other) const override;

private:
    std::uint32_t FThreadID;
    bool FMainThread;
    TStackFrames FRawStackTrace;
};

}  // namespace Quendo::System::Lang::StackTrace::ThreadDebugInfo
