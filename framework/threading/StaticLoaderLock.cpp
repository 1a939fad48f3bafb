/*
 * Keeps the mutex in a function-local static, so start-up code of other units finds it
 * constructed.
 */
#include "framework/threading/StaticLoaderLock.h"

namespace Quendo::System::Lang::Synchronization::StaticLoaderLock {

std::recursive_mutex& TStaticLoaderLock::loaderMutex() noexcept {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace Quendo::System::Lang::Synchronization::StaticLoaderLock
