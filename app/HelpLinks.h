#pragma once
// The wizard's help and customer-area links: the address comes from the URL table,
// and the desktop's default browser opens it. Nothing of the wizard changes.
//
// Errors of the URL table pass through to the caller (the application's exception
// display ends the program); a browser that cannot be started is not reported.
//
// GUI thread only.

#include <QUrl>
#include <functional>

#include "framework/security/URLProviderCommon.h"

namespace Quendo::KuvoOnlineCheck::GUI::HelpLinks {

using Quendo::Communication::Common::URLProvider::Common::eKundenURL;

// Opens an address; the desktop's browser by default.
using TUrlOpener = std::function<void(const QUrl& url)>;

// Looks the link's address up once and opens it.
void openKundenURL(eKundenURL id);
// Replaces the opener; an empty one restores the desktop's browser.
void setUrlOpener(TUrlOpener opener);

}  // namespace Quendo::KuvoOnlineCheck::GUI::HelpLinks
