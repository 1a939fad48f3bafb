#pragma once
// The start page: help or the start of the calculation, two centred picture
// buttons. Each time it is shown it takes the Quendo folder from the machine's
// installation file and decides whether the program was started from a network
// location (then the network page follows instead of the welcome page).

#include <functional>
#include <memory>
#include <string>

#include "app/FrameBase.h"
#include "framework/environment/SysInfoInterfaces.h"
#include "ui_FrameStart.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Start {

using Base::IInfoContainer;
using Base::IModel;
using Base::TLoggerRef;

// What the page reads of the machine; tests replace it.
struct TStartEnvironment {
    // The folder holding "Quendo/OBRIX96.ini".
    std::function<std::string()> commonAppDataFolder;
    // The program's own file.
    std::function<std::string()> executablePath;
    // The drive table.
    std::function<std::shared_ptr<Quendo::Common::Utils::SysInfo::Interfaces::TResourceTable>(
        const TLoggerRef&)>
        drives;
};

class TFrameStart final : public Base::TDesignedFrame<Ui::FrameStart> {
    Q_OBJECT
public:
    TFrameStart(std::shared_ptr<IModel> model, std::shared_ptr<IInfoContainer> infoContainer,
                TLoggerRef logger);

    void init() override;
    // The start of the calculation, the way on.
    QWidget* getFirstFocus() const override { return FUi.btnBerechnungStarten; }

    // The machine's environment by default; setEnvironment({}) restores it.
    static void setEnvironment(TStartEnvironment environment);

private:
    void centerButtons();
    void btnHelpAndSupportClick();
    void btnBerechnungStartenClick();
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Start
