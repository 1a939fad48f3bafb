#include "platform/SharedMutex.h"

#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*));

PSRWLOCK native(void*& lock) noexcept {
    return reinterpret_cast<PSRWLOCK>(&lock);
}

}  // namespace

void TSharedMutex::lock() noexcept {
    ::AcquireSRWLockExclusive(native(FLock));
}

bool TSharedMutex::try_lock() noexcept {
    return ::TryAcquireSRWLockExclusive(native(FLock)) != 0;
}

void TSharedMutex::unlock() noexcept {
    ::ReleaseSRWLockExclusive(native(FLock));
}

void TSharedMutex::lock_shared() noexcept {
    ::AcquireSRWLockShared(native(FLock));
}

bool TSharedMutex::try_lock_shared() noexcept {
    return ::TryAcquireSRWLockShared(native(FLock)) != 0;
}

void TSharedMutex::unlock_shared() noexcept {
    ::ReleaseSRWLockShared(native(FLock));
}

}  // namespace Quendo::Platform
