/*
 * Turns a group member or a plain key into a web address by asking whatever service the process's
 * locator holds. Each lookup ends in the getURL that takes text: the overload for members builds
 * the table key first, getURI parses the answer, and getLinkURL filters it through isWebAddress.
 * The locator is asked anew on each call and nothing is kept here, so a service has to be
 * registered before the first lookup.
 */
#include "framework/security/URLProviderService.h"

#include <exception>
#include <memory>

#include "framework/diagnostics/ServiceLocator.h"
#include "framework/lang/AsciiText.h"
#include "framework/lang/DisplayText.h"
#include "framework/logging/NullLogger.h"

namespace Quendo::Communication::Common::URLProvider::Service {

using Common::EURLProviderException;
using Common::IURLProviderService;

std::string TURLProvider::getURL(eKundenURL identifier) {
    return getURL(Common::getTableKey(identifier));
}

std::string TURLProvider::getURL(const std::string& identifier) {
    const auto locator = Quendo::System::Utils::ServiceLocator::getServiceLocator();
    std::shared_ptr<IURLProviderService> service;
    if (!locator || !locator->tryResolve(service)) {
        throw EURLProviderException("URL provider service failed to resolve");
    }
    return service->getURL(identifier);
}

TURI TURLProvider::getURI(eKundenURL identifier) {
    // Looked up outside the try block, so errors of the lookup keep their own text and only a
    // parser error is wrapped with the member's name.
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

std::optional<std::string> TURLProvider::getLinkURL(
    eKundenURL identifier, const std::shared_ptr<Quendo::System::Logging::Logging::ILogger<
                               Quendo::System::Logging::Common::TLogItem>>& logger) {
    std::string url = getURL(identifier);
    if (isWebAddress(url)) return url;
    Quendo::System::Logging::NullLogger::orNullLogger(logger)->warn(
        "refused to open link " + Common::getTableKey(identifier) +
        ", it is no http or https address: " + Quendo::System::DisplayText::escapeName(url));
    return std::nullopt;
}

bool isWebAddress(std::string_view url) noexcept {
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto byte = static_cast<unsigned char>(url[i]);
        // In UTF-8 the controls U+0080 to U+009F are the byte C2 followed by 80 to 9F. The pair is
        // tested because a byte such as 85 also occurs inside ordinary letters, for example C3 85.
        const bool c1 = byte == 0xC2 && i + 1 < url.size() &&
                        static_cast<unsigned char>(url[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(url[i + 1]) <= 0x9F;
        if (byte <= 0x20 || byte == 0x7F || c1) return false;
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string scheme = Quendo::System::AsciiText::lowerAsciiText(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(colon + 1);
    // The character after the slashes has to begin a host: //a passes, while // alone, ///x and
    // //?x are refused.
    return rest.starts_with("//") && rest.size() > 2 &&
           std::string_view("/?#").find(rest[2]) == std::string_view::npos;
}

}  // namespace Quendo::Communication::Common::URLProvider::Service
