#pragma once
// The page shown instead of the calculation when the program was started from a
// network location: it names the file server and the folder to start it from
// (from the Quendo folder's settings) and ends the wizard with "Beenden".

#include "app/FrameBase.h"
#include "ui_FrameStartViaNetwork.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::StartViaNetwork {

using Base::IInfoContainer;
using Base::IModel;
using Base::TLoggerRef;

class TFrameStartViaNetwork final : public Base::TDesignedFrame<Ui::FrameStartViaNetwork> {
    Q_OBJECT
public:
    TFrameStartViaNetwork(std::shared_ptr<IModel> model,
                          std::shared_ptr<IInfoContainer> infoContainer, TLoggerRef logger);

    void init() override;

private:
    void faqLinkClick();
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::StartViaNetwork
