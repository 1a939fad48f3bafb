// Writes one PNG per page of a whole wizard run into the folder given as argument,
// grabbed from the real window: start, welcome, the folder page with each message,
// the question page, the calculation in progress, the result, the abort page and
// the network page.

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

#include "app/pages/FrameStart.h"
#include "framework/environment/HardwareInfo.h"
#include "framework/lang/ManagedDictionary.h"
#include "tests/app/WizardDriver.h"

namespace {

using namespace Quendo::Testing::Wizard;

bool save(const TWizardDriver& driver, const QDir& folder, const QString& name) {
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    if (!driver.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

int run(const QDir& folder) {
    const Quendo::Testing::TTempDir temp;
    const std::string installation = makeInstallation(temp);
    bool ok = true;
    {
        TWizardDriver driver;
        ok &= save(driver, folder, QStringLiteral("01-start"));
        driver.startWizard();
        driver.waitForPage(QStringLiteral("FrameWillkommen"));
        ok &= save(driver, folder, QStringLiteral("02-welcome"));
        driver.click(QStringLiteral("btnWeiter"));
        driver.waitForPage(QStringLiteral("FrameOrdnerAuswahl"));
        ok &= save(driver, folder, QStringLiteral("03-folder-empty"));
        driver.typeFolder(QString::fromStdString(temp.path()));
        ok &= save(driver, folder, QStringLiteral("04-folder-no-installation"));
        driver.typeFolder(QStringLiteral("/"));
        ok &= save(driver, folder, QStringLiteral("05-folder-drive-root"));
        driver.typeFolder(QString::fromStdString(installation));
        ok &= save(driver, folder, QStringLiteral("06-folder-valid"));
        driver.click(QStringLiteral("btnWeiter"));
        driver.waitForPage(QStringLiteral("FrameWeitereOrdner"));
        ok &= save(driver, folder, QStringLiteral("07-more-folders"));
        driver.click(QStringLiteral("btnWeiter"));
        driver.waitForPage(QStringLiteral("FrameBerechnung"));
        ok &= save(driver, folder, QStringLiteral("08-calculation"));
        driver.waitForPage(QStringLiteral("FrameErgebnis"));
        ok &= save(driver, folder, QStringLiteral("09-result"));
    }
    {
        TWizardDriver driver;
        driver.startWizard();
        driver.waitForPage(QStringLiteral("FrameWillkommen"));
        driver.click(QStringLiteral("btnAbbrechen"));
        driver.waitForPage(QStringLiteral("FrameAbbruch"));
        ok &= save(driver, folder, QStringLiteral("10-abort"));
    }
    return ok ? 0 : 1;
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
    return run(folder);
}
