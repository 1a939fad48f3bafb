#pragma once
// Managed thread-local objects: every thread gets an object of its own, created on
// the thread's first getValue and owned by the managed object.
//
// A managed object keeps, per thread, a pointer to a cell (a separately allocated
// place holding that thread's object) in a thread-local slot (TLS.h or
// MultiplexedTLS.h) that it takes over: finalize and the destructor finalize the
// slot. Subclasses only say where an object comes from (createValue).
//
// Lifetime: objects are handed over as std::shared_ptr; freeing one drops the
// managed object's reference (the object ends unless its creator kept another).
// getValue answers a pointer to the calling thread's object (null when the creator
// gave none), valid until that thread ends or the managed object is finalized or
// destroyed. Each object is freed exactly once: on its own thread when the thread
// ends (the thread's slot value is cleared first, so code that runs later in the
// ending thread creates a new object instead of reading a freed one), or by
// finalize, which frees the objects of all threads still alive. The main thread
// runs no thread-end clean-up when the process exits; its objects are freed by
// finalize or the destructor.
//
// Errors: setValue always raises EThreadLocalStorageException "Failed to set thread
// local object value of managed instance". After finalize, getValue raises the
// slot's "already finalized" error. Running out of memory for a cell raises
// EThreadLocalStorageException "Failed to allocate memory: \r\n" + the cause's
// text. An exception from createValue or from the slot passes through; the thread
// then has no object and its next getValue tries again. A null slot raises
// EArgumentNilException "dependency is not assigned", a null supplier
// "supplier is not assigned".
//
// Thread safety: getValue may run on any number of threads at once; finalize and
// destruction may run on any thread, but not while another thread uses the object.
// The cells of all threads (FObjectPool) and the finalized flag are guarded by
// FObjectPoolMutex; a thread reads its own cell through the slot without a lock.
// Objects are freed outside FObjectPoolMutex.

#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/lang/Supplier.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/TLS.h"
#include "framework/threading/ThreadAnnotations.h"

namespace Quendo::System::Windows::ThreadLocalStorage::BaseObjectTLS {

using Lang::Functional::Supplier::ISupplier;
using TLS::EThreadLocalStorageException;
using TLS::IThreadLocal;

namespace detail {

// One thread's object.
struct TCell {
    std::shared_ptr<void> FObject;
    std::thread::id FOwner;
};

// The cells of one managed object, independent of the object type. Shared with
// the thread-end lists of the threads that created cells, so a thread that ends
// after the managed object is gone finds the pool still there (finalized) or no
// pool at all. Always created by std::make_shared.
class TManagedObjectPool final : public std::enable_shared_from_this<TManagedObjectPool> {
public:
    explicit TManagedObjectPool(std::shared_ptr<IThreadLocal<void*>> threadLocalStorage);
    TManagedObjectPool(const TManagedObjectPool&) = delete;
    TManagedObjectPool& operator=(const TManagedObjectPool&) = delete;

    // The calling thread's cell, or null when it has none.
    TCell* getCell() { return static_cast<TCell*>(FThreadLocalStorage->getValue()); }
    // Creates the calling thread's cell holding create's result and answers that
    // object.
    void* createObject(const std::function<std::shared_ptr<void>()>& create);
    // Finalizes the slot, then frees every cell in the order of creation. When the
    // slot cannot be finalized its error passes through and the cells stay (the
    // slot may still hand them out); no cell is added any more.
    void finalize();
    // Frees the calling thread's cells; called on a thread that is ending.
    void threadEnding();

private:
    // Clears the calling thread's slot value, ignoring a refusal.
    void forgetCell() noexcept;

    const std::shared_ptr<IThreadLocal<void*>> FThreadLocalStorage;
    Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter FObjectPoolMutex;
    std::vector<std::unique_ptr<TCell>> FObjectPool QUENDO_GUARDED_BY(FObjectPoolMutex);
    bool FFinalized QUENDO_GUARDED_BY(FObjectPoolMutex) = false;
};

}  // namespace detail

template <typename T>
class TThreadLocalManagedObjectEx : public IThreadLocal<T*> {
public:
    ~TThreadLocalManagedObjectEx() override {
        try {
            FPool->finalize();
        } catch (const EThreadLocalStorageException&) {
            // A destructor has nobody to report to.
        }
    }
    TThreadLocalManagedObjectEx(const TThreadLocalManagedObjectEx&) = delete;
    TThreadLocalManagedObjectEx& operator=(const TThreadLocalManagedObjectEx&) = delete;

    // The calling thread's object, created on first use.
    T* getValue() override {
        if (const detail::TCell* cell = FPool->getCell()) {
            return static_cast<T*>(cell->FObject.get());
        }
        return static_cast<T*>(
            FPool->createObject([this] { return std::shared_ptr<void>(createValue()); }));
    }
    // The objects are managed and cannot be replaced: always raises.
    void setValue(T*) override {
        throw EThreadLocalStorageException(
            "Failed to set thread local object value of managed instance");
    }
    // Frees the objects of all threads; a second call does nothing.
    void finalize() override { FPool->finalize(); }

protected:
    explicit TThreadLocalManagedObjectEx(std::shared_ptr<IThreadLocal<void*>> threadLocalStorage)
        : FPool(std::make_shared<detail::TManagedObjectPool>(std::move(threadLocalStorage))) {}

    // A new object for the calling thread.
    virtual std::shared_ptr<T> createValue() = 0;

private:
    const std::shared_ptr<detail::TManagedObjectPool> FPool;
};

// Each thread's object comes from a supplier.
template <typename T>
class TSuppliedThreadLocalManagedObject : public TThreadLocalManagedObjectEx<T> {
public:
    TSuppliedThreadLocalManagedObject(std::shared_ptr<IThreadLocal<void*>> threadLocalStorage,
                                      ISupplier<std::shared_ptr<T>> supplier)
        : TThreadLocalManagedObjectEx<T>(checked(std::move(threadLocalStorage), supplier)),
          FSupplier(std::move(supplier)) {}

protected:
    std::shared_ptr<T> createValue() override { return FSupplier(); }

private:
    // Both arguments are checked before the slot is taken over, so a refused
    // construction leaves the caller's slot alone.
    static std::shared_ptr<IThreadLocal<void*>> checked(
        std::shared_ptr<IThreadLocal<void*>> threadLocalStorage,
        const ISupplier<std::shared_ptr<T>>& supplier) {
        if (!threadLocalStorage) throw EArgumentNilException("dependency is not assigned");
        if (!supplier) throw EArgumentNilException("supplier is not assigned");
        return threadLocalStorage;
    }

    const ISupplier<std::shared_ptr<T>> FSupplier;
};

// Each thread's object is made by T's parameterless constructor.
template <typename T>
class TZeroArgThreadLocalManagedObject : public TThreadLocalManagedObjectEx<T> {
public:
    explicit TZeroArgThreadLocalManagedObject(
        std::shared_ptr<IThreadLocal<void*>> threadLocalStorage)
        : TThreadLocalManagedObjectEx<T>(std::move(threadLocalStorage)) {}

protected:
    std::shared_ptr<T> createValue() override { return std::make_shared<T>(); }
};

}  // namespace Quendo::System::Windows::ThreadLocalStorage::BaseObjectTLS
