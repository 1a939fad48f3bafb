#pragma once
// Thread-local variables as objects: the interface every kind implements, the
// exception of the thread-local storage family, and the plain pointer slot backed
// by one operating-system thread key.
//
// TThreadLocalStorage holds one raw pointer per thread. It does not own what the
// pointers point to: ending a thread or finalizing the slot forgets the values and
// frees nothing (the managed objects in BaseObjectTLS.h own theirs). The key is
// allocated on first use (setValue, getValue or finalize) and freed by finalize,
// which cannot be undone: every later setValue or getValue raises
// EThreadLocalStorageException "Thread local storage is already finalized". The
// destructor finalizes and ignores an EThreadLocalStorageException.
//
// Errors (EThreadLocalStorageException, the system's text appended):
// "Failed to initialize thread local storage index: " (no free key),
// "Failed to set TLS value: ", "Failed to release thread local storage index: ".
//
// Thread safety: setValue and getValue may run on any number of threads at once;
// each thread sees only its own value. The key is allocated once under FSetupMutex
// with a second look after acquiring it. finalize may run on any thread, but no
// other thread may be using the slot at that moment. FTLSIndex is written only
// under FSetupMutex, before FInitialized is set.

#include <atomic>
#include <cstdint>

#include "framework/lang/Exceptions.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/ThreadAnnotations.h"
#include "platform/ThreadLocalKey.h"

namespace Quendo::System::Windows::ThreadLocalStorage::TLS {

QUENDO_DECLARE_EXCEPTION(EThreadLocalStorageException, Quendo::System::Exception);

// One value of type T per thread, held through std::shared_ptr where it is shared.
template <typename T>
class IThreadLocal {
public:
    virtual ~IThreadLocal() = default;
    // Sets the calling thread's value.
    virtual void setValue(T value) = 0;
    // The calling thread's value.
    virtual T getValue() = 0;
    // Ends the variable for all threads; later setValue and getValue raise.
    virtual void finalize() = 0;
};

class TThreadLocalStorage final : public IThreadLocal<void*> {
public:
    TThreadLocalStorage() = default;
    ~TThreadLocalStorage() override;
    TThreadLocalStorage(const TThreadLocalStorage&) = delete;
    TThreadLocalStorage& operator=(const TThreadLocalStorage&) = delete;

    void setValue(void* value) override;
    // Null for a thread that never set a value.
    void* getValue() override;
    // Frees the key (allocating one first when the slot was never used); a second
    // call does nothing.
    void finalize() override;

private:
    // Raises when finalized; allocates the key on first use.
    void setup();

    std::atomic<bool> FInitialized{false};
    std::atomic<bool> FFinalized{false};
    Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter FSetupMutex;
    std::atomic<Platform::TThreadKey> FTLSIndex{Platform::INVALID_THREAD_KEY};
};

}  // namespace Quendo::System::Windows::ThreadLocalStorage::TLS
