/*
 * Turns a link id into an address and passes it to a replaceable opener, falling back to the
 * desktop when none is set.
 */
#include "app/HelpLinks.h"

#include <QDesktopServices>

#include "framework/logging/Manager.h"
#include "framework/security/URLProviderService.h"

namespace Quendo::KuvoOnlineCheck::GUI::HelpLinks {

namespace {
TUrlOpener& opener() {
    // Made on first use, so its initialisation does not depend on the order of other static
    // objects.
    static TUrlOpener instance;
    return instance;
}
}  // namespace

void openKundenURL(eKundenURL id) {
    const auto url = Quendo::Communication::Common::URLProvider::Service::TURLProvider::getLinkURL(
        id, Quendo::Common::Logging::Manager::TLogManager::getLogger("KuvoOnlineCheck"));
    // Without an address nothing is opened.
    if (!url) return;
    const QUrl address(QString::fromStdString(*url));
    if (opener()) return opener()(address);
    QDesktopServices::openUrl(address);
}

void setUrlOpener(TUrlOpener value) {
    opener() = std::move(value);
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::HelpLinks
