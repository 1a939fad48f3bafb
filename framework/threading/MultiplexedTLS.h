#pragma once
// Pointer slots that share one thread key among any number of variables.
//
// Each thread keeps one copy-on-write map from variable key to value, created on
// its first use of any multiplexed variable and freed when the thread ends (the
// main thread's map stays until the process ends). A registry lists the maps of
// all living threads, so finalize can remove the variable from every one of them.
// Variable keys are drawn at construction, 1, 2, 3, ... in the order of
// construction, and never reused.
//
// Like TThreadLocalStorage, a slot holds raw pointers it does not own. A thread
// that never set a value reads null. After finalize, setValue and getValue raise
// EThreadLocalStorageException "Instance is already finalized"; the destructor
// finalizes. Keys come from the process's handle pool: when all 64-bit keys are
// used up the constructor raises EThreadLocalStorageException "No more handles
// available" with the pool's error as cause. The thread-key errors of TLS.h pass
// through from a thread's first use.
//
// Thread safety: every operation may run on any thread. setValue and getValue
// touch only the calling thread's map; finalize may run on another thread while
// they run, which is why they look at FFinalized again after writing and remove
// what they wrote when a finalize overtook them. The process-wide state is built on
// first use and never destroyed, so slots held by static objects may be used and
// destroyed, and threads may end, while the process exits.

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/threading/ArrayList.h"
#include "framework/threading/Hashmap.h"
#include "framework/threading/TLS.h"

namespace Quendo::System::Windows::ThreadLocalStorage::MultiplexedTLS {

class TMultiplexedThreadLocalStorage final : public TLS::IThreadLocal<void*> {
public:
    TMultiplexedThreadLocalStorage();
    ~TMultiplexedThreadLocalStorage() override;
    TMultiplexedThreadLocalStorage(const TMultiplexedThreadLocalStorage&) = delete;
    TMultiplexedThreadLocalStorage& operator=(const TMultiplexedThreadLocalStorage&) = delete;

    void setValue(void* value) override;
    // Null for a thread that never set a value.
    void* getValue() override;
    // Removes the variable from every thread's map; a second call does nothing.
    void finalize() override;

    // The variable's key in the per-thread maps.
    std::uint64_t getInstanceID() const noexcept { return FInstanceID; }

private:
    void checkNotFinalized() const;

    std::atomic<bool> FFinalized{false};
    const std::uint64_t FInstanceID;
};

namespace detail {

using TThreadMap = Threading::COW::Hashmap::ICOWHashmap<std::uint64_t, void*>;
using TMapRegistry = Threading::COW::ArrayList::ICOWArrayList<std::weak_ptr<TThreadMap>>;

// The calling thread's map, created on first use; valid until the thread ends.
TThreadMap& getThreadMap();
// The maps of the threads; maps of ended threads expire and leave the registry
// when the next map is added.
const TMapRegistry& getMapRegistry();

}  // namespace detail

}  // namespace Quendo::System::Windows::ThreadLocalStorage::MultiplexedTLS
