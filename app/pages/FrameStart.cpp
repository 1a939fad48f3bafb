/*
 * Offers help or the calculation and decides which page comes next. That decision is made in
 * init(), when the page is shown, and not on the click: the welcome page is set first and replaced
 * by the network page if the drive table and the program's path tell of a network start. The click
 * on the start button merely asks the wizard to leave the page. What is read of the machine comes
 * through environment(), which setEnvironment() can exchange.
 */
#include "app/pages/FrameStart.h"

#include "app/ExceptionHandlerBase.h"
#include "app/HelpLinks.h"
#include "app/NetworkStart.h"
#include "app/Pictures.h"
#include "framework/environment/HardwareInfo.h"
#include "framework/environment/ObrixLight.h"
#include "platform/Process.h"
#include "platform/SystemFolders.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Start {

namespace {

using Quendo::System::Application::ExceptionHandlerBase::guarded;

// The area the buttons are centred in, and the gap between them.
constexpr int AREA_WIDTH = 846;
// The centring uses these fixed measures, not the current size of the page.
constexpr int AREA_HEIGHT = 439;
constexpr int BUTTON_GAP = 15;

// Bundles the real sources as functions, so they are asked each time init() runs and not once when
// the bundle is made.
TStartEnvironment systemEnvironment() {
    return {[] { return Quendo::Platform::commonApplicationDataFolder(); },
            [] { return Quendo::Platform::executablePath(); },
            [](const TLoggerRef& logger) {
                return Quendo::Common::Utils::SysInfo::HardwareInfo::THardwareInfo(logger)
                    .getAllResources();
            }};
}

TStartEnvironment& environment() {
    static TStartEnvironment instance = systemEnvironment();
    return instance;
}

// The pictures are rendered for the size the button has now, so it needs its final size before the
// call. The normal picture is also the one for leaving, which brings it back after hovering.
void setPictures(Quendo::Controls::TAcxPanelButton& button, const QString& normal,
                 const QString& hover) {
    const QPixmap normalPicture = Pictures::render(normal, button.size());
    button.setGlyph(normalPicture);
    button.setMouseLeaveGlyph(normalPicture);
    button.setMouseEnterGlyph(Pictures::render(hover, button.size()));
}

}  // namespace

void TFrameStart::setEnvironment(TStartEnvironment value) {
    // Only the drives function decides whether a replacement is taken. One that sets it must set
    // the other two as well, because init() calls all three unchecked.
    environment() = value.drives ? std::move(value) : systemEnvironment();
}

TFrameStart::TFrameStart(std::shared_ptr<IModel> model,
                         std::shared_ptr<IInfoContainer> infoContainer, TLoggerRef logger)
    : TDesignedFrame(std::move(model), std::move(infoContainer), std::move(logger)) {
    setPictures(*FUi.btnHelpAndSupport, Pictures::START_HELP, Pictures::START_HELP_HOVER);
    setPictures(*FUi.btnBerechnungStarten, Pictures::START_CALCULATION,
                Pictures::START_CALCULATION_HOVER);
    connect(FUi.btnHelpAndSupport, &QAbstractButton::clicked, this,
            guarded(this, [this] { btnHelpAndSupportClick(); }));
    connect(FUi.btnBerechnungStarten, &QAbstractButton::clicked, this,
            guarded(this, [this] { btnBerechnungStartenClick(); }));
}

void TFrameStart::centerButtons() {
    const int w1 = FUi.btnHelpAndSupport->width();
    const int w2 = FUi.btnBerechnungStarten->width();
    // With two buttons 300 wide the row takes 300 + 15 + 300 = 615, which leaves (846 - 615) / 2 =
    // 115 to the left; the second button then starts at 115 + 300 + 15 = 430.
    const int left = (AREA_WIDTH - (w1 + BUTTON_GAP + w2)) / 2;
    // The help button's height gives the top edge for both buttons.
    const int top = (AREA_HEIGHT - FUi.btnHelpAndSupport->height()) / 2;
    FUi.btnHelpAndSupport->move(left, top);
    FUi.btnBerechnungStarten->move(left + w1 + BUTTON_GAP, top);
}

void TFrameStart::init() {
    centerButtons();
    FModel->resetDefault();
    // The default follow-up page; the network check at the end may replace it, so it has to run
    // after this line.
    FModel->setNaechstesFrame(Common::eNextFrame::Willkommen);
    FModel->setButtonsVisible(false);

    const TStartEnvironment& machine = environment();
    const auto installed = Quendo::Common::Utils::ObrixLight::readDefaultQuendoFolder(
        FLogger, machine.commonAppDataFolder());
    // When the machine names no folder, the one already in the user info stays.
    if (installed.isPresent()) FInfoContainer->getUserInfo()->setQuendoDir(installed.get());

    // The drives function has to return a table, since its result is dereferenced directly.
    if (NetworkStart::isNetworkStart(machine.executablePath(), *machine.drives(FLogger))) {
        FModel->setNaechstesFrame(Common::eNextFrame::StartViaNetwork);
    }
}

void TFrameStart::btnHelpAndSupportClick() {
    HelpLinks::openKundenURL(HelpLinks::eKundenURL::FAQKuvoOnline);
}

void TFrameStart::btnBerechnungStartenClick() {
    // Sets the wish to leave in the model; the following updateFrame() is what passes the changed
    // state on.
    FModel->setSeiteVerlassen(true);
    updateFrame();
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Start
