/*
 * Passes address requests to whichever service the locator holds at that moment. Each operation
 * ends in the text overload of getURL, which resolves the service anew on every call and caches
 * nothing, so a service must be registered before the first request.
 */
#include "framework/security/URLProviderService.h"

#include <exception>
#include <memory>

#include "framework/diagnostics/ServiceLocator.h"

namespace Quendo::Communication::Common::URLProvider::Service {

using Common::EURLProviderException;
using Common::IURLProviderService;

std::string TURLProvider::getURL(eKundenURL identifier) {
    return getURL(Common::getTableKey(identifier));
}

std::string TURLProvider::getURL(const std::string& identifier) {
    const auto locator = Quendo::System::Utils::ServiceLocator::getServiceLocator();
    std::shared_ptr<IURLProviderService> service;
    // The type of the pointer selects the interface to resolve; the local shared_ptr keeps the
    // service alive during the call below.
    if (!locator || !locator->tryResolve(service)) {
        throw EURLProviderException("URL provider service failed to resolve");
    }
    return service->getURL(identifier);
}

TURI TURLProvider::getURI(eKundenURL identifier) {
    // Stands outside the try block so that lookup errors pass through unwrapped; only a parse
    // failure gets the member's name added. The lookup has also validated the member, so
    // getMemberName cannot raise in the handler.
    const std::string url = getURL(identifier);
    try {
        return TURI(url);
    } catch (const Quendo::System::Net::URLClient::EURIException& e) {
        throw EURLProviderException("failed to get URI for " +
                                        std::string(Common::getMemberName(identifier)) + "\r\n" +
                                        e.getMessage(),
                                    std::current_exception());
    }
}

std::string TURLProvider::getURLStage() {
    return getURL(std::string(Common::URL_STAGE_KEY));
}

}  // namespace Quendo::Communication::Common::URLProvider::Service
