#pragma once
// Drives the real wizard window for tests and screenshots: a generated Quendo
// installation, the window shown as the program shows it, and the user's steps
// (buttons, typing) with waits for the pages they lead to.
//
// GUI thread only; needs a QApplication.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/FormMain.h"
#include "tests/framework/logging/ItemRecorder.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing::Wizard {

using Quendo::KuvoOnlineCheck::GUI::Form::Main::TAFMain;

// Writes a Quendo installation below folder/relative: the two marker files, office
// documents, pictures, a database, and files the built-in rules leave out. Answers
// its path (without trailing delimiter).
std::string makeInstallation(const TTempDir& folder, const std::string& relative = "Quendo");

// The standard output of the headless tool (at program) run with --json --quiet on
// installation; empty when it did not end with exit code 0 within a minute.
QByteArray headlessJson(const QString& program, const std::string& installation);

// Application-wide set-up the program makes before its window: the font stand-ins,
// Qt's German translations and the image module. Call once after the QApplication exists.
void setUpApplication();

// Records every entry of the logger "KuvoOnlineCheck" from now on. Needs the logger
// configuration beside the test program that routes it to the custom logger, and
// must come before the program's first use of the logging pipeline.
std::shared_ptr<TItemRecorder> recordLog();

// A machine for the folder tree, in a temporary folder: a disk with a Quendo
// installation beside the folders "Archiv" (with "2023" and ".versteckt" in it) and
// "Fotos", a network share holding "Vorlagen", a RAM disk, and a home folder with
// pictures and documents. The tree offers exactly these drives (and extraDrives,
// taken as further local disks) while the object lives.
struct TDemoMachine {
    explicit TDemoMachine(std::vector<std::string> extraDrives = {});
    ~TDemoMachine();

    TTempDir temp;
    std::string installation;
    std::string disk;   // with trailing delimiter
    std::string share;  // with trailing delimiter
};

// A file server as the start page sees it: the installation file below a folder of
// temp names the installation (server components), whose settings name the server
// "QSRV01" and the physical path Sample::SERVER_PATH; the drive Sample::SHARE_ROOT is
// the share Sample::SHARE_NAME, Sample::DRIVE_ROOT a local disk (SamplePaths.h); the
// program lies at executable. The start page sees the real machine again when the
// object goes.
class TFileServerStart {
public:
    TFileServerStart(const TTempDir& temp, const std::string& installation,
                     const std::string& executable);
    ~TFileServerStart();
};

class TWizardDriver {
public:
    // A new window, shown; waits for the start page.
    TWizardDriver();
    ~TWizardDriver();

    TAFMain& window() { return *FWindow; }
    // The object name of the current page ("FrameStart", ...); empty without one.
    QString currentPage() const;
    // The page names in the window, first to last.
    QStringList pages() const;
    // Waits until the current page is name; false after the time limit.
    bool waitForPage(const QString& name, int timeoutMs = 10000);

    // A child of the window by object name; null when there is none.
    template <typename T>
    T* find(const QString& name) const {
        return FWindow->findChild<T*>(name);
    }
    // Clicks one of the three buttons (btnZurueck, btnWeiter, btnAbbrechen).
    void click(const QString& button);
    // The start page's calculation button.
    void startWizard();
    // From the start page to the question page, with installation as the folder.
    bool goToQuestion(const std::string& installation);
    // On to the folder tree ("Ja").
    bool goToFolderTree(const std::string& installation);
    // Replaces the folder page's text as typing would.
    void typeFolder(const QString& text);
    // The window as it is drawn now.
    QImage grab() const;

private:
    std::unique_ptr<TAFMain> FWindow;
};

}  // namespace Quendo::Testing::Wizard
