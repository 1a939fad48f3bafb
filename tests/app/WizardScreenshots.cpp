// Writes one PNG per page of whole wizard runs into the folder given as argument,
// grabbed from the real window: start, welcome, the folder page with each message,
// its folder dialog and the edit's context menu, the question, the folder tree
// scrolled to the Quendo folder and with ticks, the calculation in progress (held
// there by a file system whose listings wait), the result (also with the focus on
// its link), the details dialog with
// both its tabs, the abort page and the network page; beside them the details'
// report as PDF, whose first page the screenshots script renders. The machine is a
// generated one (see TDemoMachine). Ends with exit code 1 when a page is missing.

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "app/SystemAccess.h"
#include "app/controls/AIconLinkLabel.h"
#include "app/details/DetailsDialog.h"
#include "app/pages/FrameWeitereOrdnerAuswahl.h"
#include "tests/app/SamplePaths.h"
#include "tests/app/WizardDriver.h"
#include "tests/support/GatedFileSystem.h"

namespace {

using namespace Quendo::Testing::Wizard;
using Quendo::KuvoOnlineCheck::GUI::Details::TDetailsDialog;
using Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdnerAuswahl::TFrameWeitereOrdnerAuswahl;

class TShots {
public:
    explicit TShots(const QDir& folder) : FFolder(folder) {}
    // Windows' style cross-fades a control into its new state (a radio button just
    // clicked): the picture waits until that has ended.
    void save(const TWizardDriver& driver, const QString& name) {
        QTest::qWait(500);
        save(driver.grab(), name);
    }
    void save(const QImage& image, const QString& name) {
        const QString file = FFolder.filePath(name + QStringLiteral(".png"));
        if (image.save(file)) {
            std::printf("%s\n", qPrintable(file));
        } else {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            FOk = false;
        }
    }
    void fail(const char* what) {
        std::fprintf(stderr, "the wizard did not reach %s\n", what);
        FOk = false;
    }
    bool ok() const { return FOk; }
    QString path(const QString& name) const { return FFolder.filePath(name); }

private:
    const QDir FFolder;
    // Goes from true to false and never back, so one failure is enough for exit code 1 even when
    // later pictures succeed.
    bool FOk = true;
};

// Searches the items the tree holds now, at every depth; a folder whose parent has not been filled
// yet gives nullptr. The comparison is exact, so the slash matters: "/usr/" is looked up with one,
// "Archiv" below the disk without.
QTreeWidgetItem* nodeOf(TWizardDriver& driver, const std::string& folder) {
    QTreeWidgetItemIterator it(driver.find<QTreeWidget>(QStringLiteral("DirBrowserTreeView")));
    for (; *it != nullptr; ++it) {
        if (TFrameWeitereOrdnerAuswahl::folderOf(**it) == folder) return *it;
    }
    return nullptr;
}

void details(TWizardDriver& driver, TShots& shots);

// The window with a popup (a menu) drawn where it stands on the screen.
QImage withPopup(TWizardDriver& driver, QWidget& popup) {
    QImage image = driver.grab();
    QPainter painter(&image);
    painter.drawImage(popup.mapToGlobal(QPoint(0, 0)) - driver.window().mapToGlobal(QPoint(0, 0)),
                      popup.grab().toImage());
    return image;
}

// Grabs the window with the first menu that is shown over it, then closes the menu.
class TMenuCatcher : public QObject {
public:
    explicit TMenuCatcher(TWizardDriver& driver) : FDriver(driver) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(object);
        if (menu != nullptr && event->type() == QEvent::Show && image.isNull()) {
            image = withPopup(FDriver, *menu);
            QTimer::singleShot(0, menu, &QMenu::close);
        }
        return false;
    }
    QImage image;

private:
    TWizardDriver& FDriver;
};

// The folder dialog and the edit's menu, as the folder page opens them.
void standardDialogs(TWizardDriver& driver, TShots& shots) {
    bool dialogShown = false;
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        dialogShown = true;
        // Windows shows its own dialog, which Qt cannot grab: the screen shows it.
        const QImage image = dialog->findChildren<QWidget*>().isEmpty()
                                 ? QGuiApplication::primaryScreen()->grabWindow(0).toImage()
                                 : dialog->grab().toImage();
        shots.save(image, QStringLiteral("03a-folder-dialog"));
        dialog->reject();
    });
    driver.click(QStringLiteral("btnVerzeichnisSuchen"));
    if (!dialogShown) return shots.fail("the folder dialog");

    // The menu is grabbed as it is shown: under wine without a window manager the
    // windows platform closes a popup again at once, as its window loses activation.
    TMenuCatcher catcher(driver);
    auto* edit = driver.find<QLineEdit>(QStringLiteral("edtQuendoInstallDir"));
    const QPoint at(40, 12);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    // The edit opens its menu without waiting for it.
    QApplication::sendEvent(edit, &event);
    if (!QTest::qWaitFor([&catcher] { return !catcher.image.isNull(); }, 2000)) {
        return shots.fail("the edit's context menu");
    }
    shots.save(catcher.image, QStringLiteral("03b-context-menu"));
}

void wholeRun(TShots& shots) {
    const TDemoMachine machine;
    // Folders beside the Quendo folder, so that the tree has to scroll to it.
    for (int i = 1; i <= 30; ++i) machine.temp.makeFolder("disk/Akte " + std::to_string(i));
    Quendo::Testing::TGatedFileSystem gate({}, false);
    Quendo::KuvoOnlineCheck::GUI::SystemAccess::setFileSystem(&gate);
    struct TRestore {
        ~TRestore() { Quendo::KuvoOnlineCheck::GUI::SystemAccess::setFileSystem(nullptr); }
    } restore;
    TWizardDriver driver;
    shots.save(driver, QStringLiteral("01-start"));
    driver.startWizard();
    if (!driver.waitForPage(QStringLiteral("FrameWillkommen")))
        return shots.fail("the welcome page");
    shots.save(driver, QStringLiteral("02-welcome"));
    driver.click(QStringLiteral("btnWeiter"));
    if (!driver.waitForPage(QStringLiteral("FrameOrdnerAuswahl")))
        return shots.fail("the folder page");
    shots.save(driver, QStringLiteral("03-folder-empty"));
    standardDialogs(driver, shots);
    driver.typeFolder(QString::fromStdString(machine.disk));
    shots.save(driver, QStringLiteral("04-folder-no-installation"));
    driver.typeFolder(QString::fromStdString(Sample::DRIVE_ROOT));
    shots.save(driver, QStringLiteral("05-folder-drive-root"));
    driver.typeFolder(QString::fromStdString(machine.installation));
    shots.save(driver, QStringLiteral("06-folder-valid"));
    driver.click(QStringLiteral("btnWeiter"));
    if (!driver.waitForPage(QStringLiteral("FrameWeitereOrdner")))
        return shots.fail("the question");
    shots.save(driver, QStringLiteral("07-more-folders"));
    QTest::mouseClick(driver.find<QAbstractButton>(QStringLiteral("rbtJa")), Qt::LeftButton, {},
                      QPoint(8, 10));
    shots.save(driver, QStringLiteral("08-more-folders-yes"));
    driver.click(QStringLiteral("btnWeiter"));
    if (!driver.waitForPage(QStringLiteral("FrameWeitereOrdnerAuswahl")))
        return shots.fail("the tree");
    QTreeWidgetItem* disk = nodeOf(driver, machine.disk);
    auto* tree = driver.find<QTreeWidget>(QStringLiteral("DirBrowserTreeView"));
    QTreeWidgetItem* quendo = nodeOf(driver, machine.installation);
    if (!QTest::qWaitFor([&] { return disk->childCount() > 30 && tree->currentItem() == quendo; },
                         5000)) {
        return shots.fail("the tree scrolled to the Quendo folder");
    }
    QTest::qWait(100);
    shots.save(driver, QStringLiteral("09-folder-tree-quendo"));
    nodeOf(driver, machine.disk + "Archiv")->setCheckState(0, Qt::Checked);
    nodeOf(driver, machine.share)->setCheckState(0, Qt::Checked);
    tree->scrollToItem(nodeOf(driver, machine.share));
    QTest::qWait(300);
    shots.save(driver, QStringLiteral("09-folder-tree"));
    // The calculation waits at its first listing until the page is grabbed.
    gate.shut();
    driver.click(QStringLiteral("btnWeiter"));
    if (!driver.waitForPage(QStringLiteral("FrameBerechnung")) ||
        !QTest::qWaitFor([&gate] { return gate.waiting() > 0; }, 5000)) {
        gate.open();
        return shots.fail("the calculation");
    }
    QTest::qWait(700);
    shots.save(driver, QStringLiteral("10-calculation"));
    gate.open();
    if (!driver.waitForPage(QStringLiteral("FrameErgebnis"), 600000))
        return shots.fail("the result");
    shots.save(driver, QStringLiteral("11-result"));
    // A link with the keyboard's focus, in the active window.
    driver.window().activateWindow();
    if (!QTest::qWaitForWindowActive(&driver.window())) shots.fail("the active window");
    auto* help = driver.find<QWidget>(QStringLiteral("ToolButton"));
    help->setFocus(Qt::TabFocusReason);
    QTest::keyClick(help, Qt::Key_Tab);
    QTest::qWait(100);
    shots.save(driver, QStringLiteral("11-result-link-focus"));
    details(driver, shots);
}

// The dialog behind the result page's link, each tab, and its report saved beside.
void details(TWizardDriver& driver, TShots& shots) {
    // Emits the link's signal directly instead of clicking. The dialog is looked up straight
    // afterwards, so it must already exist as a child of the window when the emit returns.
    emit driver.find<Quendo::Controls::TAIconLinkLabel>(QStringLiteral("detailsLink"))->clicked();
    auto* dialog = driver.window().findChild<TDetailsDialog*>();
    if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog))
        return shots.fail("the details");
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabDetails"));
    shots.save(dialog->grab().toImage(), QStringLiteral("11a-details-overview"));
    tabs->setCurrentIndex(1);
    shots.save(dialog->grab().toImage(), QStringLiteral("11b-details-excluded"));
    const QString report = shots.path(QStringLiteral("11c-report.pdf"));
    // Answers the save dialog's question with a fixed path, so no file chooser waits for a user.
    // The setting is static and outlives this dialog, hence the reset after the click.
    TDetailsDialog::setSaveFileChooser([report](QWidget*, const QString&) { return report; });
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSpeichern")),
                      Qt::LeftButton);
    TDetailsDialog::setSaveFileChooser({});
    // The dialog writes the PDF itself, so its presence on disk is the only sign of success here.
    // Saving must be finished when the click returns.
    if (!QFile::exists(report)) return shots.fail("the saved report");
    std::printf("%s\n", qPrintable(report));
    dialog->close();
}

void abortRun(TShots& shots) {
    TWizardDriver driver;
    driver.startWizard();
    driver.waitForPage(QStringLiteral("FrameWillkommen"));
    driver.click(QStringLiteral("btnAbbrechen"));
    if (!driver.waitForPage(QStringLiteral("FrameAbbruch"))) return shots.fail("the abort page");
    shots.save(driver, QStringLiteral("12-abort"));
}

// Started from a share: the network page, with the server from the settings.
void networkRun(TShots& shots) {
    const Quendo::Testing::TTempDir temp;
    const TFileServerStart server(temp, makeInstallation(temp), Sample::PROGRAM_ON_SHARE);
    TWizardDriver driver;
    driver.startWizard();
    if (!driver.waitForPage(QStringLiteral("FrameStartViaNetwork")))
        return shots.fail("the network page");
    shots.save(driver, QStringLiteral("13-network-start"));
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the argument check because QApplication removes the options it knows from argc:
    // "-platform offscreen out" arrives as 4 and is counted as 2.
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Also succeeds when the folder already exists, so a repeated run can use the same one.
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    setUpApplication();
    TShots shots(folder);
    wholeRun(shots);
    abortRun(shots);
    networkRun(shots);
    return shots.ok() ? 0 : 1;
}
