/*
 * Tells the user to start the program on the file server itself and leaves ending the wizard as
 * the way out. The constructor puts a text with two placeholders into the label, and init()
 * replaces them with the server name and the physical path from the settings in the Quendo folder.
 * That folder must therefore be in the user info before init() runs.
 */
#include "app/pages/FrameStartViaNetwork.h"

#include "app/ExceptionHandlerBase.h"
#include "app/HelpLinks.h"
#include "app/Pictures.h"
#include "app/pages/TextFlow.h"
#include "framework/environment/SettingsLight.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::StartViaNetwork {

namespace {

using Quendo::System::Application::ExceptionHandlerBase::guarded;

// The two names in angle brackets are placeholders; init() searches for exactly these spellings,
// so a change here needs the same change there.
const QString INSTRUCTIONS = QStringLiteral(
    "Bei einer Fileserver-Installation muss die »KuvoOnlineCheck.exe« direkt am Server "
    "gestartet werden.\r\n"
    "\r\n"
    "1. Melden Sie sich am Server »<SERVER>« als Windows Administrator an\r\n"
    "2. Starten Sie »KuvoOnlineCheck.exe« aus dem physikalischen Speicherort der "
    "Quendo-Software\r\n"
    "    <PFAD>");

}  // namespace

TFrameStartViaNetwork::TFrameStartViaNetwork(std::shared_ptr<IModel> model,
                                             std::shared_ptr<IInfoContainer> infoContainer,
                                             TLoggerRef logger)
    : TDesignedFrame(std::move(model), std::move(infoContainer), std::move(logger)) {
    // The picture is rendered for the size the label has in the form.
    FUi.Image1->setPixmap(Pictures::render(Pictures::NETWORK, FUi.Image1->size()));
    FUi.ALabel2->setText(INSTRUCTIONS);
    connect(FUi.faqLink, &Quendo::Controls::TAIconLinkLabel::clicked, this,
            guarded(this, [this] { faqLinkClick(); }));
}

void TFrameStartViaNetwork::init() {
    FModel->resetDefault();
    // With back and next both hidden, "Beenden" is the action left to the user.
    FModel->setButtonZurueckVisible(false);
    FModel->setButtonWeiterVisible(false);
    FModel->setButtonAbbrechenVisible(true);
    FModel->setButtonAbbrechenAction(Common::eButtonAction::Beenden);

    // Both stay empty when no settings could be read; the placeholders are then replaced by
    // nothing, so they do not show up in the instructions.
    std::string server;
    std::string path;
    if (const auto settings = Quendo::Common::Utils::SettingsLight::readSettingsLight(
            FInfoContainer->getUserInfo()->getQuendoDir(), FLogger)) {
        server = settings->getServerName();
        path = settings->getPhysicalPath();
    }
    QString text = FUi.ALabel2->text();
    text.replace(QStringLiteral("<SERVER>"), QString::fromStdString(server));
    text.replace(QStringLiteral("<PFAD>"), QString::fromStdString(path));
    FUi.ALabel2->setText(text);
    TextFlow::placeInGap(*FUi.ALabel4, *FUi.faqLink);
}

void TFrameStartViaNetwork::faqLinkClick() {
    HelpLinks::openKundenURL(HelpLinks::eKundenURL::FAQKuvoOnline);
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::StartViaNetwork
