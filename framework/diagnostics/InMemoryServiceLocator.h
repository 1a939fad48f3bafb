#pragma once
// The service locator that keeps its services in memory for the life of the process
// (the contract is in ServiceLocator.h).
//
// Each kind of identifier has a copy-on-write table of services and a copy-on-write
// set of pinned identifiers, so lookups read one immutable snapshot and never take a
// lock or wait for a registration. FWriteMutex serialises the writers (registerService,
// registerAndPin, pin): the pinned check and the store happen under it, so a service
// that is pinned can never be replaced by a registration that was already under way.
// Services are released when the locator is destroyed.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/diagnostics/ServiceLocator.h"
#include "framework/threading/CSAdapter.h"
#include "framework/threading/Hashmap.h"
#include "framework/threading/ThreadAnnotations.h"

namespace Quendo::System::Utils::ServiceLocator::InMemory {

class TInMemoryServiceLocator final : public IServiceLocator {
public:
    TInMemoryServiceLocator() = default;
    TInMemoryServiceLocator(const TInMemoryServiceLocator&) = delete;
    TInMemoryServiceLocator& operator=(const TInMemoryServiceLocator&) = delete;

    static std::shared_ptr<IServiceLocator> Create();

    using IServiceLocator::pin;
    using IServiceLocator::registerAndPin;
    using IServiceLocator::registerService;
    using IServiceLocator::tryResolve;

    void registerService(PTypeInfo typeInfo, const std::shared_ptr<IInterface>& instance) override;
    void registerService(const TGUID& guid, const std::shared_ptr<IInterface>& instance) override;
    void registerService(const std::string& name,
                         const std::shared_ptr<IInterface>& instance) override;

    void registerAndPin(PTypeInfo typeInfo, const std::shared_ptr<IInterface>& instance) override;
    void registerAndPin(const TGUID& guid, const std::shared_ptr<IInterface>& instance) override;
    void registerAndPin(const std::string& name,
                        const std::shared_ptr<IInterface>& instance) override;

    void pin(PTypeInfo typeInfo) override;
    void pin(const TGUID& guid) override;
    void pin(const std::string& name) override;

    std::shared_ptr<IInterface> resolve(PTypeInfo typeInfo) const override;
    std::shared_ptr<IInterface> resolve(const TGUID& guid) const override;
    std::shared_ptr<IInterface> resolve(const std::string& name) const override;

    bool tryResolve(PTypeInfo typeInfo, std::shared_ptr<IInterface>& service) const override;
    bool tryResolve(const TGUID& guid, std::shared_ptr<IInterface>& service) const override;
    bool tryResolve(const std::string& name, std::shared_ptr<IInterface>& service) const override;

private:
    template <typename K>
    using TServiceMap = Threading::COW::Hashmap::TCOWHashmap<K, std::shared_ptr<IInterface>>;
    template <typename K>
    using TPinnedSet = Threading::COW::Hashmap::TCOWHashmap<K, std::uint8_t>;
    using TMutex = Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;

    template <typename K>
    void store(TServiceMap<K>& services, const TPinnedSet<K>& pinned, const K& id,
               const std::shared_ptr<IInterface>& instance) QUENDO_REQUIRES(FWriteMutex);
    template <typename K>
    void markPinned(const TServiceMap<K>& services, TPinnedSet<K>& pinned, const K& id)
        QUENDO_REQUIRES(FWriteMutex);

    TServiceMap<std::string> FStringMap;
    TServiceMap<TGUID> FGUIDMap;
    TServiceMap<PTypeInfo> FTypeInfoMap;
    TPinnedSet<std::string> FPinnedStringServices;
    TPinnedSet<TGUID> FPinnedGUIDServices;
    TPinnedSet<PTypeInfo> FPinnedTypeInfoServices;
    TMutex FWriteMutex;
};

}  // namespace Quendo::System::Utils::ServiceLocator::InMemory
