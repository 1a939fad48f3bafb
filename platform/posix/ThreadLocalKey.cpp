// Thread keys over POSIX thread-specific data.

#include "platform/ThreadLocalKey.h"

#include <limits.h>
#include <pthread.h>

#include <limits>
#include <type_traits>

#include "platform/ErrorCodes.h"

namespace Quendo::Platform {

// A key travels as a 32-bit number and INVALID_THREAD_KEY is never handed out.
static_assert(std::is_unsigned_v<pthread_key_t> && sizeof(pthread_key_t) <= sizeof(TThreadKey));
static_assert(PTHREAD_KEYS_MAX < std::numeric_limits<TThreadKey>::max());

// key is written on success only. At the end of a thread, destructor is called with that thread's
// value if it is not null.
std::uint32_t allocateThreadKey(TThreadKey& key, TThreadKeyDestructor destructor) {
    pthread_key_t created;
    const int rc = ::pthread_key_create(&created, destructor);
    // The pthread calls return the error number instead of setting errno, so rc is what gets
    // translated.
    if (rc != 0) return windowsErrorFromErrno(rc);
    key = static_cast<TThreadKey>(created);
    return ERROR_SUCCESS;
}

// Deleting a key runs no destructors; values that threads still hold under it remain the caller's
// to release.
std::uint32_t freeThreadKey(TThreadKey key) {
    return windowsErrorFromErrno(::pthread_key_delete(static_cast<pthread_key_t>(key)));
}

std::uint32_t setThreadKeyValue(TThreadKey key, void* value) {
    return windowsErrorFromErrno(::pthread_setspecific(static_cast<pthread_key_t>(key), value));
}

// Null can mean that this thread has set no value or has set null.
void* getThreadKeyValue(TThreadKey key) noexcept {
    return ::pthread_getspecific(static_cast<pthread_key_t>(key));
}

}  // namespace Quendo::Platform
