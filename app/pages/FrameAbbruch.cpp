/*
 * Final page after a cancelled calculation: it leaves a single button, which ends the program, and
 * a link that opens the customer FAQ. The link's handler is wrapped in guarded, like the handlers
 * of the other pages.
 */
#include "app/pages/FrameAbbruch.h"

#include "app/ExceptionHandlerBase.h"
#include "app/HelpLinks.h"
#include "app/pages/TextFlow.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Abbruch {

using Quendo::System::Application::ExceptionHandlerBase::guarded;

TFrameAbbruch::TFrameAbbruch(std::shared_ptr<IModel> model,
                             std::shared_ptr<IInfoContainer> infoContainer, TLoggerRef logger)
    : TDesignedFrame(std::move(model), std::move(infoContainer), std::move(logger)) {
    connect(FUi.AIconLinkLabel1, &Quendo::Controls::TAIconLinkLabel::clicked, this,
            guarded(this, [this] { AIconLinkLabel1Click(); }));
}

void TFrameAbbruch::init() {
    // Comes before the individual settings, so that they are applied on top of the defaults.
    FModel->resetDefault();
    FModel->setButtonZurueckVisible(false);
    FModel->setButtonWeiterVisible(false);
    FModel->setButtonAbbrechenVisible(true);
    FModel->setButtonAbbrechenAction(Common::eButtonAction::Beenden);
    TextFlow::placeInGap(*FUi.ALabel4, *FUi.AIconLinkLabel1);
}

void TFrameAbbruch::AIconLinkLabel1Click() {
    HelpLinks::openKundenURL(HelpLinks::eKundenURL::FAQKuvoOnline);
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Abbruch
