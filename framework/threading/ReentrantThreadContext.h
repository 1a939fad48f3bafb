#pragma once
// The hold counts of one thread on one reentrant lock (ReentrantLock.h).
//
// A plain value owned by the lock's thread-local object; only its own thread
// touches it, so it needs no synchronisation. The counts are not checked: callers
// decrement only what they incremented.

#include <cstdint>

namespace Quendo::System::Lang::Synchronization::SRWLock::ReentrantThreadContext {

class TReentrantSRWThreadContext final {
public:
    std::uint64_t getSharedLockCount() const noexcept { return FSharedLockCount; }
    std::uint64_t getExclusiveLockCount() const noexcept { return FExclusiveLockCount; }
    void incrementSharedLockCount() noexcept { ++FSharedLockCount; }
    void decrementSharedLockCount() noexcept { --FSharedLockCount; }
    void incrementExclusiveLockCount() noexcept { ++FExclusiveLockCount; }
    void decrementExclusiveLockCount() noexcept { --FExclusiveLockCount; }
    bool isExclusiveLockHeld() const noexcept { return FExclusiveLockCount != 0; }
    bool isSharedLockHeld() const noexcept { return FSharedLockCount != 0; }

private:
    std::uint64_t FSharedLockCount = 0;
    std::uint64_t FExclusiveLockCount = 0;
};

}  // namespace Quendo::System::Lang::Synchronization::SRWLock::ReentrantThreadContext
