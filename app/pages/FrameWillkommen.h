/*
 * Each init call resets the model handed to the page and then records the folder page as the next
 * one; the constructor only passes its arguments on to the base.
 */
#pragma once
// The welcome page: introduces the wizard; "Weiter" leads to the folder page.

#include "app/FrameBase.h"
#include "ui_FrameWillkommen.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Willkommen {

using Base::IInfoContainer;
using Base::IModel;
using Base::TLoggerRef;

class TFrameWillkommen final : public Base::TDesignedFrame<Ui::FrameWillkommen> {
    Q_OBJECT
public:
    TFrameWillkommen(std::shared_ptr<IModel> model, std::shared_ptr<IInfoContainer> infoContainer,
                     TLoggerRef logger)
        : TDesignedFrame(std::move(model), std::move(infoContainer), std::move(logger)) {}

    void init() override {
        FModel->resetDefault();
        // Set after the reset, so that the reset cannot overwrite the choice of next page.
        FModel->setNaechstesFrame(Common::eNextFrame::OrdnerAuswahl);
    }
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Willkommen
