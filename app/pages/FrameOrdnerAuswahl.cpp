/*
 * Keeps the edit field, the user info and the permission to go on in step. Typing, init and the
 * folder button all go through the edit, whose textChanged signal checks the text and then stores
 * it. The verdict decides whether "Weiter" is allowed and fills two message labels. Going on loads
 * the rules for the stored folder into the user info, where the later pages find them. The folder
 * dialog is a replaceable function shared by all instances.
 */
#include "app/pages/FrameOrdnerAuswahl.h"

#include <QFileDialog>

#include "app/ExceptionHandlerBase.h"
#include "app/Pictures.h"
#include "app/SystemAccess.h"
#include "calculation/InstallDirValidation.h"
#include "calculation/filter/FilterDocument.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::OrdnerAuswahl {

namespace {

using Quendo::System::Application::ExceptionHandlerBase::guarded;
namespace Validation = Quendo::KuvoOnlineCheck::InstallDirValidation;

const QString DIALOG_TITLE = QStringLiteral("Verzeichnisauswahl");
// Where the dialog starts without a Quendo folder: the usual installation folder.
const std::string DEFAULT_START_FOLDER = "/srv/quendo/";

QString systemFolderDialog(QWidget* parent, const QString& title, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(parent, title, startFolder, QFileDialog::ShowDirsOnly);
}

// The static is created on first use, so a dialog can be set before a page exists, and it then
// serves all pages of the process.
TFrameOrdnerAuswahl::TFolderDialog& folderDialog() {
    static TFrameOrdnerAuswahl::TFolderDialog instance = systemFolderDialog;
    return instance;
}

}  // namespace

void TFrameOrdnerAuswahl::setFolderDialog(TFolderDialog dialog) {
    folderDialog() = dialog ? std::move(dialog) : TFolderDialog(systemFolderDialog);
}

TFrameOrdnerAuswahl::TFrameOrdnerAuswahl(std::shared_ptr<IModel> model,
                                         std::shared_ptr<IInfoContainer> infoContainer,
                                         TLoggerRef logger)
    : TDesignedFrame(std::move(model), std::move(infoContainer), std::move(logger)) {
    FUi.btnVerzeichnisSuchen->setIcon(
        QIcon(Pictures::render(Pictures::FOLDER_BUTTON, QSize(16, 16))));
    // The text must not run under the folder button that overlaps the edit's end.
    const int overlap = FUi.edtQuendoInstallDir->geometry().right() -
                        FUi.btnVerzeichnisSuchen->geometry().left() + 1;
    // Both edge pixels count, hence the + 1 above: an edit ending at pixel 399 and a button
    // starting at 380 overlap by 20 pixels.
    FUi.edtQuendoInstallDir->setTextMargins(0, 0, overlap, 0);
    FUi.btnVerzeichnisSuchen->raise();
    connect(FUi.edtQuendoInstallDir, &QLineEdit::textChanged, this,
            guarded(this, [this] { edtQuendoInstallDirChange(); }));
    connect(FUi.btnVerzeichnisSuchen, &QToolButton::clicked, this,
            guarded(this, [this] { btnVerzeichnisSuchenClick(); }));
}

void TFrameOrdnerAuswahl::init() {
    FModel->resetDefault();
    FModel->setNaechstesFrame(Common::eNextFrame::WeitereOrdner);
    FModel->setButtonsVisible(true);
    const QString stored = QString::fromStdString(FInfoContainer->getUserInfo()->getQuendoDir());
    // Without a folder there is nothing to calculate: "Weiter" waits for one, but
    // nothing was typed yet that a message could refer to.
    if (stored.isEmpty() && FUi.edtQuendoInstallDir->text().isEmpty()) {
        FModel->setButtonWeiterZulaessig(false);
    }
    // setText sends textChanged only when the text differs, and that signal runs the check. An
    // empty text that stays empty sends nothing, which is why the button is set by hand above.
    FUi.edtQuendoInstallDir->setText(stored);
}

void TFrameOrdnerAuswahl::edtQuendoInstallDirChange() {
    validateInstallDir();
    FInfoContainer->getUserInfo()->setQuendoDir(FUi.edtQuendoInstallDir->text().toStdString());
}

void TFrameOrdnerAuswahl::validateInstallDir() {
    const auto verdict =
        Validation::validateInstallDir(FUi.edtQuendoInstallDir->text().toStdString(), FLogger,
                                       SystemAccess::fileSystem(), SystemAccess::volumes());
    FModel->setButtonWeiterZulaessig(verdict.isValid());
    // Shows the message with the given index. With one message the second label is emptied and
    // hidden, so no text of an earlier check remains; messages past the second are not shown.
    const auto show = [&verdict](QLabel* label, std::size_t line) {
        const bool visible = verdict.messages.size() > line;
        label->setText(visible ? QString::fromStdString(verdict.messages[line]) : QString());
        label->setVisible(visible);
    };
    show(FUi.labMeldung, 0);
    show(FUi.labMeldung2, 1);
    updateFrame();
}

void TFrameOrdnerAuswahl::btnVerzeichnisSuchenClick() {
    const std::string quendoDir = FInfoContainer->getUserInfo()->getQuendoDir();
    const std::string start = quendoDir.empty() ? DEFAULT_START_FOLDER : quendoDir;
    // A start folder that does not exist is replaced by an empty text, which leaves the starting
    // place to the dialog.
    const QString startFolder =
        SystemAccess::fileSystem().pathKind(start) == Quendo::Platform::ePathKind::FOLDER
            ? QString::fromStdString(start)
            : QString();
    const QString chosen = folderDialog()(this, DIALOG_TITLE, startFolder);
    if (!chosen.isEmpty()) {
        FUi.edtQuendoInstallDir->setText(
            QString::fromStdString(Quendo::Platform::withTrailingDelimiter(chosen.toStdString())));
    }
    // Cancelling or choosing the same folder again changes no text and sends no signal, so the
    // check and the storing are done here as well.
    validateInstallDir();
    FInfoContainer->getUserInfo()->setQuendoDir(FUi.edtQuendoInstallDir->text().toStdString());
}

// Relies on the folder stored with the last change of the edit. The filter in the user info is
// replaced only when loading yields one.
void TFrameOrdnerAuswahl::beforeNext() {
    const auto userInfo = FInfoContainer->getUserInfo();
    if (auto filter =
            KuvoOnlineFilter::FilterDocument::loadFilterRules(userInfo->getQuendoDir(), FLogger)) {
        userInfo->setKuvoOnlineFilter(std::move(filter));
    }
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::OrdnerAuswahl
