/*
 * Resolves a link id to its address and gives it to the replaceable opener or, when none is set,
 * to the desktop.
 */
#include "app/HelpLinks.h"

#include <QDesktopServices>

#include "framework/security/URLProviderService.h"

namespace Quendo::KuvoOnlineCheck::GUI::HelpLinks {

namespace {
TUrlOpener& opener() {
    static TUrlOpener instance;
    return instance;
}
}  // namespace

void openKundenURL(eKundenURL id) {
    // The lookup comes before the choice of opener, so its errors surface with a replaced opener
    // too.
    const std::string url =
        Quendo::Communication::Common::URLProvider::Service::TURLProvider::getURL(id);
    const QUrl address(QString::fromStdString(url));
    if (opener()) return opener()(address);
    QDesktopServices::openUrl(address);
}

void setUrlOpener(TUrlOpener value) {
    opener() = std::move(value);
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::HelpLinks
