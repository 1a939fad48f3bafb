#include "tests/app/WizardDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

#include "app/FrameBase.h"
#include "app/controls/Look.h"
#include "app/dmimg.h"
#include "framework/logging/Manager.h"

namespace Quendo::Testing::Wizard {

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
    file("Daten/Fibu/Buchungen.db", 2'800'000'000ULL);
    file("Daten/Lohn/Lohnjournal 2024.xlsx", 49'152);
    file("Daten/Lohn/Export.tmp", 32'768);
    file("Sicherung/FIBU_2024-06-30.DSI", 655'360);
    return folder / relative;
}

void setUpApplication() {
    Quendo::Controls::Look::applyApplicationLook();
    if (dmimg::DMIMG1 == nullptr) dmimg::DMIMG1 = new dmimg::TDMIMG1(qApp);
}

std::shared_ptr<TItemRecorder> recordLog() {
    auto recorder = std::make_shared<TItemRecorder>();
    Quendo::Common::Logging::Manager::TLogManager::getPipeline().setCustomLoggerSource(
        [recorder] { return recorder; });
    return recorder;
}

TWizardDriver::TWizardDriver() : FWindow(std::make_unique<TAFMain>()) {
    FWindow->show();
    waitForPage(QStringLiteral("FrameStart"));
}

TWizardDriver::~TWizardDriver() {
    FWindow.reset();
    // Pages removed on the way are freed on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString TWizardDriver::currentPage() const {
    const auto* page = FWindow->getCurrentFrame();
    return page != nullptr ? page->objectName() : QString();
}

QStringList TWizardDriver::pages() const {
    QStringList names;
    const auto* stack = find<QStackedWidget>(QStringLiteral("SetupPageControl"));
    for (int i = 0; i < stack->count(); ++i) names << stack->widget(i)->objectName();
    return names;
}

bool TWizardDriver::waitForPage(const QString& name, int timeoutMs) {
    return QTest::qWaitFor([&] { return currentPage() == name; }, timeoutMs);
}

void TWizardDriver::click(const QString& button) {
    QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton);
}

void TWizardDriver::startWizard() {
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("btnBerechnungStarten")),
                      Qt::LeftButton);
}

void TWizardDriver::typeFolder(const QString& text) {
    auto* edit = find<QLineEdit>(QStringLiteral("edtQuendoInstallDir"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QImage TWizardDriver::grab() const {
    QCoreApplication::processEvents();
    return FWindow->grab().toImage();
}

}  // namespace Quendo::Testing::Wizard
