/*
 * Records the stack of an exception during its construction as plain return addresses and turns
 * them into named frames later, on request. install puts three hooks into TStackInfoCarrier that
 * make, print and free a TData; in between, the exception carries it as an untyped pointer, which
 * the queries read back through captureOf. Stacks of running threads take another path:
 * gatherAllThreads records them under the exclusive symbol lock and resolves them after its
 * release. Hooks and queries run inside a reentrancy guard. Captures have a guard context of their
 * own, so an exception raised during a query can still be captured.
 */
#include "framework/diagnostics/StackTrace.h"

#include <atomic>
#include <chrono>
#include <typeinfo>
#include <utility>

#include "framework/diagnostics/DebugSymbolsSemaphore.h"
#include "framework/diagnostics/ExceptionStackTraceInformation.h"
#include "framework/diagnostics/HandlePool.h"
#include "framework/diagnostics/ModuleIDProvider.h"
#include "framework/diagnostics/ReentrancyCheck.h"
#include "framework/diagnostics/StackFrameInfo.h"
#include "framework/diagnostics/StackTraceExceptionData.h"
#include "framework/diagnostics/ThreadDebugInfo.h"
#include "framework/lang/ExceptionText.h"
#include "framework/threading/InterfaceReference.h"
#include "platform/CodeMap.h"
#include "platform/ThreadInspection.h"

namespace Quendo::System::Lang::StackTrace::Tracing {

using Common::EStackTraceException;
using DebugSymbolsSemaphore::TDebugSymbolsSemaphore;
using ExceptionStackTraceInformation::TExceptionStackTraceInformation;
using ExceptionText::fullTextOf;
using ExceptionText::innerOf;
using ExceptionText::objectOf;
using Functional::Monads::IOptional;
using Functional::Monads::TOptional;
using StackFrameInfo::formatStackFrame;
using StackTraceExceptionData::TStackTraceExceptionData;
using StackWalker::TInterruptedStack;
using StackWalker::TStackWalker;
using Synchronization::InterfaceReference::TSynchronizedInterfaceRef;
using ThreadDebugInfo::TThreadDebugInfo;
using Utils::HandlePool::TNaiveHandlePool;
using Utils::ModuleIDProvider::TModuleIDProvider;
using Utils::Reentrancy::Check::EReentrancyCheckException;
using Utils::Reentrancy::Check::TReentrancyCheck;

namespace {

using TData = TStackTrace::TExceptionStackTraceInformationData;
using TThreads = std::vector<std::shared_ptr<IThreadDebugInfo>>;

// Guard contexts: the capture has its own, every other operation shares one.
const std::string& captureContext() {
    static const std::string context = "TStackTrace.GetExceptionStackInfoProc";
    return context;
}
const std::string& mainContext() {
    static const std::string context = "TStackTrace[Main]";
    return context;
}
constexpr std::uint32_t NESTING_THRESHOLD = 8;
// The current stack and all threads allow no other stack-trace operation around them.
constexpr std::uint32_t CURRENT_STACK_THRESHOLD = 1;
// How long all threads together may take to record their stacks.
constexpr std::chrono::milliseconds THREAD_VISIT_TIMEOUT(1000);

// Set by GetExceptionStackInfoProc when its guard refuses or fails. Neither install nor uninstall
// clears it, so installing again does not bring capturing back.
std::atomic<bool> gCaptureKilled{false};
// Read when addresses are resolved, not when they are recorded: a list recorded before uninstall
// but resolved after it is resolved without symbols.
std::atomic<bool> gSymbolsRegistered{false};

// The listener sits behind a shared pointer, so notifyListener can keep it alive through a call
// while install or uninstall puts another value in its place.
TSynchronizedInterfaceRef<const TStackTrace::TCaptureListener>& listenerRef() {
    static TSynchronizedInterfaceRef<const TStackTrace::TCaptureListener> listener;
    return listener;
}

// Never destroyed: exceptions may still be raised while statics are destroyed.
TNaiveHandlePool& identifierPool() {
    static auto* const pool = new TNaiveHandlePool(0);
    return *pool;
}

// An exception's stack information is an untyped pointer, and the casts to TData rest on this
// check. One foreign hook among the three is enough for false, and so is an uninstall: captures
// made earlier then read as absent.
bool hooksAreOurs() {
    return TStackInfoCarrier::GetExceptionStackInfoProc.load() ==
               &TStackTrace::GetExceptionStackInfoProc &&
           TStackInfoCarrier::GetStackInfoStringProc.load() ==
               &TStackTrace::GetStackInfoStringProc &&
           TStackInfoCarrier::CleanUpStackInfoProc.load() == &TStackTrace::CleanUpStackInfoProc;
}

template <typename THook>
void resetIfOurs(std::atomic<THook>& hook, THook ours) {
    // Clears the hook only if it still holds ours, in one atomic step, so a hook that other code
    // has set since stays. On a mismatch the exchange overwrites ours, which is just the local
    // copy.
    hook.compare_exchange_strong(ours, nullptr);
}

// Runs body under the guard of context. A refused run gives onViolation's result (or
// T's empty value); what body raises passes through.
template <typename T>
T guarded(const std::string& context, std::uint32_t threshold,
          const std::type_identity_t<std::function<T()>>& body,
          const std::type_identity_t<std::function<T()>>& onViolation = {}) {
    // T is named at each call because type_identity_t keeps the lambdas out of deduction. Only the
    // guard's own exception is caught here, so argument errors raised by body travel on to the
    // caller.
    try {
        return TReentrancyCheck::execute<T>(context, body, true, onViolation, threshold);
    } catch (const EReentrancyCheckException&) {
        // Without onViolation a refused run gives T(): an empty string or list, false, or a null
        // shared pointer. Callers that promise a non-null result must therefore pass onViolation.
        return onViolation ? onViolation() : T();
    }
}

// Raises for a trace kind other than the frame walk and the raw trace.
void requireSupportedType(eSTACK_TRACE traceType) {
    // Callers run this before their inner try block, so this error reaches their caller, while
    // later failures in recording or resolving become an empty list.
    if (traceType != eSTACK_TRACE::FRAME_WALK && traceType != eSTACK_TRACE::RAW) {
        throw EStackTraceException("Stack trace type is not supported");
    }
}

// The list is absent when the capture was nested two or more deep; that gives no frames, just as
// an empty list does. Nothing is cached, so each call resolves again.
TStackFrames resolveList(const std::optional<TAddressList>& addresses) {
    if (!addresses) return {};
    return TStackWalker::resolve(*addresses, gSymbolsRegistered.load());
}

// The capture ex carries, if it was made by these hooks.
const TData* captureOf(const std::exception& ex) {
    // Exceptions that do not derive from TStackInfoCarrier give null here. The result is borrowed
    // from ex and must not be used once ex and its copies are gone.
    const auto* carrier = dynamic_cast<const TStackInfoCarrier*>(&ex);
    if (carrier == nullptr || !hooksAreOurs()) return nullptr;
    return static_cast<const TData*>(carrier->getStackInfo());
}

void notifyListener(const TExceptionRecord& record, const TData& data) {
    const auto listener = listenerRef().getValue();
    if (!listener || !*listener) return;
    // The flag is shared with the frames function while data is held by reference. A copy of the
    // function that the listener keeps and calls after returning finds false and raises before it
    // touches data.
    const auto valid = std::make_shared<std::atomic<bool>>(true);
    const TStackTrace::TFramesFunction frames = [valid, &data]() -> TStackFrames {
        if (!valid->load()) {
            throw EStackTraceException(
                "stack trace information is already invalidated. Check call flow");
        }
        return resolveList(data.FFrameWalkInfo);
    };
    // A destructor clears the flag so that this also happens when the listener raises.
    struct TInvalidate {
        std::atomic<bool>& flag;
        ~TInvalidate() { flag.store(false); }
    } invalidate{*valid};
    (*listener)(record, frames);
}

// depth: how many captures are already running on this thread. The first records
// from the hook's caller; a capture nested in it shows everything, the recording code
// included; deeper ones record no lists.
void* capture(const TExceptionRecord& record, std::uint32_t depth, bool internal,
              const void* entryFrame) noexcept {
    try {
        auto data = std::make_unique<TData>();
        // Taken before anything is recorded, so a capture that fails further down has already used
        // up its number.
        data->FStackTraceIdentifier = identifierPool().getHandle();
        // At depth 0 and 1 both lists exist, even if the walk finds nothing. From depth 2 both
        // stay absent, hasStackInfo answers false and the text of the trace is empty, but
        // identifier and thread are still filled in.
        if (depth < 2) {
            data->FFrameWalkInfo.emplace();
            data->FRawTraceInfo.emplace();
            TStackWalker::recordCurrent(entryFrame, depth == 0, 0, &*data->FFrameWalkInfo,
                                        &*data->FRawTraceInfo);
        }
        const TModuleIDProvider ids;
        data->FModuleThreadID = ids.getCurrentModuleThreadID();
        data->FThreadID = ids.getCurrentThreadID();
        data->FMainThread = data->FThreadID == ids.getMainThreadID();
        // C++ raises only objects of the language; faults of the system end the process.
        data->FLanguageException = true;
        data->FInternalException = internal;
        // A listener that raises ends in the catch below: data is freed and the exception goes
        // without a capture. Capturing stays switched on, because the failure does not leave this
        // function.
        notifyListener(record, *data);
        // Ownership passes to the exception as a raw pointer; CleanUpStackInfoProc takes it back
        // into a unique_ptr.
        return data.release();
    } catch (...) {
        return nullptr;
    }
}

// index is a position in the list of visited threads, and stacks was filled in the same order
// beforehand. The callback itself allocates nothing, which matters because the interrupted thread
// may be holding the heap's lock.
void recordInterruptedStack(void* context, std::size_t index) noexcept {
    auto& stacks = *static_cast<std::vector<std::unique_ptr<TInterruptedStack>>*>(context);
    TStackWalker::recordInterrupted(*stacks[index]);
}

// The threads that visitThreads could not interrupt, as positions in the stacks.
struct TSuspendedVisit {
    std::vector<std::unique_ptr<TInterruptedStack>>* stacks;
    std::vector<std::size_t> positions;
};

void recordSuspendedStack(void* context, std::size_t index, std::uintptr_t stackPointer,
                          std::uintptr_t stackEnd) noexcept {
    auto& visit = *static_cast<TSuspendedVisit*>(context);
    // Here index counts within the remaining threads, so positions translates it to the thread's
    // place in stacks.
    TStackWalker::recordSuspended(*(*visit.stacks)[visit.positions[index]], stackPointer, stackEnd);
}

// Reads the stacks of the threads not visited yet from outside, where the system
// suspends threads instead of interrupting them (Windows).
void visitRemainingThreads(const std::vector<std::uint32_t>& others,
                           std::vector<std::unique_ptr<TInterruptedStack>>& stacks,
                           std::vector<bool>& visited) {
    TSuspendedVisit visit{&stacks, {}};
    std::vector<std::uint32_t> remaining;
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (visited[i]) continue;
        // With five threads of which 0, 2 and 3 are visited, positions becomes {1, 4} and
        // remaining holds those two ids. A callback with index 1 then fills stacks[4], and
        // suspended[1] sets visited[4].
        visit.positions.push_back(i);
        remaining.push_back(others[i]);
    }
    if (remaining.empty()) return;
    const std::vector<bool> suspended =
        Platform::visitSuspendedStacks(remaining, recordSuspendedStack, &visit);
    for (std::size_t j = 0; j < remaining.size(); ++j) {
        // Flags are only raised here, so a thread that neither way reached stays false and is
        // reported without frames.
        if (suspended[j]) visited[visit.positions[j]] = true;
    }
}

TThreads gatherAllThreads(const void* entryFrame) {
    if (Platform::isDebuggerAttached()) return {};
    const TModuleIDProvider ids;
    const std::uint32_t self = ids.getCurrentThreadID();
    const std::uint32_t mainThread = ids.getMainThreadID();
    TAddressList own;
    // The calling thread does the visiting, so it records its own raw stack directly and is left
    // out of others.
    TStackWalker::recordCurrent(entryFrame, true, 0, nullptr, &own);

    std::vector<std::uint32_t> others;
    for (const std::uint32_t id : Platform::listThreadIds()) {
        if (id != self) others.push_back(id);
    }
    // The code map and all stack objects are made before the first thread is stopped. Allocating
    // while a thread is stopped inside the allocator could block for good.
    const auto codeMap = Platform::TCodeMap::current();
    std::vector<std::unique_ptr<TInterruptedStack>> stacks;
    stacks.reserve(others.size());
    for (std::size_t i = 0; i < others.size(); ++i) {
        stacks.push_back(std::make_unique<TInterruptedStack>(codeMap));
    }
    // Exclusive: no thread is inside the symbol resolver while it is interrupted.
    const auto semaphore = TDebugSymbolsSemaphore::getInstance();
    semaphore->acquireExclusiveLock();
    std::vector<bool> visited;
    try {
        visited =
            Platform::visitThreads(others, recordInterruptedStack, &stacks, THREAD_VISIT_TIMEOUT);
        visitRemainingThreads(others, stacks, visited);
    } catch (...) {
        // The lock is released by hand on both paths; leaving it held after a failure would shut
        // out the other users of the semaphore.
        semaphore->releaseExclusiveLock();
        throw;
    }
    semaphore->releaseExclusiveLock();

    // Resolving starts after the lock is released and works from the recorded addresses, so the
    // exclusive lock lasts no longer than the visit.
    const bool withSymbols = gSymbolsRegistered.load();
    TThreads threads;
    threads.reserve(others.size() + 1);
    threads.push_back(std::make_shared<TThreadDebugInfo>(self, self == mainThread,
                                                         TStackWalker::resolve(own, withSymbols)));
    for (std::size_t i = 0; i < others.size(); ++i) {
        TStackFrames frames;
        // A thread that could not be visited is still listed, with an empty stack, so the result
        // has one entry for each id in others plus the calling thread.
        if (visited[i]) frames = TStackWalker::resolve(stacks[i]->getRawTrace(), withSymbols);
        threads.push_back(
            std::make_shared<TThreadDebugInfo>(others[i], others[i] == mainThread, frames));
    }
    return threads;
}

// Both lists are resolved at once, so the result holds finished frames rather than a link to the
// capture. A capture without lists still gives its identifier and thread, with empty traces.
std::shared_ptr<IExceptionStackTraceInformation> informationOf(const std::exception& ex) {
    const TData* data = captureOf(ex);
    if (data == nullptr) return TExceptionStackTraceInformation::getEmptyInfo();
    return std::make_shared<TExceptionStackTraceInformation>(
        data->FStackTraceIdentifier, data->FModuleThreadID, data->FThreadID,
        resolveList(data->FRawTraceInfo), resolveList(data->FFrameWalkInfo), data->FMainThread,
        data->FLanguageException, data->FInternalException, true);
}

std::shared_ptr<IStackTraceExceptionData> exceptionDataOf(const std::exception& ex) {
    IOptional<std::shared_ptr<IStackTraceExceptionData>> nested;
    // inner keeps the wrapped exception alive during the recursion, which works on a plain
    // reference to it. For A wrapping B wrapping C, the data of C is built first, then B around
    // it, then A.
    const std::exception_ptr inner = innerOf(ex);
    if (const std::exception* wrapped = objectOf(inner)) {
        nested =
            TOptional<std::shared_ptr<IStackTraceExceptionData>>::from(exceptionDataOf(*wrapped));
    }
    // getStackTraceInfo enters the main guard a second time, inside getStackTraceExceptionData. It
    // returns before the next level is built, so the guard nests two deep however long the chain
    // of exceptions is.
    return std::make_shared<TStackTraceExceptionData>(
        exceptClassOf(ex), fullTextOf(ex), TStackTrace::getStackTraceInfo(&ex), std::move(nested));
}

}  // namespace

void TStackTrace::install(TCaptureListener listener) {
    // Listener and symbol flag are set before the hooks, so the first capture already finds both.
    listenerRef().setValue(listener ? std::make_shared<const TCaptureListener>(std::move(listener))
                                    : nullptr);
    gSymbolsRegistered.store(true);
    // The clean-up hook first: a capture is only made once its clean-up is in place.
    TStackInfoCarrier::CleanUpStackInfoProc.store(&CleanUpStackInfoProc);
    TStackInfoCarrier::GetStackInfoStringProc.store(&GetStackInfoStringProc);
    TStackInfoCarrier::GetExceptionStackInfoProc.store(&GetExceptionStackInfoProc);
}

void TStackTrace::uninstall() {
    // The capture hook goes first, the reverse of install, so new captures stop before the hooks
    // that print and free them are withdrawn.
    resetIfOurs(TStackInfoCarrier::GetExceptionStackInfoProc, &GetExceptionStackInfoProc);
    resetIfOurs(TStackInfoCarrier::GetStackInfoStringProc, &GetStackInfoStringProc);
    resetIfOurs(TStackInfoCarrier::CleanUpStackInfoProc, &CleanUpStackInfoProc);
    gSymbolsRegistered.store(false);
    listenerRef().setValue(nullptr);
}

// Must not be inlined: the frame address taken below would then belong to the caller, and the walk
// would start one level too far out.
[[gnu::noinline]] void* TStackTrace::GetExceptionStackInfoProc(
    const TExceptionRecord& record) noexcept {
    if (gCaptureKilled.load()) return nullptr;
    const void* const entryFrame = __builtin_frame_address(0);
    try {
        // Read before execute enters the context, so the outermost capture sees 0 and one raised
        // while it runs sees 1.
        const std::uint32_t depth = TReentrancyCheck::getReentrantInvocationCount(captureContext());
        // An exception raised while getStackTrace resolves has depth 0 but counts as internal,
        // because the main context is active on this thread.
        const bool internal = depth != 0 || TReentrancyCheck::isReentrant(mainContext());
        return TReentrancyCheck::execute<void*>(
            captureContext(),
            [&]() -> void* { return capture(record, depth, internal, entryFrame); }, true,
            []() -> void* {
                // Reached when captures nest beyond the threshold, which suggests that capturing
                // itself keeps raising. Giving up for the whole process ends that loop.
                gCaptureKilled.store(true);
                return nullptr;
            },
            NESTING_THRESHOLD);
    } catch (...) {
        gCaptureKilled.store(true);
        return nullptr;
    }
}

std::string TStackTrace::GetStackInfoStringProc(const void* info) noexcept {
    try {
        return guarded<std::string>(mainContext(), NESTING_THRESHOLD, [info] {
            const auto* data = static_cast<const TData*>(info);
            std::string text;
            if (data == nullptr || !hooksAreOurs() || !data->hasStackInfo()) return text;
            for (const auto& frame : resolveList(data->FRawTraceInfo)) {
                text += formatStackFrame(*frame) + "\r\n";
            }
            return text;
        });
    } catch (...) {
        return {};
    }
}

void TStackTrace::CleanUpStackInfoProc(void* info) noexcept {
    // Freed here whatever the guard decides.
    std::unique_ptr<TData> data(static_cast<TData*>(info));
    try {
        // data is owned outside the lambda. Normally it is freed while the guard is held; if the
        // guard refuses, the lambda does not run and the destructor of data frees it on return.
        guarded<bool>(mainContext(), NESTING_THRESHOLD, [&data] {
            data.reset();
            return true;
        });
    } catch (...) {
        // Nothing of freeing may reach the destructor of the exception.
    }
}

// Kept out of line so that frame address 0 is this function's own frame; the walk then starts at
// the code that called it.
[[gnu::noinline]] TStackFrames TStackTrace::getCurrentStackTrace(std::uint32_t framesToSkip,
                                                                 eSTACK_TRACE traceType) {
    return getCurrentStackTrace(__builtin_frame_address(0), framesToSkip, traceType);
}

TStackFrames TStackTrace::getCurrentStackTrace(const void* entryFrame, std::uint32_t framesToSkip,
                                               eSTACK_TRACE traceType) {
    return guarded<TStackFrames>(mainContext(), CURRENT_STACK_THRESHOLD, [&]() -> TStackFrames {
        requireSupportedType(traceType);
        try {
            TAddressList addresses;
            if (traceType == eSTACK_TRACE::FRAME_WALK) {
                TStackWalker::recordCurrent(entryFrame, true, framesToSkip, &addresses, nullptr);
            } else {
                // The raw trace ignores framesToSkip: it lists return addresses found on the
                // stack, which do not correspond to call levels.
                TStackWalker::recordCurrent(entryFrame, true, 0, nullptr, &addresses);
            }
            return TStackWalker::resolve(addresses, gSymbolsRegistered.load());
        } catch (...) {
            return {};
        }
    });
}

TStackFrames TStackTrace::getStackTrace(const std::exception* ex, eSTACK_TRACE traceType) {
    return guarded<TStackFrames>(mainContext(), NESTING_THRESHOLD, [&]() -> TStackFrames {
        // Raised inside the guard but outside the inner try, so it reaches the caller. When it is
        // captured itself, it is marked as internal.
        if (ex == nullptr) throw EArgumentNilException("exception is nil");
        requireSupportedType(traceType);
        try {
            const TData* data = captureOf(*ex);
            if (data == nullptr || !data->hasStackInfo()) return {};
            return resolveList(traceType == eSTACK_TRACE::FRAME_WALK ? data->FFrameWalkInfo
                                                                     : data->FRawTraceInfo);
        } catch (...) {
            return {};
        }
    });
}

[[gnu::noinline]] std::vector<std::shared_ptr<IThreadDebugInfo>> TStackTrace::getAllStackTraces() {
    return getAllStackTraces(__builtin_frame_address(0));
}

std::vector<std::shared_ptr<IThreadDebugInfo>> TStackTrace::getAllStackTraces(
    const void* entryFrame) {
    // The low threshold refuses a call made from within another operation in the main context,
    // such as a query that is still resolving; the caller then gets an empty list.
    return guarded<TThreads>(mainContext(), CURRENT_STACK_THRESHOLD, [entryFrame]() -> TThreads {
        try {
            return gatherAllThreads(entryFrame);
        } catch (...) {
            return {};
        }
    });
}

std::shared_ptr<IExceptionStackTraceInformation> TStackTrace::getStackTraceInfo(
    const std::exception* ex) {
    using TInfo = std::shared_ptr<IExceptionStackTraceInformation>;
    return guarded<TInfo>(
        mainContext(), NESTING_THRESHOLD,
        [ex]() -> TInfo {
            if (ex == nullptr) throw EArgumentNilException("exception is not assigned");
            try {
                return informationOf(*ex);
            } catch (...) {
                return TExceptionStackTraceInformation::getEmptyInfo();
            }
        },
        [] { return TExceptionStackTraceInformation::getEmptyInfo(); });
}

std::shared_ptr<IStackTraceExceptionData> TStackTrace::getStackTraceExceptionData(
    const std::exception* ex) {
    using TExceptionData = std::shared_ptr<IStackTraceExceptionData>;
    // No onViolation is given, so a refused run answers null, the same as a failure while the data
    // is built. Callers have to test the result.
    return guarded<TExceptionData>(mainContext(), NESTING_THRESHOLD, [ex]() -> TExceptionData {
        if (ex == nullptr) throw EArgumentNilException("argument is not assigned");
        try {
            return exceptionDataOf(*ex);
        } catch (...) {
            return nullptr;
        }
    });
}

}  // namespace Quendo::System::Lang::StackTrace::Tracing
