#pragma once
// Records stacks as unresolved return addresses, and resolves such lists into
// frames.
//
// Two kinds of list: the frame walk follows the unwinder (the call-frame information
// of the code) from a given entry point outwards; the raw trace scans every word of
// the used stack and keeps those that are return addresses into code, so it also
// shows stale addresses of calls that have already returned. Recording resolves
// nothing and reads no debug information.
//
// Thread safety: recording works on the calling thread's own stack and may run on
// many threads at once. recordInterrupted runs inside a signal handler: it
// allocates nothing and takes no lock, as does recordSuspended. resolve takes the
// debug-symbols lock shared.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/diagnostics/StackTraceCommon.h"
#include "platform/CodeMap.h"

namespace Quendo::System::Lang::StackTrace::StackWalker {

using Common::TStackFrames;

// Return addresses, innermost first.
using TAddressList = std::vector<std::uintptr_t>;

// Room for the raw trace of a thread that records its own stack in a signal
// handler; made in advance because the handler may not allocate.
class TInterruptedStack final {
public:
    explicit TInterruptedStack(std::shared_ptr<const Platform::TCodeMap> codeMap);
    // The recorded addresses; empty until recordInterrupted ran.
    TAddressList getRawTrace() const;

private:
    friend class TStackWalker;
    std::shared_ptr<const Platform::TCodeMap> FCodeMap;
    std::unique_ptr<std::uintptr_t[]> FAddresses;
    std::size_t FCount = 0;
};

class TStackWalker {
public:
    TStackWalker() = delete;

    // Most frames a walk records, and most addresses a raw trace keeps.
    static constexpr std::size_t MAX_WALK_FRAMES = 256;
    static constexpr std::size_t MAX_RAW_ADDRESSES = 1024;

    // Records the calling thread's stack. entryFrame is __builtin_frame_address(0) of
    // the entry point that asks (a function that is not inlined): with skipEntry the
    // walk starts at the entry point's caller and then skips framesToSkip more levels;
    // without it the walk starts at the innermost frame and skips nothing (the
    // recording code itself shows). The raw trace covers the stack from the entry
    // point's frame outwards. A null list is not recorded.
    static void recordCurrent(const void* entryFrame, bool skipEntry, std::uint32_t framesToSkip,
                              TAddressList* frameWalk, TAddressList* rawTrace);

    // Records the raw trace of the calling thread, which a signal has interrupted,
    // from the interrupted code's stack pointer outwards. Async-signal-safe.
    static void recordInterrupted(TInterruptedStack& stack) noexcept;

    // Records the raw trace of another thread, suspended while its stack
    // [stackPointer, stackEnd) is scanned (Platform::visitSuspendedStacks). Allocates
    // nothing and takes no lock.
    static void recordSuspended(TInterruptedStack& stack, std::uintptr_t stackPointer,
                                std::uintptr_t stackEnd) noexcept;

    // One frame per address, in list order. With withSymbols the debug information
    // names routine, source file and line; without it only the module is named.
    static TStackFrames resolve(const TAddressList& addresses, bool withSymbols);
};

}  // namespace Quendo::System::Lang::StackTrace::StackWalker
