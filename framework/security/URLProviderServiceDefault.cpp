#include "framework/security/URLProviderServiceDefault.h"

#include <exception>

#include "framework/diagnostics/ServiceLocator.h"
#include "framework/security/ResourceBundleLocator.h"
#include "framework/security/URLResourceBundle.h"

namespace Quendo::Communication::Common::URLProvider::ServiceDefault {

namespace {

using Common::EURLProviderException;
using Quendo::Common::ResourceBundle::Common::EResourceBundleException;
using ResourceBundle::URL_RESOURCE_BUNDLE_CLASS;

// The exception's message, then the messages of the exceptions it wraps, one a line.
std::string fullText(const std::exception& e) {
    std::string text = e.what();
    const auto* framework = dynamic_cast<const Quendo::System::Exception*>(&e);
    for (std::exception_ptr inner = framework ? framework->getInnerException() : nullptr; inner;) {
        try {
            std::rethrow_exception(inner);
        } catch (const Quendo::System::Exception& cause) {
            text += "\r\n" + cause.getMessage();
            inner = cause.getInnerException();
        } catch (const std::exception& cause) {
            text += "\r\n" + std::string(cause.what());
            inner = nullptr;
        } catch (...) {
            inner = nullptr;
        }
    }
    return text;
}

}  // namespace

std::string TURLProviderServiceDefault::resolveURL(const std::string& identifier) {
    if (!FInitialized.load(std::memory_order_acquire)) {
        const Quendo::System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard hold(
            FInitCS);
        if (!FInitialized.load(std::memory_order_relaxed)) {
            try {
                FResBundle = Quendo::Common::ResourceBundle::Locator::locateResourceBundle(
                    URL_RESOURCE_BUNDLE_CLASS);
            } catch (const EResourceBundleException&) {
                throw EURLProviderException(
                    std::string("failed to resolve resource bundle: ") + URL_RESOURCE_BUNDLE_CLASS,
                    std::current_exception());
            }
            FInitialized.store(true, std::memory_order_release);
        }
    }
    try {
        return FResBundle->getString(identifier);
    } catch (const EResourceBundleException& e) {
        throw EURLProviderException("failed to get URL for " + identifier + "\r\n" + fullText(e),
                                    std::current_exception());
    }
}

namespace {

// Start-up section of the unit.
struct TStartUp {
    TStartUp() {
        const auto locator = Quendo::System::Utils::ServiceLocator::getServiceLocator();
        if (!locator) return;  // no locator: TURLProvider reports that no service resolves
        try {
            locator->registerService<Common::IURLProviderService>(
                std::make_shared<TURLProviderServiceDefault>());
        } catch (const Quendo::System::Utils::ServiceLocator::EServiceLocatorException&) {
            // A service pinned by a unit that started earlier stays.
        }
    }
};
const TStartUp startUp;

}  // namespace
}  // namespace Quendo::Communication::Common::URLProvider::ServiceDefault

// Named in the library's link options so that every program linking the library
// contains this unit and runs its start-up section.
extern "C" const char kuvo_urlprovider_service_default_unit = 0;
