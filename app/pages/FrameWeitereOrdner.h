#pragma once
// The question whether further folders are to be backed up. "Nein" leads straight
// to the calculation ("Berechnung starten"), "Ja" to the folder tree ("Weiter").
// The choice stays while the user moves on and back.

#include "app/FrameBase.h"
#include "ui_FrameWeitereOrdner.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdner {

using Base::IInfoContainer;
using Base::IModel;
using Base::TLoggerRef;

class TFrameWeitereOrdner final : public Base::TDesignedFrame<Ui::FrameWeitereOrdner> {
    Q_OBJECT
public:
    TFrameWeitereOrdner(std::shared_ptr<IModel> model,
                        std::shared_ptr<IInfoContainer> infoContainer, TLoggerRef logger);

    void init() override;
    // The answer chosen now.
    QWidget* getFirstFocus() const override {
        return FUi.rbtJa->isChecked() ? FUi.rbtJa : FUi.rbtNein;
    }

private:
    void selectionChanged();
    void applySelection();
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdner
