// Thread keys over TLS indexes (TlsAlloc). Win32 calls no destructor for a TLS
// value, so a key with a destructor comes from winpthread, which runs them as the
// thread ends with the POSIX rules the header gives (value set to null first,
// repeated calls, none when the key is freed). The high bit tells the two apart.

#include "platform/ThreadLocalKey.h"

#include <pthread.h>

#include <cerrno>

#include "platform/ErrorCodes.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

constexpr TThreadKey POSIX_KEY = 0x80000000;

bool isPosixKey(TThreadKey key) {
    return (key & POSIX_KEY) != 0;
}

pthread_key_t posixKey(TThreadKey key) {
    return static_cast<pthread_key_t>(key & ~POSIX_KEY);
}

std::uint32_t lastErrorOr(BOOL succeeded) {
    return succeeded != 0 ? ERROR_SUCCESS : static_cast<std::uint32_t>(::GetLastError());
}

}  // namespace

std::uint32_t allocateThreadKey(TThreadKey& key, TThreadKeyDestructor destructor) {
    if (destructor != nullptr) {
        pthread_key_t created;
        const int rc = ::pthread_key_create(&created, destructor);
        if (rc != 0) return windowsErrorFromErrno(rc);
        if ((static_cast<TThreadKey>(created) & POSIX_KEY) != 0) {
            ::pthread_key_delete(created);
            return windowsErrorFromErrno(EAGAIN);
        }
        key = POSIX_KEY | static_cast<TThreadKey>(created);
        return ERROR_SUCCESS;
    }
    const DWORD index = ::TlsAlloc();
    if (index == TLS_OUT_OF_INDEXES || (index & POSIX_KEY) != 0) {
        return windowsErrorFromErrno(EAGAIN);
    }
    key = index;
    return ERROR_SUCCESS;
}

std::uint32_t freeThreadKey(TThreadKey key) {
    if (isPosixKey(key)) return windowsErrorFromErrno(::pthread_key_delete(posixKey(key)));
    return lastErrorOr(::TlsFree(key));
}

std::uint32_t setThreadKeyValue(TThreadKey key, void* value) {
    if (isPosixKey(key)) {
        return windowsErrorFromErrno(::pthread_setspecific(posixKey(key), value));
    }
    return lastErrorOr(::TlsSetValue(key, value));
}

void* getThreadKeyValue(TThreadKey key) noexcept {
    if (isPosixKey(key)) return ::pthread_getspecific(posixKey(key));
    // TlsGetValue sets the thread's last error; callers do not expect that.
    const DWORD lastError = ::GetLastError();
    void* value = ::TlsGetValue(key);
    ::SetLastError(lastError);
    return value;
}

}  // namespace Quendo::Platform
