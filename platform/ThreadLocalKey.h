#pragma once
// Keys under which every thread keeps one pointer-sized value of its own.
//
// A key is allocated once and freed once. A thread that never stored a value under
// a key reads null. Errors are Windows-numbered codes (platform/ErrorCodes.h,
// systemErrorMessage gives their text); reading never fails.
//
// Destructors: when a thread ends (other than by the process ending) with a
// non-null value under a key allocated with a destructor, the destructor is called
// on that thread with the value, after the thread's value has been set to null. A
// destructor may store values again; the system then repeats the calls a few times.
// Freeing a key calls no destructor, but a thread that is ending at that moment may
// still call the destructor of the freed key: whatever a destructor reads must stay
// valid for as long as threads may end. The main thread calls no destructors when
// the process exits.
//
// Thread safety: every function may be called from any thread; values are per
// thread, so setting and reading need no lock. A key must not be used after it was
// freed.

#include <cstdint>

namespace Quendo::Platform {

using TThreadKey = std::uint32_t;
// Never a valid key.
inline constexpr TThreadKey INVALID_THREAD_KEY = 0xFFFFFFFF;

using TThreadKeyDestructor = void (*)(void* value);

// Allocates a key and stores it in key (key is unchanged on failure). Fails with
// ERROR_NOT_ENOUGH_MEMORY, or with the code for EAGAIN when the process has no free
// key left.
std::uint32_t allocateThreadKey(TThreadKey& key, TThreadKeyDestructor destructor = nullptr);
std::uint32_t freeThreadKey(TThreadKey key);
// Stores the calling thread's value under key.
std::uint32_t setThreadKeyValue(TThreadKey key, void* value);
// The calling thread's value under key; null when it never stored one.
void* getThreadKeyValue(TThreadKey key) noexcept;

}  // namespace Quendo::Platform
