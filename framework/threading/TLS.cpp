/*
 * Takes one operating-system thread key through a one-way life: unallocated, allocated, finalized.
 * setValue and getValue pass through setup, which allocates the key on first use and raises once
 * finalize has run. Both flags are read first without the lock and again under FSetupMutex before
 * the key is allocated or freed.
 */
#include "framework/threading/TLS.h"

#include <string>

#include "platform/ErrorCodes.h"

namespace Quendo::System::Windows::ThreadLocalStorage::TLS {

using Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;

namespace {

[[noreturn]] void raiseFinalized() {
    throw EThreadLocalStorageException("Thread local storage is already finalized");
}

[[noreturn]] void raiseSystemError(const char* text, std::uint32_t code) {
    throw EThreadLocalStorageException(text + Platform::systemErrorMessage(code));
}

}  // namespace

TThreadLocalStorage::~TThreadLocalStorage() {
    try {
        finalize();
    } catch (const EThreadLocalStorageException&) {
        // A destructor has nobody to report to; the key stays allocated.
    }
}

void TThreadLocalStorage::setup() {
    if (FFinalized.load(std::memory_order_acquire)) raiseFinalized();
    if (FInitialized.load(std::memory_order_acquire)) return;

    TSRWLockGuard hold(FSetupMutex);
    if (FFinalized.load(std::memory_order_relaxed)) raiseFinalized();
    // Another thread may have allocated the key while this one waited for the lock; going on would
    // allocate a second key and lose the first.
    if (FInitialized.load(std::memory_order_relaxed)) return;
    Platform::TThreadKey key = Platform::INVALID_THREAD_KEY;
    const std::uint32_t error = Platform::allocateThreadKey(key);
    if (error != Platform::ERROR_SUCCESS) {
        raiseSystemError("Failed to initialize thread local storage index: ", error);
    }
    FTLSIndex.store(key, std::memory_order_relaxed);
    // Set last and with release: a thread whose acquire load sees the flag also sees the stored
    // key, so relaxed reads of FTLSIndex are enough after setup.
    FInitialized.store(true, std::memory_order_release);
}

void TThreadLocalStorage::setValue(void* value) {
    setup();
    const std::uint32_t error =
        Platform::setThreadKeyValue(FTLSIndex.load(std::memory_order_relaxed), value);
    if (error != Platform::ERROR_SUCCESS) raiseSystemError("Failed to set TLS value: ", error);
}

void* TThreadLocalStorage::getValue() {
    setup();
    return Platform::getThreadKeyValue(FTLSIndex.load(std::memory_order_relaxed));
}

void TThreadLocalStorage::finalize() {
    if (FFinalized.load(std::memory_order_acquire)) return;
    // Runs before the guard is taken, because setup acquires FSetupMutex itself.
    setup();

    TSRWLockGuard hold(FSetupMutex);
    if (FFinalized.load(std::memory_order_relaxed)) return;
    const std::uint32_t error = Platform::freeThreadKey(FTLSIndex.load(std::memory_order_relaxed));
    if (error != Platform::ERROR_SUCCESS) {
        // Raising here leaves the index and FFinalized as they were, so a later finalize tries to
        // free the key again.
        raiseSystemError("Failed to release thread local storage index: ", error);
    }
    FTLSIndex.store(Platform::INVALID_THREAD_KEY, std::memory_order_relaxed);
    FFinalized.store(true, std::memory_order_release);
}

}  // namespace Quendo::System::Windows::ThreadLocalStorage::TLS
