#pragma once
// The stack traces of raised exceptions, of the current thread and of all threads.
//
// Capture: once installed, every framework exception (and every foreign exception
// raised through raiseWithStackInfo) records at construction a frame walk from the
// code that constructs it and a raw trace of the stack, as unresolved addresses, with
// an identifier (1, 2, 3, ... per process), the thread, and whether the stack-trace
// code itself raised it. A copy of an exception shares its capture, so raising it
// again keeps identifier and frames. Symbols are resolved only when a trace is asked
// for.
//
// Guard: every operation runs under a per-thread reentrancy guard. Asking for the
// current stack or for all threads while another stack-trace operation runs on the
// same thread answers an empty list; deeper nesting of the others is bounded too.
//
// Kill switch: when the capture itself fails beyond its guard (or nests too deeply),
// capturing is switched off for the rest of the process.
//
// Errors: only the argument checks reach the caller (EArgumentNilException
// "exception is nil", "exception is not assigned", "argument is not assigned");
// every other failure gives an empty result. The hooks never raise.
//
// Thread safety: every operation may run on any thread at any time. install and
// uninstall are meant for start-up and shut-down.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/diagnostics/StackTraceCommon.h"
#include "framework/diagnostics/StackWalker.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::System::Lang::StackTrace::Tracing {

using Common::eSTACK_TRACE;
using Common::IExceptionStackTraceInformation;
using Common::IStackTraceExceptionData;
using Common::IThreadDebugInfo;
using Common::TStackFrames;
using Quendo::System::TExceptionRecord;
using StackWalker::TAddressList;

class TStackTrace {
public:
    TStackTrace() = delete;

    // What an exception records when it is constructed. Owned by the exception (and
    // its copies) and freed with the last of them.
    class TExceptionStackTraceInformationData {
    public:
        std::uint64_t FStackTraceIdentifier = 0;
        std::uint64_t FModuleThreadID = 0;
        std::uint32_t FThreadID = 0;
        std::optional<TAddressList> FFrameWalkInfo;
        std::optional<TAddressList> FRawTraceInfo;
        bool FMainThread = false;
        bool FLanguageException = false;
        bool FInternalException = false;

        bool hasStackInfo() const noexcept { return FFrameWalkInfo && FRawTraceInfo; }
    };

    // Answers the resolved frame walk of a capture; raises EStackTraceException
    // "stack trace information is already invalidated. Check call flow" once the
    // listener it was given to has returned.
    using TFramesFunction = std::function<TStackFrames()>;
    // Told of every new capture, on the raising thread, before the constructor of the
    // exception returns.
    using TCaptureListener =
        std::function<void(const TExceptionRecord& record, const TFramesFunction& frames)>;

    // Keeps listener (may be empty), turns symbol resolution on and sets the three
    // hooks of TStackInfoCarrier to this class's hooks.
    static void install(TCaptureListener listener = {});
    // Resets each hook that still is this class's hook, turns symbol resolution off
    // (frames then name only their module) and drops the listener.
    static void uninstall();

    // The hooks (see TStackInfoCarrier). GetExceptionStackInfoProc makes the capture
    // of an exception being constructed; GetStackInfoStringProc writes its raw trace,
    // one resolved frame a line; CleanUpStackInfoProc frees it.
    static void* GetExceptionStackInfoProc(const TExceptionRecord& record) noexcept;
    static std::string GetStackInfoStringProc(const void* info) noexcept;
    static void CleanUpStackInfoProc(void* info) noexcept;

    // The calling thread's frame walk from the caller, skipping framesToSkip further
    // levels, or its raw trace. Another kind raises EStackTraceException "Stack trace
    // type is not supported".
    static TStackFrames getCurrentStackTrace(std::uint32_t framesToSkip, eSTACK_TRACE traceType);
    // The same for an entry point that forwards here: entryFrame is the forwarding
    // function's __builtin_frame_address(0), and the walk starts at its caller.
    static TStackFrames getCurrentStackTrace(const void* entryFrame, std::uint32_t framesToSkip,
                                             eSTACK_TRACE traceType);
    // The frames ex recorded; empty without capture or with foreign hooks. Another
    // kind than the two raises as getCurrentStackTrace does.
    static TStackFrames getStackTrace(const std::exception* ex, eSTACK_TRACE traceType);
    // Every thread with its raw stack, the calling thread first; see IStackTraceProvider.
    static std::vector<std::shared_ptr<IThreadDebugInfo>> getAllStackTraces();
    static std::vector<std::shared_ptr<IThreadDebugInfo>> getAllStackTraces(const void* entryFrame);
    // The resolved capture of ex; the empty information when there is none.
    static std::shared_ptr<IExceptionStackTraceInformation> getStackTraceInfo(
        const std::exception* ex);
    // ex and the exceptions it wraps (inner exceptions and std::nested_exception).
    static std::shared_ptr<IStackTraceExceptionData> getStackTraceExceptionData(
        const std::exception* ex);
};

}  // namespace Quendo::System::Lang::StackTrace::Tracing
