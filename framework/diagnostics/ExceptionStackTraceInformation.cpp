/*
 * Holds the resolved facts about one raised exception and compares them with those of another. The
 * constructor takes over both frame lists, and afterwards the members only read them. Exceptions
 * without a capture share one empty object, which getEmptyInfo builds on first use and keeps in a
 * slot that outlives the statics of the process.
 */
#include "framework/diagnostics/ExceptionStackTraceInformation.h"

#include <utility>

#include "framework/diagnostics/StackFrameInfo.h"
#include "framework/threading/StaticLoaderLock.h"

namespace Quendo::System::Lang::StackTrace::ExceptionStackTraceInformation {

using Common::EStackTraceException;
using Synchronization::StaticLoaderLock::TStaticLoaderLock;
using Synchronization::StaticLoaderLock::TStaticSlot;

namespace {
// Never destroyed: exceptions may be formatted while the statics of the process are
// destroyed.
TStaticSlot<std::shared_ptr<IExceptionStackTraceInformation>>& emptyInfoSlot() {
    static auto* const slot = new TStaticSlot<std::shared_ptr<IExceptionStackTraceInformation>>();
    return *slot;
}
}  // namespace

// rawTrace and frameWalk have the same type, as do the four flags, so swapped arguments compile
// without complaint; keep to this order. Both lists are taken by value and moved, so a caller that
// passes temporaries pays for no copy of the frames.
TExceptionStackTraceInformation::TExceptionStackTraceInformation(
    std::uint64_t identifier, std::uint64_t moduleThreadID, std::uint32_t threadID,
    TStackFrames rawTrace, TStackFrames frameWalk, bool mainThread, bool languageException,
    bool internalException, bool infoAvailable)
    : FIdentifier(identifier),
      FModuleThreadID(moduleThreadID),
      FThreadID(threadID),
      FRawTrace(std::move(rawTrace)),
      FFrameWalk(std::move(frameWalk)),
      FMainThread(mainThread),
      FLanguageException(languageException),
      FInternalException(internalException),
      FInfoAvailable(infoAvailable) {}

std::shared_ptr<IExceptionStackTraceInformation> TExceptionStackTraceInformation::getEmptyInfo() {
    return TStaticLoaderLock::getOrBuild(
               emptyInfoSlot(),
               [] {
                   // The cast makes the lambda return the interface pointer type that the slot
                   // holds.
                   return std::static_pointer_cast<IExceptionStackTraceInformation>(
                       std::make_shared<TExceptionStackTraceInformation>(
                           0, 0, 0, TStackFrames(), TStackFrames(), false, false, false, false));
               })
        .get();
}

// Answers a copy of the chosen list, so the caller may change it without touching this object. A
// value that is neither of the two kinds leaves the switch and raises EStackTraceException.
TStackFrames TExceptionStackTraceInformation::getStackTrace(eSTACK_TRACE traceType) const {
    switch (traceType) {
        case eSTACK_TRACE::FRAME_WALK:
            return FFrameWalk;
        case eSTACK_TRACE::RAW:
            return FRawTrace;
    }
    throw EStackTraceException("Unknown stack trace type");
}

bool TExceptionStackTraceInformation::equalsInformation(
    const IExceptionStackTraceInformation& other) const {
    // The other side is read only through the interface, so any implementation can be compared.
    // The order matters for cost: && stops at the first difference, and getStackTrace answers by
    // value, so the frame lists are copied and compared only when all numbers and flags agree.
    return FIdentifier == other.getIdentifier() && FThreadID == other.getThreadID() &&
           FModuleThreadID == other.getModuleThreadID() && FMainThread == other.isMainThread() &&
           FLanguageException == other.isLanguageException() &&
           FInternalException == other.isInternalException() &&
           FInfoAvailable == other.isInfoAvailable() &&
           StackFrameInfo::equalsStackFrames(FFrameWalk,
                                             other.getStackTrace(eSTACK_TRACE::FRAME_WALK)) &&
           StackFrameInfo::equalsStackFrames(FRawTrace, other.getStackTrace(eSTACK_TRACE::RAW));
}

}  // namespace Quendo::System::Lang::StackTrace::ExceptionStackTraceInformation
