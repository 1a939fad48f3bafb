#pragma once
// The service locator: how the framework's services find each other at run time.
//
// A service is an object implementing some IInterface-derived interface, held by
// std::shared_ptr. It is registered under one of three kinds of identifier, each
// with its own table: the type identity of an interface (typeInfoOf<I>(), the usual
// way), an interface identity (a TGUID), or a name (case-sensitive). Registering
// again under the same identifier replaces the earlier service, unless the
// identifier is pinned: a pinned service stays for the rest of the run.
//
// Errors:
// - registerService: a null type identity raises EArgumentException "Service
//   identifier must be assigned: System.TypeInfo()", an empty name EArgumentException
//   "Service name must not be empty", an empty instance EArgumentException "Instance
//   must be assigned", a pinned identifier EServiceLocatorException "Service is
//   already pinned".
// - pin of an identifier without a service: EServiceLocatorException "Failed to pin
//   service. Service is not registered". Pinning again changes nothing.
// - resolve of an identifier without a service: EServiceLocatorException "Service
//   is not registered". tryResolve empties service first and answers false instead.
// registerAndPin is registerService followed by pin, with no other registration or
// pin of the locator in between.
//
// The typed forms use the type identity of I (see InterfaceIdentity.h); tryResolve<I>
// also answers false when the registered object does not implement I.
//
// getServiceLocator answers the process's locator, built on first use; it is empty
// only when the static loader lock could not be obtained. At start-up the units
// that offer a service register it there.
//
// Thread safety: every operation may be called from any thread at any time. Lookups
// (resolve, tryResolve) never wait for registrations: they read immutable snapshots
// of the tables.

#include <memory>
#include <string>

#include "framework/diagnostics/GUID.h"
#include "framework/diagnostics/InterfaceIdentity.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::System::Utils::ServiceLocator {

QUENDO_DECLARE_EXCEPTION(EServiceLocatorException, Quendo::System::Exception);
using Quendo::System::EArgumentException;

class IServiceLocator {
public:
    virtual ~IServiceLocator() = default;

    virtual void registerService(PTypeInfo typeInfo,
                                 const std::shared_ptr<IInterface>& instance) = 0;
    virtual void registerService(const TGUID& guid,
                                 const std::shared_ptr<IInterface>& instance) = 0;
    virtual void registerService(const std::string& name,
                                 const std::shared_ptr<IInterface>& instance) = 0;

    virtual void registerAndPin(PTypeInfo typeInfo,
                                const std::shared_ptr<IInterface>& instance) = 0;
    virtual void registerAndPin(const TGUID& guid, const std::shared_ptr<IInterface>& instance) = 0;
    virtual void registerAndPin(const std::string& name,
                                const std::shared_ptr<IInterface>& instance) = 0;

    virtual void pin(PTypeInfo typeInfo) = 0;
    virtual void pin(const TGUID& guid) = 0;
    virtual void pin(const std::string& name) = 0;

    virtual std::shared_ptr<IInterface> resolve(PTypeInfo typeInfo) const = 0;
    virtual std::shared_ptr<IInterface> resolve(const TGUID& guid) const = 0;
    virtual std::shared_ptr<IInterface> resolve(const std::string& name) const = 0;

    virtual bool tryResolve(PTypeInfo typeInfo, std::shared_ptr<IInterface>& service) const = 0;
    virtual bool tryResolve(const TGUID& guid, std::shared_ptr<IInterface>& service) const = 0;
    virtual bool tryResolve(const std::string& name,
                            std::shared_ptr<IInterface>& service) const = 0;

    // Typed forms by the type identity of I.
    template <typename I>
    void registerService(const std::shared_ptr<I>& instance) {
        registerService(typeInfoOf<I>(), std::shared_ptr<IInterface>(instance));
    }
    template <typename I>
    void registerAndPin(const std::shared_ptr<I>& instance) {
        registerAndPin(typeInfoOf<I>(), std::shared_ptr<IInterface>(instance));
    }
    template <typename I>
    void pin() {
        pin(typeInfoOf<I>());
    }
    template <typename I>
    bool tryResolve(std::shared_ptr<I>& service) const {
        service.reset();
        std::shared_ptr<IInterface> found;
        if (!tryResolve(typeInfoOf<I>(), found)) return false;
        service = std::dynamic_pointer_cast<I>(found);
        return service != nullptr;
    }
};

std::shared_ptr<IServiceLocator> getServiceLocator();

}  // namespace Quendo::System::Utils::ServiceLocator
