#include "framework/threading/MultiplexedTLS.h"

#include <exception>
#include <vector>

#include "framework/diagnostics/HandlePool.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/ObjectTLS.h"

namespace Quendo::System::Windows::ThreadLocalStorage::MultiplexedTLS {

using detail::TMapRegistry;
using detail::TThreadMap;
using Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;
using Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;
using TLS::EThreadLocalStorageException;
using Utils::HandlePool::EHandlePoolException;

namespace {

using TConcreteThreadMap = Threading::COW::Hashmap::TCOWHashmap<std::uint64_t, void*>;

// The state shared by all multiplexed slots.
class TProcessState final {
public:
    TProcessState() : FThreadMaps([this] { return createThreadMap(); }) {}
    TProcessState(const TProcessState&) = delete;
    TProcessState& operator=(const TProcessState&) = delete;

    TThreadMap& getThreadMap() { return *FThreadMaps.getValue(); }
    const TMapRegistry& getMapRegistry() const { return FMapRegistry; }

    // 1, 2, 3, ... in the order of the requests; a key is never handed out twice.
    std::uint64_t drawInstanceID() {
        try {
            return FHandlePool.getHandle();
        } catch (const EHandlePoolException& e) {
            throw EThreadLocalStorageException(e.getMessage(), std::current_exception());
        }
    }

private:
    std::shared_ptr<TConcreteThreadMap> createThreadMap() {
        auto map = std::make_shared<TConcreteThreadMap>();
        // Reading and rewriting the registry must not interleave with another
        // thread doing the same, or one of the two maps would be lost.
        TSRWLockGuard hold(FRegistryWriteMutex);
        std::vector<std::weak_ptr<TThreadMap>> maps = FMapRegistry.toArray();
        std::erase_if(maps, [](const auto& entry) { return entry.expired(); });
        maps.push_back(map);
        FMapRegistry.clearAndAddAll(maps);
        return map;
    }

    ObjectTLS::TThreadLocalArbitraryObject<TConcreteThreadMap> FThreadMaps;
    Utils::HandlePool::TNaiveHandlePool FHandlePool{0};
    TSRWLockCSAdapter FRegistryWriteMutex;
    Threading::COW::ArrayList::TCOWArrayList<std::weak_ptr<TThreadMap>> FMapRegistry;
};

// Built on first use and never destroyed. Destroying it at exit would not be
// ordered after its users: a static object built before it may make a slot later
// and is then destroyed after it, and threads may end (and clear their slot
// values) while the statics are destroyed. What stays is reachable from here; the
// system reclaims it with the process.
TProcessState& processState() {
    static auto* const state = new TProcessState();
    return *state;
}

}  // namespace

TMultiplexedThreadLocalStorage::TMultiplexedThreadLocalStorage()
    : FInstanceID(processState().drawInstanceID()) {}

TMultiplexedThreadLocalStorage::~TMultiplexedThreadLocalStorage() {
    try {
        finalize();
    } catch (const EThreadLocalStorageException&) {
        // A destructor has nobody to report to.
    }
}

void TMultiplexedThreadLocalStorage::checkNotFinalized() const {
    if (FFinalized.load()) throw EThreadLocalStorageException("Instance is already finalized");
}

void TMultiplexedThreadLocalStorage::setValue(void* value) {
    checkNotFinalized();
    TThreadMap& map = processState().getThreadMap();
    map.addOrSetValue(FInstanceID, value);
    if (FFinalized.load()) map.remove(FInstanceID);
}

void* TMultiplexedThreadLocalStorage::getValue() {
    checkNotFinalized();
    TThreadMap& map = processState().getThreadMap();
    void* value = nullptr;
    if (!map.tryGet(FInstanceID, value)) {
        map.addOrSetValue(FInstanceID, nullptr);
        if (FFinalized.load()) map.remove(FInstanceID);
    }
    return value;
}

void TMultiplexedThreadLocalStorage::finalize() {
    if (FFinalized.exchange(true)) return;
    // A thread that writes after this sweep sees FFinalized and removes its entry.
    for (const auto& entry : processState().getMapRegistry().toArray()) {
        const std::shared_ptr<TThreadMap> map = entry.lock();
        if (map && map->contains(FInstanceID)) map->remove(FInstanceID);
    }
}

namespace detail {

TThreadMap& getThreadMap() {
    return processState().getThreadMap();
}

const TMapRegistry& getMapRegistry() {
    return processState().getMapRegistry();
}

}  // namespace detail

}  // namespace Quendo::System::Windows::ThreadLocalStorage::MultiplexedTLS
