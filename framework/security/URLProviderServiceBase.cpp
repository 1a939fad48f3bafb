/*
 * Puts a map of caller-set suppliers in front of the subclass's resolveURL; setOverride and
 * removeOverride change the map that getURL reads.
 */
#include "framework/security/URLProviderServiceBase.h"

namespace Quendo::Communication::Common::URLProvider::ServiceBase {

using Quendo::System::Threading::COW::Hashmap::TCOWHashmap;

TURLProviderServiceBase::TURLProviderServiceBase()
    : FOverrides(TCOWHashmap<std::string, TURLSupplier>::Create()) {}

std::string TURLProviderServiceBase::getURL(const std::string& identifier) {
    // The supplier lands in a local, so the call no longer depends on the map entry.
    TURLSupplier supplier;
    if (FOverrides->tryGet(identifier, supplier)) return supplier();
    return resolveURL(identifier);
}

void TURLProviderServiceBase::setOverride(const std::string& identifier, TURLSupplier supplier) {
    // Refused here because calling an empty std::function in getURL would throw
    // std::bad_function_call.
    if (!supplier) throw Quendo::System::EArgumentNilException("argument ist nil");
    FOverrides->addOrSetValue(identifier, std::move(supplier));
}

void TURLProviderServiceBase::removeOverride(const std::string& identifier) {
    FOverrides->remove(identifier);
}

}  // namespace Quendo::Communication::Common::URLProvider::ServiceBase
