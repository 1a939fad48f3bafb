#include "framework/threading/BaseObjectTLS.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "platform/ErrorCodes.h"
#include "platform/ThreadLocalKey.h"

namespace Quendo::System::Windows::ThreadLocalStorage::BaseObjectTLS::detail {

using Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;

namespace {

// The pools in which a thread created cells, in the order of their first cell.
using TThreadEndList = std::vector<std::weak_ptr<TManagedObjectPool>>;

// Destructor of the thread-end key: runs on the ending thread. Pools are visited
// in reverse order, so an object created over a multiplexed slot is freed before
// the thread's map of multiplexed values, which it clears on the way.
void runThreadEndList(void* value) {
    const std::unique_ptr<TThreadEndList> list(static_cast<TThreadEndList*>(value));
    for (auto entry = list->rbegin(); entry != list->rend(); ++entry) {
        if (const std::shared_ptr<TManagedObjectPool> pool = entry->lock()) {
            try {
                pool->threadEnding();
            } catch (...) {
                // The thread is ending and cannot report; the pool frees these
                // cells when it is finalized.
            }
        }
    }
}

// The one key whose destructor frees the objects of ending threads. It is never
// freed: a thread may end at any time, also while the process exits, and a key
// freed while a thread ends could still call its destructor.
Platform::TThreadKey threadEndKey() {
    static const Platform::TThreadKey key = [] {
        Platform::TThreadKey allocated = Platform::INVALID_THREAD_KEY;
        const std::uint32_t error = Platform::allocateThreadKey(allocated, &runThreadEndList);
        if (error != Platform::ERROR_SUCCESS) {
            throw EThreadLocalStorageException("Failed to initialize thread local storage index: " +
                                               Platform::systemErrorMessage(error));
        }
        return allocated;
    }();
    return key;
}

// Makes the calling thread free its cells of pool when it ends.
void freeAtThreadEnd(const std::weak_ptr<TManagedObjectPool>& pool) {
    const Platform::TThreadKey key = threadEndKey();
    auto* list = static_cast<TThreadEndList*>(Platform::getThreadKeyValue(key));
    if (list == nullptr) {
        auto created = std::make_unique<TThreadEndList>();
        const std::uint32_t error = Platform::setThreadKeyValue(key, created.get());
        if (error != Platform::ERROR_SUCCESS) {
            throw EThreadLocalStorageException("Failed to set TLS value: " +
                                               Platform::systemErrorMessage(error));
        }
        list = created.release();
    }
    // Pools of destroyed managed objects leave; a thread that uses many short-lived
    // objects keeps a short list.
    std::erase_if(*list, [](const auto& entry) { return entry.expired(); });
    const bool listed = std::any_of(list->begin(), list->end(), [&](const auto& entry) {
        return !entry.owner_before(pool) && !pool.owner_before(entry);
    });
    if (!listed) list->push_back(pool);
}

// Called inside a catch handler for std::bad_alloc.
[[noreturn]] void raiseOutOfMemory(const std::bad_alloc& cause) {
    throw EThreadLocalStorageException(
        std::string("Failed to allocate memory: \r\n") + cause.what(), std::current_exception());
}

}  // namespace

TManagedObjectPool::TManagedObjectPool(std::shared_ptr<IThreadLocal<void*>> threadLocalStorage)
    : FThreadLocalStorage(std::move(threadLocalStorage)) {
    if (!FThreadLocalStorage) throw EArgumentNilException("dependency is not assigned");
}

void* TManagedObjectPool::createObject(const std::function<std::shared_ptr<void>()>& create) {
    std::unique_ptr<TCell> cell;
    try {
        freeAtThreadEnd(weak_from_this());
        cell = std::make_unique<TCell>();
    } catch (const std::bad_alloc& e) {
        raiseOutOfMemory(e);
    }
    cell->FOwner = std::this_thread::get_id();
    cell->FObject = create();
    void* const object = cell->FObject.get();
    // Until the cell is in the pool a failure frees it here, and the slot must not
    // keep pointing at it.
    try {
        FThreadLocalStorage->setValue(cell.get());
    } catch (...) {
        forgetCell();
        throw;
    }
    bool pooled = false;
    try {
        TSRWLockGuard hold(FObjectPoolMutex);
        if (!FFinalized) {
            FObjectPool.push_back(std::move(cell));
            pooled = true;
        }
    } catch (const std::bad_alloc& e) {
        forgetCell();
        raiseOutOfMemory(e);
    }
    if (pooled) return object;
    // A finalize on another thread overtook this creation and will not see the cell.
    forgetCell();
    throw EThreadLocalStorageException("Thread local storage is already finalized");
}

void TManagedObjectPool::forgetCell() noexcept {
    try {
        FThreadLocalStorage->setValue(nullptr);
    } catch (...) {
        // A finalized slot hands out nothing any more; a slot that is out of
        // memory leaves nothing better to do.
    }
}

void TManagedObjectPool::finalize() {
    {
        TSRWLockGuard hold(FObjectPoolMutex);
        FFinalized = true;
    }
    FThreadLocalStorage->finalize();

    std::vector<std::unique_ptr<TCell>> cells;
    {
        TSRWLockGuard hold(FObjectPoolMutex);
        cells.swap(FObjectPool);
    }
    for (auto& cell : cells) cell.reset();
}

void TManagedObjectPool::threadEnding() {
    const std::thread::id self = std::this_thread::get_id();
    std::vector<std::unique_ptr<TCell>> released;  // freed after the lock is released
    TSRWLockGuard hold(FObjectPoolMutex);
    // A finalized pool has freed the cells or frees them (finalize marks the pool
    // before it finalizes the slot, so the slot is still usable below).
    if (FFinalized) return;
    const auto owned = std::count_if(FObjectPool.begin(), FObjectPool.end(),
                                     [&](const auto& cell) { return cell->FOwner == self; });
    if (owned == 0) return;
    released.reserve(static_cast<std::size_t>(owned));
    // Later thread-end code on this thread must not find the cell that is freed now.
    FThreadLocalStorage->setValue(nullptr);
    for (auto& cell : FObjectPool) {
        if (cell->FOwner == self) released.push_back(std::move(cell));
    }
    std::erase(FObjectPool, nullptr);
}

}  // namespace Quendo::System::Windows::ThreadLocalStorage::BaseObjectTLS::detail
