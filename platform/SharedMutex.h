#pragma once
// A reader/writer mutex with the standard library's shared-mutex operations, over
// the system's own lock: std::shared_mutex on POSIX, the slim reader/writer lock on
// Windows. (mingw-w64's std::shared_mutex rests on winpthreads' rwlock, which lets
// writers in beside readers and loses wake-ups.)
//
// Not reentrant; a thread that asks again for a hold it has deadlocks or, with the
// trying forms, is refused. Releasing a hold the thread does not have is undefined.
// Never allocates. Thread safety: every operation may be called from any thread.

#ifndef _WIN32
#include <shared_mutex>
#endif

namespace Quendo::Platform {

class TSharedMutex {
public:
    TSharedMutex() noexcept = default;
    TSharedMutex(const TSharedMutex&) = delete;
    TSharedMutex& operator=(const TSharedMutex&) = delete;

#ifdef _WIN32
    void lock() noexcept;
    bool try_lock() noexcept;
    void unlock() noexcept;
    void lock_shared() noexcept;
    bool try_lock_shared() noexcept;
    void unlock_shared() noexcept;

private:
    // An SRWLOCK: one pointer, all zero bits when free.
    void* FLock = nullptr;
#else
    void lock() {
        FLock.lock();
    }
    bool try_lock() {
        return FLock.try_lock();
    }
    void unlock() {
        FLock.unlock();
    }
    void lock_shared() {
        FLock.lock_shared();
    }
    bool try_lock_shared() {
        return FLock.try_lock_shared();
    }
    void unlock_shared() {
        FLock.unlock_shared();
    }

private:
    std::shared_mutex FLock;
#endif
};

}  // namespace Quendo::Platform
