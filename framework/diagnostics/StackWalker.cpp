#include "framework/diagnostics/StackWalker.h"

#include <unwind.h>

#include <utility>

#include "framework/diagnostics/DebugSymbolsSemaphore.h"
#include "framework/diagnostics/DwarfDebugInfo.h"
#include "framework/diagnostics/StackFrameInfo.h"

namespace Quendo::System::Lang::StackTrace::StackWalker {

using DebugSymbols::DwarfDebugInfo::TAddressInfo;
using DebugSymbols::DwarfDebugInfo::TDwarfDebugInfo;
using DebugSymbolsSemaphore::TDebugSymbolsSemaphore;
using StackFrameInfo::TStackFrameInfo;

namespace {

// Guards against a corrupt chain of frames that never ends.
constexpr std::size_t MAX_UNWIND_STEPS = 4096;

// A fixed room for addresses that is filled without allocating.
struct TAddressSink {
    std::uintptr_t* addresses;
    std::size_t capacity;
    std::size_t count = 0;

    void add(std::uintptr_t address) noexcept {
        if (count < capacity) addresses[count++] = address;
    }
};

// While the unwinder reports a frame, _Unwind_GetCFA answers the canonical frame
// address of the frame it came from (the callee), which is the reported frame's stack
// pointer at its call.
struct TWalk {
    // Frames whose stack pointer lies at or below entryFrame are the recording code
    // and the entry point itself; the first one above is the entry point's caller.
    std::uintptr_t entryFrame = 0;
    bool skipEntry = false;
    std::uint32_t framesToSkip = 0;
    TAddressSink* frames = nullptr;

    std::size_t steps = 0;
    std::uintptr_t highestStack = 0;
    // The stack pointer of the code a signal interrupted.
    std::uintptr_t interruptedStack = 0;
};

_Unwind_Reason_Code onFrame(_Unwind_Context* context, void* data) {
    auto& walk = *static_cast<TWalk*>(data);
    if (++walk.steps > MAX_UNWIND_STEPS) return _URC_END_OF_STACK;
    int beforeInstruction = 0;
    const std::uintptr_t address = _Unwind_GetIPInfo(context, &beforeInstruction);
    const std::uintptr_t stack = _Unwind_GetCFA(context);
    if (stack > walk.highestStack) walk.highestStack = stack;
    // The frame below a signal frame reports the instruction it was interrupted at
    // instead of a return address.
    if (beforeInstruction != 0 && walk.interruptedStack == 0) walk.interruptedStack = stack;
    if (address == 0 || walk.frames == nullptr) return _URC_NO_REASON;
    if (walk.skipEntry) {
        if (stack <= walk.entryFrame) return _URC_NO_REASON;
        walk.skipEntry = false;
    }
    if (walk.framesToSkip > 0) {
        --walk.framesToSkip;
        return _URC_NO_REASON;
    }
    walk.frames->add(address);
    return _URC_NO_REASON;
}

// Keeps every word of [from, to) that is a return address. Reads stack memory that
// is not part of any live object, which the sanitizers must not see as an error.
__attribute__((no_sanitize_address, no_sanitize_thread)) void scanStack(
    std::uintptr_t from, std::uintptr_t to, const Platform::TCodeMap& codeMap,
    TAddressSink& sink) noexcept {
    constexpr std::uintptr_t WORD = sizeof(std::uintptr_t);
    for (std::uintptr_t at = (from + WORD - 1) & ~(WORD - 1); at + WORD <= to; at += WORD) {
        const std::uintptr_t value = *reinterpret_cast<const volatile std::uintptr_t*>(at);
        if (codeMap.isReturnAddress(value)) {
            sink.add(value);
            if (sink.count == sink.capacity) return;
        }
    }
}

}  // namespace

TInterruptedStack::TInterruptedStack(std::shared_ptr<const Platform::TCodeMap> codeMap)
    : FCodeMap(std::move(codeMap)),
      FAddresses(std::make_unique<std::uintptr_t[]>(TStackWalker::MAX_RAW_ADDRESSES)) {}

TAddressList TInterruptedStack::getRawTrace() const {
    return TAddressList(FAddresses.get(), FAddresses.get() + FCount);
}

void TStackWalker::recordCurrent(const void* entryFrame, bool skipEntry, std::uint32_t framesToSkip,
                                 TAddressList* frameWalk, TAddressList* rawTrace) {
    TAddressList walked(frameWalk != nullptr ? MAX_WALK_FRAMES : 0);
    TAddressSink frames{walked.data(), walked.size()};
    TWalk walk;
    walk.entryFrame = reinterpret_cast<std::uintptr_t>(entryFrame);
    walk.skipEntry = skipEntry;
    walk.framesToSkip = skipEntry ? framesToSkip : 0;
    walk.frames = frameWalk != nullptr ? &frames : nullptr;
    _Unwind_Backtrace(onFrame, &walk);
    if (frameWalk != nullptr) {
        walked.resize(frames.count);
        *frameWalk = std::move(walked);
    }
    if (rawTrace != nullptr) {
        const auto codeMap = Platform::TCodeMap::current();
        TAddressList scanned(MAX_RAW_ADDRESSES);
        TAddressSink raw{scanned.data(), scanned.size()};
        scanStack(walk.entryFrame, walk.highestStack, *codeMap, raw);
        *rawTrace = TAddressList(scanned.begin(), scanned.begin() + static_cast<long>(raw.count));
    }
}

void TStackWalker::recordInterrupted(TInterruptedStack& stack) noexcept {
    TWalk walk;
    _Unwind_Backtrace(onFrame, &walk);
    const std::uintptr_t from = walk.interruptedStack != 0
                                    ? walk.interruptedStack
                                    : reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    TAddressSink raw{stack.FAddresses.get(), MAX_RAW_ADDRESSES};
    scanStack(from, walk.highestStack, *stack.FCodeMap, raw);
    stack.FCount = raw.count;
}

void TStackWalker::recordSuspended(TInterruptedStack& stack, std::uintptr_t stackPointer,
                                   std::uintptr_t stackEnd) noexcept {
    TAddressSink raw{stack.FAddresses.get(), MAX_RAW_ADDRESSES};
    scanStack(stackPointer, stackEnd, *stack.FCodeMap, raw);
    stack.FCount = raw.count;
}

TStackFrames TStackWalker::resolve(const TAddressList& addresses, bool withSymbols) {
    TStackFrames frames;
    if (addresses.empty()) return frames;
    const auto symbols = TDwarfDebugInfo::getInstance();
    const auto semaphore = TDebugSymbolsSemaphore::getInstance();
    std::vector<TAddressInfo> infos;
    semaphore->acquireSharedLock();
    try {
        infos = symbols->resolve(addresses, withSymbols);
    } catch (...) {
        semaphore->releaseSharedLock();
        throw;
    }
    semaphore->releaseSharedLock();
    frames.reserve(addresses.size());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        TAddressInfo& info = infos[i];
        frames.push_back(std::make_shared<TStackFrameInfo>(
            reinterpret_cast<const void*>(addresses[i]),
            reinterpret_cast<const void*>(info.virtualAddress), std::move(info.moduleName),
            std::move(info.unitName), std::move(info.routineName), info.lineNumber));
    }
    return frames;
}

}  // namespace Quendo::System::Lang::StackTrace::StackWalker
