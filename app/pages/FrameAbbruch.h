#pragma once
// The page after "Abbrechen": the calculation was cancelled; "Beenden" ends the
// wizard.

#include "app/FrameBase.h"
#include "ui_FrameAbbruch.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Abbruch {

using Base::IInfoContainer;
using Base::IModel;
using Base::TLoggerRef;

class TFrameAbbruch final : public Base::TDesignedFrame<Ui::FrameAbbruch> {
    Q_OBJECT
public:
    TFrameAbbruch(std::shared_ptr<IModel> model, std::shared_ptr<IInfoContainer> infoContainer,
                  TLoggerRef logger);

    void init() override;

private:
    void AIconLinkLabel1Click();
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Abbruch
