#include "app/HelpLinks.h"

#include <QDesktopServices>
#include <stdexcept>

namespace Quendo::KuvoOnlineCheck::GUI::HelpLinks {

namespace {
TUrlOpener& opener() {
    static TUrlOpener instance;
    return instance;
}
}  // namespace

void openKundenURL(eKundenURL) {
    throw std::runtime_error("TEMPORARY: URL provider missing");
}

void setUrlOpener(TUrlOpener value) { opener() = std::move(value); }

}  // namespace Quendo::KuvoOnlineCheck::GUI::HelpLinks
