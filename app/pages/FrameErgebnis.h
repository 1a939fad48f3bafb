#pragma once
// The result page: original and compressed sizes of the Quendo folder and of the
// other sources, and the package we recommend. The last page: "Kundenbereich
// öffnen" opens the customer area, "Beenden" and the close box end the wizard.
// Below the other sources' sizes it names the folders they came from. The link
// "Details" beside the package opens the details dialog (details/DetailsDialog.h).

#include "app/FrameBase.h"
#include "ui_FrameErgebnis.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Ergebnis {

using Base::IInfoContainer;
using Base::IModel;
using Base::TLoggerRef;

class TFrameErgebnis final : public Base::TDesignedFrame<Ui::FrameErgebnis> {
    Q_OBJECT
public:
    TFrameErgebnis(std::shared_ptr<IModel> model, std::shared_ptr<IInfoContainer> infoContainer,
                   TLoggerRef logger);

    void init() override;

private:
    // Names the further sources measured, below their sizes.
    void showOtherSources(bool others);
    void faqLinkClick();
    void detailsLinkClick();
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Ergebnis
