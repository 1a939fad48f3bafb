#pragma once
// The URL provider service of the program: answers addresses from the URL table
// (TURLResourceBundle, found through the bundle locator by its qualified name on
// the first lookup and kept).
//
// At start-up this unit registers one instance in the process's service locator as
// the IURLProviderService (plain registration, not pinned). Every program that
// links kuvo_urlprovider gets that registration: the library's link options keep
// this unit in the program.
//
// Errors of getURL (EURLProviderException, cause attached):
//   "failed to resolve resource bundle: " + the bundle's qualified class name
//                  the bundle cannot be located or made
//   "failed to get URL for " + identifier + "\r\n" + the cause's full text
//                  (its message, then line by line the messages it wraps)
//                  any resource bundle error: a missing key, a failed table load
// Other exceptions pass through unchanged. After a failed table load the next
// lookup tries every source again.
//
// Thread safety: every operation may be called from any thread. The bundle is
// resolved once under FInitCS with a second look at FInitialized; afterwards
// lookups take no lock of the service.

#include <atomic>
#include <memory>
#include <string>

#include "framework/security/ResourceBundleCommon.h"
#include "framework/security/URLProviderServiceBase.h"
#include "framework/threading/CSAdapter.h"

namespace Quendo::Communication::Common::URLProvider::ServiceDefault {

class TURLProviderServiceDefault final : public ServiceBase::TURLProviderServiceBase {
protected:
    std::string resolveURL(const std::string& identifier) override;

private:
    std::atomic<bool> FInitialized{false};
    Quendo::System::Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter FInitCS;
    // Written once under FInitCS before FInitialized is set; read-only afterwards.
    std::shared_ptr<Quendo::Common::ResourceBundle::Common::IResourceBundle> FResBundle;
};

}  // namespace Quendo::Communication::Common::URLProvider::ServiceDefault
