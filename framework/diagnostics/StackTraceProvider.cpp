/*
 * Stateless adapter that passes each operation on to the static functions of TStackTrace; the
 * methods that look at live stacks also hand over their own frame address.
 */
#include "framework/diagnostics/StackTraceProvider.h"

#include "framework/diagnostics/StackTrace.h"

namespace Quendo::System::Lang::StackTrace::StackTraceProvider {

using Tracing::TStackTrace;

std::shared_ptr<IStackTraceProvider> TStackTraceProvider::Create() {
    return std::make_shared<TStackTraceProvider>();
}

// The operations that look at the current stack pass their own frame, so that the
// provider never appears in what they answer.

[[gnu::noinline]] std::vector<std::shared_ptr<IThreadDebugInfo>>
TStackTraceProvider::getAllStackTraces() {
    // Level 0 is the frame of the function containing this expression, so it must stay in this
    // body and the method must not be inlined, or another function's frame would be passed.
    return TStackTrace::getAllStackTraces(__builtin_frame_address(0));
}

[[gnu::noinline]] TStackFrames TStackTraceProvider::getCurrentStackTrace(
    std::uint32_t framesToSkip) {
    // Does not go through the other overload, which would pass its own frame and could let this
    // method show up as the first caller.
    return TStackTrace::getCurrentStackTrace(__builtin_frame_address(0), framesToSkip,
                                             eSTACK_TRACE::FRAME_WALK);
}

[[gnu::noinline]] TStackFrames TStackTraceProvider::getCurrentStackTrace(std::uint32_t framesToSkip,
                                                                         eSTACK_TRACE traceType) {
    return TStackTrace::getCurrentStackTrace(__builtin_frame_address(0), framesToSkip, traceType);
}

TStackFrames TStackTraceProvider::getStackTrace(const std::exception* ex, eSTACK_TRACE traceType) {
    // Needs no frame address, since the frames were recorded when ex was raised.
    return TStackTrace::getStackTrace(ex, traceType);
}

std::shared_ptr<IExceptionStackTraceInformation> TStackTraceProvider::getStackTraceInfo(
    const std::exception* ex) {
    return TStackTrace::getStackTraceInfo(ex);
}

std::shared_ptr<IStackTraceExceptionData> TStackTraceProvider::getStackTraceExceptionData(
    const std::exception* ex) {
    return TStackTrace::getStackTraceExceptionData(ex);
}

}  // namespace Quendo::System::Lang::StackTrace::StackTraceProvider
