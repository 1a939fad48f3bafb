// Writes one PNG per page of whole wizard runs into the folder given as argument,
// grabbed from the real window: start, welcome, the folder page with each message,
// the question, the folder tree with ticks, the calculation in progress, the
// result, the details dialog with both its tabs, the abort page and the network
// page; beside them the details' report as PDF, whose first page the screenshots
// script renders. The machine is a generated one (see TDemoMachine); a big system
// folder is offered as a further disk so that the calculation runs long enough to
// be seen.

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

#include "app/controls/AIconLinkLabel.h"
#include "app/details/DetailsDialog.h"
#include "app/pages/FrameWeitereOrdnerAuswahl.h"
#include "tests/app/SamplePaths.h"
#include "tests/app/WizardDriver.h"

namespace {

using namespace Quendo::Testing::Wizard;
using Quendo::KuvoOnlineCheck::GUI::Details::TDetailsDialog;
using Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdnerAuswahl::TFrameWeitereOrdnerAuswahl;

class TShots {
public:
    explicit TShots(const QDir& folder) : FFolder(folder) {}
    void save(const TWizardDriver& driver, const QString& name) { save(driver.grab(), name); }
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
    bool FOk = true;
};

QTreeWidgetItem* nodeOf(TWizardDriver& driver, const std::string& folder) {
    QTreeWidgetItemIterator it(driver.find<QTreeWidget>(QStringLiteral("DirBrowserTreeView")));
    for (; *it != nullptr; ++it) {
        if (TFrameWeitereOrdnerAuswahl::folderOf(**it) == folder) return *it;
    }
    return nullptr;
}

void details(TWizardDriver& driver, TShots& shots);

void wholeRun(TShots& shots) {
    const TDemoMachine machine({Sample::BIG_FOLDER});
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
    disk->setExpanded(true);
    if (!QTest::qWaitFor([disk] { return disk->childCount() > 1; }, 5000)) {
        return shots.fail("the disk's folders");
    }
    nodeOf(driver, machine.disk + "Archiv")->setCheckState(0, Qt::Checked);
    nodeOf(driver, machine.share)->setCheckState(0, Qt::Checked);
    nodeOf(driver, Sample::BIG_FOLDER)->setCheckState(0, Qt::Checked);
    QTest::qWait(300);
    shots.save(driver, QStringLiteral("09-folder-tree"));
    driver.click(QStringLiteral("btnWeiter"));
    if (!driver.waitForPage(QStringLiteral("FrameBerechnung")))
        return shots.fail("the calculation");
    QTest::qWait(700);
    if (driver.currentPage() == QStringLiteral("FrameBerechnung")) {
        shots.save(driver, QStringLiteral("10-calculation"));
    }
    if (!driver.waitForPage(QStringLiteral("FrameErgebnis"), 600000))
        return shots.fail("the result");
    shots.save(driver, QStringLiteral("11-result"));
    details(driver, shots);
}

// The dialog behind the result page's link, each tab, and its report saved beside.
void details(TWizardDriver& driver, TShots& shots) {
    emit driver.find<Quendo::Controls::TAIconLinkLabel>(QStringLiteral("detailsLink"))->clicked();
    auto* dialog = driver.window().findChild<TDetailsDialog*>();
    if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog))
        return shots.fail("the details");
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabDetails"));
    shots.save(dialog->grab().toImage(), QStringLiteral("11a-details-overview"));
    tabs->setCurrentIndex(1);
    shots.save(dialog->grab().toImage(), QStringLiteral("11b-details-excluded"));
    const QString report = shots.path(QStringLiteral("11c-report.pdf"));
    TDetailsDialog::setSaveFileChooser([report](QWidget*, const QString&) { return report; });
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnSpeichern")),
                      Qt::LeftButton);
    TDetailsDialog::setSaveFileChooser({});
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
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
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
