/*
 * Holds one thread's identity and resolved stack, and compares two such records by value through
 * their common interface.
 */
#include "framework/diagnostics/ThreadDebugInfo.h"

#include <utility>

#include "framework/diagnostics/StackFrameInfo.h"

namespace Quendo::System::Lang::StackTrace::ThreadDebugInfo {

TThreadDebugInfo::TThreadDebugInfo(std::uint32_t threadID, bool mainThread,
                                   TStackFrames rawStackTrace)
    : FThreadID(threadID), FMainThread(mainThread), FRawStackTrace(std::move(rawStackTrace)) {}

bool TThreadDebugInfo::equalsThreadDebugInfo(const IThreadDebugInfo& other) const {
    // The two plain fields are compared first, so other's stack is fetched only when both already
    // match.
    return FThreadID == other.getThreadID() && FMainThread == other.isMainThread() &&
           StackFrameInfo::equalsStackFrames(FRawStackTrace, other.getStackTrace());
}

}  // namespace Quendo::System::Lang::StackTrace::ThreadDebugInfo
