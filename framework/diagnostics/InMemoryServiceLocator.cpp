/*
 * Keeps services under three kinds of identifier, type info, GUID and name, each with its own
 * service table and pinned set. A registration takes FWriteMutex, passes through store and, when
 * it also pins, through markPinned within the same hold. Lookups read the tables without the
 * mutex, so a service can be found from the moment store has written it. The three kinds are not
 * linked: a service registered by name is not found by its GUID.
 */
#include "framework/diagnostics/InMemoryServiceLocator.h"

namespace Quendo::System::Utils::ServiceLocator::InMemory {
namespace {

using TServiceRef = std::shared_ptr<IInterface>;
using TGuard = Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;
template <typename K>
using IServiceMap = Threading::COW::Hashmap::ICOWHashmap<K, TServiceRef>;

// A null pointer would otherwise be one more key. As store refuses it, FTypeInfoMap never holds a
// null key.
void checkIdentifier(PTypeInfo typeInfo) {
    if (typeInfo == nullptr) {
        throw EArgumentException("Service identifier must be assigned: System.TypeInfo()");
    }
}
void checkIdentifier(const std::string& name) {
    if (name.empty()) throw EArgumentException("Service name must not be empty");
}
// Every GUID, the null GUID included, is an identifier.
void checkIdentifier(const TGUID&) {}

// A single tryGet both tests for the service and fetches it, so the two answers come from the same
// snapshot.
template <typename K>
TServiceRef resolveIn(const IServiceMap<K>& services, const K& id) {
    TServiceRef service;
    if (!services.tryGet(id, service)) throw EServiceLocatorException("Service is not registered");
    return service;
}

}  // namespace

// Each call makes a separate, empty locator.
std::shared_ptr<IServiceLocator> TInMemoryServiceLocator::Create() {
    return std::make_shared<TInMemoryServiceLocator>();
}

// The checks all come before the write, so a refused call leaves the table as it was. An unpinned
// identifier may be stored again and the newer instance wins: after A and then B under "log",
// lookups find B; once "log" is pinned, storing C raises and B stays.
template <typename K>
void TInMemoryServiceLocator::store(TServiceMap<K>& services, const TPinnedSet<K>& pinned,
                                    const K& id, const TServiceRef& instance) {
    checkIdentifier(id);
    if (!instance) throw EArgumentException("Instance must be assigned");
    if (pinned.contains(id)) throw EServiceLocatorException("Service is already pinned");
    services.addOrSetValue(id, instance);
}

// Requiring a registration first means that every pinned identifier has a service. Pinning one
// twice raises nothing.
template <typename K>
void TInMemoryServiceLocator::markPinned(const TServiceMap<K>& services, TPinnedSet<K>& pinned,
                                         const K& id) {
    if (!services.contains(id)) {
        throw EServiceLocatorException("Failed to pin service. Service is not registered");
    }
    // The 0 carries no meaning; store only asks whether the key is present.
    pinned.addOrSetValue(id, 0);
}

void TInMemoryServiceLocator::registerService(PTypeInfo typeInfo, const TServiceRef& instance) {
    const TGuard hold(FWriteMutex);
    store(FTypeInfoMap, FPinnedTypeInfoServices, typeInfo, instance);
}
void TInMemoryServiceLocator::registerService(const TGUID& guid, const TServiceRef& instance) {
    const TGuard hold(FWriteMutex);
    store(FGUIDMap, FPinnedGUIDServices, guid, instance);
}
void TInMemoryServiceLocator::registerService(const std::string& name,
                                              const TServiceRef& instance) {
    const TGuard hold(FWriteMutex);
    store(FStringMap, FPinnedStringServices, name, instance);
}

// One hold covers both steps, so no other registration can replace the instance between them, as
// could happen with registerService followed by pin. A second call for the same identifier raises
// in store.
void TInMemoryServiceLocator::registerAndPin(PTypeInfo typeInfo, const TServiceRef& instance) {
    const TGuard hold(FWriteMutex);
    store(FTypeInfoMap, FPinnedTypeInfoServices, typeInfo, instance);
    markPinned(FTypeInfoMap, FPinnedTypeInfoServices, typeInfo);
}
void TInMemoryServiceLocator::registerAndPin(const TGUID& guid, const TServiceRef& instance) {
    const TGuard hold(FWriteMutex);
    store(FGUIDMap, FPinnedGUIDServices, guid, instance);
    markPinned(FGUIDMap, FPinnedGUIDServices, guid);
}
void TInMemoryServiceLocator::registerAndPin(const std::string& name, const TServiceRef& instance) {
    const TGuard hold(FWriteMutex);
    store(FStringMap, FPinnedStringServices, name, instance);
    markPinned(FStringMap, FPinnedStringServices, name);
}

void TInMemoryServiceLocator::pin(PTypeInfo typeInfo) {
    const TGuard hold(FWriteMutex);
    markPinned(FTypeInfoMap, FPinnedTypeInfoServices, typeInfo);
}
void TInMemoryServiceLocator::pin(const TGUID& guid) {
    const TGuard hold(FWriteMutex);
    markPinned(FGUIDMap, FPinnedGUIDServices, guid);
}
void TInMemoryServiceLocator::pin(const std::string& name) {
    const TGuard hold(FWriteMutex);
    markPinned(FStringMap, FPinnedStringServices, name);
}

// The identifier is not checked here, so an empty name or a null type info is looked up like any
// other.
TServiceRef TInMemoryServiceLocator::resolve(PTypeInfo typeInfo) const {
    return resolveIn<PTypeInfo>(FTypeInfoMap, typeInfo);
}
TServiceRef TInMemoryServiceLocator::resolve(const TGUID& guid) const {
    return resolveIn<TGUID>(FGUIDMap, guid);
}
TServiceRef TInMemoryServiceLocator::resolve(const std::string& name) const {
    return resolveIn<std::string>(FStringMap, name);
}

// A miss is answered with false, where resolve raises.
bool TInMemoryServiceLocator::tryResolve(PTypeInfo typeInfo, TServiceRef& service) const {
    return FTypeInfoMap.tryGet(typeInfo, service);
}
bool TInMemoryServiceLocator::tryResolve(const TGUID& guid, TServiceRef& service) const {
    return FGUIDMap.tryGet(guid, service);
}
bool TInMemoryServiceLocator::tryResolve(const std::string& name, TServiceRef& service) const {
    return FStringMap.tryGet(name, service);
}

}  // namespace Quendo::System::Utils::ServiceLocator::InMemory
