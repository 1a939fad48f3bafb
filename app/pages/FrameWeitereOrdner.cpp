/*
 * Asks a yes-or-no question and turns the answer into the next page and the action of the "Weiter"
 * button. init() and each click on a radio button run through applySelection(), which writes the
 * choice to the user info and derives the model's settings from it, so the two cannot drift apart.
 */
#include "app/pages/FrameWeitereOrdner.h"

#include "app/ExceptionHandlerBase.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdner {

using Common::eButtonAction;
using Common::eNextFrame;
using Quendo::System::Application::ExceptionHandlerBase::guarded;

TFrameWeitereOrdner::TFrameWeitereOrdner(std::shared_ptr<IModel> model,
                                         std::shared_ptr<IInfoContainer> infoContainer,
                                         TLoggerRef logger)
    : TDesignedFrame(std::move(model), std::move(infoContainer), std::move(logger)) {
    // clicked reports the user's clicks only; toggled would fire twice for one change, once for
    // each button. The casts give the list one common element type.
    for (QRadioButton* button :
         {static_cast<QRadioButton*>(FUi.rbtNein), static_cast<QRadioButton*>(FUi.rbtJa)}) {
        connect(button, &QRadioButton::clicked, this,
                guarded(this, [this] { selectionChanged(); }));
    }
}

void TFrameWeitereOrdner::init() {
    FModel->resetDefault();
    FModel->setNaechstesFrame(eNextFrame::Berechnung);
    FModel->setButtonWeiterAction(eButtonAction::Berechnen);
    FModel->setButtonWeiterVisible(true);
    FModel->setButtonWeiterZulaessig(true);
    // Comes last, because the button still ticked from an earlier visit may replace the page and
    // action set above.
    applySelection();
}

void TFrameWeitereOrdner::applySelection() {
    const auto userInfo = FInfoContainer->getUserInfo();
    // Anything but a ticked "Nein" counts as yes.
    userInfo->setSelectAdditionalDirs(!FUi.rbtNein->isChecked());
    FModel->setButtonWeiterAction(userInfo->getSelectAdditionalDirs() ? eButtonAction::Weiter
                                                                      : eButtonAction::Berechnen);
    FModel->setNaechstesFrame(userInfo->getSelectAdditionalDirs() ? eNextFrame::WeitereOrdnerAuswahl
                                                                  : eNextFrame::Berechnung);
}

void TFrameWeitereOrdner::selectionChanged() {
    applySelection();
    FModel->setButtonWeiterZulaessig(true);
    updateFrame();
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdner
