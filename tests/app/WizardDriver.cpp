/*
 * Sets up a pretended machine in a temporary folder and steers the real wizard window with
 * simulated clicks and keys. The drives, known folders and program path reach the pages through
 * static sources, which the destructors of TDemoMachine and TFileServerStart clear again. Such an
 * object therefore belongs before the TWizardDriver that uses it and has to outlive it. The driver
 * finds controls by object name and lets the event loop run until the awaited page is current.
 */
#include "tests/app/WizardDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTest>
#include <fstream>

#include "app/FrameBase.h"
#include "app/Translations.h"
#include "app/controls/Look.h"
#include "app/dmimg.h"
#include "app/pages/FrameStart.h"
#include "app/pages/FrameWeitereOrdnerAuswahl.h"
#include "framework/environment/HardwareInfo.h"
#include "framework/lang/ManagedDictionary.h"
#include "framework/logging/Manager.h"
#include "platform/Volumes.h"
#include "tests/app/SamplePaths.h"

namespace Quendo::Testing::Wizard {

using Quendo::KuvoOnlineCheck::GUI::Frame::Start::TFrameStart;
using Quendo::KuvoOnlineCheck::GUI::Frame::WeitereOrdnerAuswahl::TFrameWeitereOrdnerAuswahl;

// All files go below relative, and the path of that folder is returned. The sizes are fixed so
// that sums can be foretold: Daten/Dokumente holds 245,760 + 98,304 + 12,288 = 356,352.
std::string makeInstallation(const TTempDir& folder, const std::string& relative) {
    const auto file = [&](const std::string& path, unsigned long long size) {
        folder.writeFile(relative + "/" + path, size);
    };
    file("Stand.ini", 40);
    file("Mavrek/Prog/ident.mk", 14);
    file("Mavrek/Prog/Mavrek.exe", 3'500'000);
    file("Daten/Dokumente/Rechnung 2024-017.pdf", 245'760);
    file("Daten/Dokumente/Angebot Mustermann.docx", 98'304);
    file("Daten/Dokumente/Notizen.txt", 12'288);
    file("Daten/Bilder/Firmenlogo.jpg", 327'680);
    file("Daten/Bilder/Briefkopf.png", 65'536);
    // This size is above 2,147,483,647, so a total kept in a signed 32-bit number would overflow.
    file("Daten/Fibu/Buchungen.db", 2'800'000'000ULL);
    file("Daten/Lohn/Lohnjournal 2024.xlsx", 49'152);
    file("Daten/Lohn/Export.tmp", 32'768);
    file("Sicherung/FIBU_2024-06-30.DSI", 655'360);
    return folder / relative;
}

QByteArray headlessJson(const QString& program, const std::string& installation) {
    QProcess cli;
    cli.start(program, {"--json", "--quiet", QString::fromStdString(installation)});
    // A program that does not start, runs longer than 60 seconds, crashes or ends with a code
    // other than 0 gives an empty result. The exit status is asked first because the exit code
    // means something only after a normal exit.
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit ||
        cli.exitCode() != 0) {
        return {};
    }
    return cli.readAllStandardOutput();
}

TDemoMachine::TDemoMachine(std::vector<std::string> extraDrives) {
    using Quendo::Common::Utils::SysInfo::HardwareInfo::TResourceInfo;
    using Quendo::Common::Utils::SysInfo::Interfaces::IResourceInfo;
    using Quendo::Common::Utils::SysInfo::Interfaces::TResourceTable;
    // The installation lies below disk/, so it belongs to the fixed drive entered in the table
    // further down.
    installation = makeInstallation(temp, "disk/Quendo");
    disk = temp / "disk/";
    share = temp / "share/";
    temp.writeFile("disk/Archiv/2023/Rechnungen.pdf", 400'000);
    temp.writeFile("disk/Archiv/.versteckt/alt.txt", 5'000);
    temp.writeFile("disk/Fotos/Urlaub.jpg", 2'000'000);
    temp.writeFile("share/Vorlagen/Brief.docx", 70'000);
    temp.makeFolder("ram/Cache");
    temp.makeFolder("home/Pictures");
    temp.makeFolder("home/Documents");
    const std::string home = temp / "home";
    // The source is called after this constructor has returned, so it holds its own copy of home.
    TFrameWeitereOrdnerAuswahl::setKnownFolderSource([home](Quendo::Platform::eKnownFolder folder) {
        switch (folder) {
            case Quendo::Platform::eKnownFolder::PICTURES:
                return home + Quendo::Platform::PATH_DELIMITER + "Pictures";
            case Quendo::Platform::eKnownFolder::DOCUMENTS:
                return home + Quendo::Platform::PATH_DELIMITER + "Documents";
            default:
                // No folder of this name is created, so other known folders lead to a path that
                // does not exist.
                return home + Quendo::Platform::PATH_DELIMITER + "missing";
        }
    });
    auto table =
        std::make_shared<Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary<
            std::string, std::shared_ptr<IResourceInfo>>>();
    const auto drive = [](std::uint32_t type, const std::string& network, const char* fileSystem) {
        return std::make_shared<TResourceInfo>(type, network, network, fileSystem, true);
    };
    table->add(disk, drive(Quendo::Platform::DRIVE_FIXED, "", "ext4"));
    table->add(share, drive(Quendo::Platform::DRIVE_REMOTE, Sample::DATA_SHARE_NAME, "cifs"));
    table->add(temp / "ram/", drive(Quendo::Platform::DRIVE_RAMDISK, "", "tmpfs"));
    for (const std::string& extra : extraDrives) {
        table->add(extra, drive(Quendo::Platform::DRIVE_FIXED, "", "ext4"));
    }
    // The lambda shares ownership of the table, which keeps it alive as long as the source is set;
    // each call hands out the same table.
    TFrameWeitereOrdnerAuswahl::setDriveSource(
        [table](const auto&) { return std::static_pointer_cast<TResourceTable>(table); });
}

// The sources are static and would otherwise still describe this machine to the next window. The
// body runs before the members are destroyed.
TDemoMachine::~TDemoMachine() {
    TFrameWeitereOrdnerAuswahl::setDriveSource({});
    TFrameWeitereOrdnerAuswahl::setKnownFolderSource({});
}

TFileServerStart::TFileServerStart(const TTempDir& temp, const std::string& installation,
                                   const std::string& executable) {
    using Quendo::Common::Utils::SysInfo::HardwareInfo::TResourceInfo;
    using Quendo::Common::Utils::SysInfo::Interfaces::IResourceInfo;
    using Quendo::Common::Utils::SysInfo::Interfaces::TResourceTable;
    // Two files form a chain: OBRIX96.ini in the common folder names the installation, and
    // settings.ini there gives the server's own path to it.
    temp.makeFolder("common/Quendo");
    std::ofstream(temp / "common/Quendo/OBRIX96.ini")
        << "[INSTALLATION]\nSERVERKOMPONENTEN=" << installation << "\n";
    // The stream creates no folders, so the installation must already exist. As a temporary it
    // closes at the end of the statement, and the file is complete before a page can read it.
    std::ofstream(installation + Quendo::Platform::PATH_DELIMITER + "settings.ini")
        << "[Quendo]\nPhysicalPath=" << Sample::SERVER_PATH << "\n[SERVER]\nName=QSRV01\n";
    auto table =
        std::make_shared<Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary<
            std::string, std::shared_ptr<IResourceInfo>>>();
    table->add(Sample::DRIVE_ROOT, std::make_shared<TResourceInfo>(Quendo::Platform::DRIVE_FIXED,
                                                                   "", "", "ext4", true));
    // With PROGRAM_ON_SHARE as executable, /mnt/q/KuvoOnlineCheck lies below the root /mnt/q/,
    // which is entered as remote.
    table->add(Sample::SHARE_ROOT,
               std::make_shared<TResourceInfo>(Quendo::Platform::DRIVE_REMOTE, Sample::SHARE_NAME,
                                               Sample::SHARE_NAME, "cifs", false));
    const std::string common = temp / "common";
    TFrameStart::setEnvironment(
        {[common] { return common; }, [executable] { return executable; },
         [table](const auto&) { return std::static_pointer_cast<TResourceTable>(table); }});
}

TFileServerStart::~TFileServerStart() {
    TFrameStart::setEnvironment({});
}

void setUpApplication() {
    Quendo::Controls::Look::applyApplicationLook();
    Quendo::KuvoOnlineCheck::GUI::Translations::installGermanQtTranslations();
    // A second call keeps the existing images. Their parent is qApp, which deletes them, so the
    // application object must exist before this runs.
    if (dmimg::DMIMG1 == nullptr) dmimg::DMIMG1 = new dmimg::TDMIMG1(qApp);
}

std::shared_ptr<TItemRecorder> recordLog() {
    auto recorder = std::make_shared<TItemRecorder>();
    // The pipeline's source holds a share of the recorder, so a caller may drop the returned
    // pointer and recording goes on.
    Quendo::Common::Logging::Manager::TLogManager::getPipeline().setCustomLoggerSource(
        [recorder] { return recorder; });
    return recorder;
}

TWizardDriver::TWizardDriver() : FWindow(std::make_unique<TAFMain>()) {
    FWindow->show();
    waitForPage(QStringLiteral("FrameStart"));
}

TWizardDriver::~TWizardDriver() {
    // Members are destroyed only after the body, so the window is released here by hand to come
    // before the deferred deletions.
    FWindow.reset();
    // Pages removed on the way are freed on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString TWizardDriver::currentPage() const {
    const auto* page = FWindow->getCurrentFrame();
    // Without a current frame the name is empty, which matches no page, so waitForPage simply goes
    // on waiting.
    return page != nullptr ? page->objectName() : QString();
}

QStringList TWizardDriver::pages() const {
    QStringList names;
    const auto* stack = find<QStackedWidget>(QStringLiteral("SetupPageControl"));
    for (int i = 0; i < stack->count(); ++i) names << stack->widget(i)->objectName();
    return names;
}

bool TWizardDriver::waitForPage(const QString& name, int timeoutMs) {
    // Events are processed between the checks, which lets the wizard change pages meanwhile. A
    // page already current answers true at once, and a timeout answers false.
    return QTest::qWaitFor([&] { return currentPage() == name; }, timeoutMs);
}

void TWizardDriver::click(const QString& button) {
    QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton);
}

void TWizardDriver::startWizard() {
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("btnBerechnungStarten")),
                      Qt::LeftButton);
}

// Expects the start page and ends on the question page with no answer clicked. Each step waits for
// its page, because the next control is looked up there, and the first page that fails to appear
// ends the walk with false.
bool TWizardDriver::goToQuestion(const std::string& installation) {
    startWizard();
    if (!waitForPage(QStringLiteral("FrameWillkommen"))) return false;
    click(QStringLiteral("btnWeiter"));
    if (!waitForPage(QStringLiteral("FrameOrdnerAuswahl"))) return false;
    typeFolder(QString::fromStdString(installation));
    click(QStringLiteral("btnWeiter"));
    return waitForPage(QStringLiteral("FrameWeitereOrdner"));
}

bool TWizardDriver::goToFolderTree(const std::string& installation) {
    if (!goToQuestion(installation)) return false;
    // The point is 8 pixels from the left and 10 from the top, not the centre that click() would
    // hit.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("rbtJa")), Qt::LeftButton, {},
                      QPoint(8, 10));
    click(QStringLiteral("btnWeiter"));
    return waitForPage(QStringLiteral("FrameWeitereOrdnerAuswahl"));
}

void TWizardDriver::typeFolder(const QString& text) {
    auto* edit = find<QLineEdit>(QStringLiteral("edtQuendoInstallDir"));
    // The old text is removed first, since typing would otherwise add to it. Real key events make
    // the field report an edit by the user, which setText would not.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QImage TWizardDriver::grab() const {
    // Pending events are handled first, so outstanding layout and state changes are in the
    // picture.
    QCoreApplication::processEvents();
    return FWindow->grab().toImage();
}

}  // namespace Quendo::Testing::Wizard
