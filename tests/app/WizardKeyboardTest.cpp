// The wizard as a person uses it with the keyboard, a screen reader and in German:
// Enter and the default button, Tab through the start cards, the first focus of
// each page, accessible names, Qt's own dialogs and menus in German, the refused
// close box, and a start without a display.

#include <QtTest/qtestspontaneevent.h>

#include <QAccessible>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/HelpLinks.h"
#include "app/SystemAccess.h"
#include "app/controls/AIconLinkLabel.h"
#include "app/details/DetailsDialog.h"
#include "app/pages/FrameOrdnerAuswahl.h"
#include "tests/app/SamplePaths.h"
#include "tests/app/WizardDriver.h"
#include "tests/support/GatedFileSystem.h"

using namespace Quendo::Testing::Wizard;
using Quendo::KuvoOnlineCheck::GUI::Frame::OrdnerAuswahl::TFrameOrdnerAuswahl;

namespace {

// Drives the wizard by key events and checks where the focus lands, which button Enter presses,
// and what the accessibility interface reports. The free helpers read the application-wide focus
// and collect visible controls without a name. TGate and calculateToResult stop a calculation at
// its file access, so that its page can be examined before the result replaces it. The gate's file
// system and the link opener are set through static functions and outlast a window, so the code
// that sets them also takes them back. Other tests check German texts in Qt's dialog and menu, and
// run the program itself without a display.
QWidget* focused() {
    return QApplication::focusWidget();
}

// Having no focused widget is normal while a window is still being activated. It gives an empty
// name, so a retrying comparison simply goes on.
QString nameOf(QWidget* widget) {
    return widget != nullptr ? widget->objectName() : QString();
}

// The texts of the buttons and labels in widget, joined.
QString visibleTexts(const QWidget& widget) {
    QStringList texts;
    // findChildren also returns hidden children, so the result covers buttons and labels whether
    // they are shown or not.
    for (const auto* button : widget.findChildren<QAbstractButton*>()) texts << button->text();
    for (const auto* label : widget.findChildren<QLabel*>()) texts << label->text();
    // The separator keeps two neighbouring texts from forming a search term together.
    return texts.join(QLatin1Char('|'));
}

// Controls a screen reader announces without a name of their own: every visible
// widget whose accessible role is that of a control.
QStringList unnamedControls(const QWidget& root) {
    static const QList<QAccessible::Role> CONTROLS = {
        QAccessible::PushButton,   QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::EditableText, QAccessible::Tree,     QAccessible::ProgressBar,
        QAccessible::Graphic,      QAccessible::Link,     QAccessible::Table,
        QAccessible::PageTabList};
    QStringList unnamed;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        // Pages and tabs that are not showing are skipped, so a caller has to bring them up first.
        if (!widget->isVisible()) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face == nullptr) continue;
        // A label that shows just a picture counts as a control as well: it has no text that could
        // be read out in place of a name.
        const bool control =
            CONTROLS.contains(face->role()) ||
            (face->role() == QAccessible::StaticText && qobject_cast<QLabel*>(widget) != nullptr &&
             qobject_cast<QLabel*>(widget)->text().isEmpty() &&
             !qobject_cast<QLabel*>(widget)->pixmap().isNull());
        // A name made of blanks is as useless as none, hence trimmed().
        if (control && face->text(QAccessible::Name).trimmed().isEmpty()) {
            // The class name identifies a widget even if its object name is empty, as in "
            // (QLabel)".
            unnamed << widget->objectName() + QStringLiteral(" (") +
                           QString::fromLatin1(widget->metaObject()->className()) +
                           QStringLiteral(")");
        }
    }
    return unnamed;
}

// The first focus of the current page is the control named firstFocus, and every
// control of root has a name.
void checkFocusAndNames(TWizardDriver& driver, const QWidget& root, const char* firstFocus) {
    // Retries for a while, since the focus may arrive after the page does. The macros return from
    // this function only: a failure is recorded, but the calling test goes on.
    QTRY_COMPARE(nameOf(focused()), QString::fromLatin1(firstFocus));
    const QStringList unnamed = unnamedControls(root);
    // QVERIFY would report just the expression, so the page and the widgets at fault are printed
    // first.
    if (!unnamed.isEmpty()) qWarning() << driver.currentPage() << unnamed;
    QVERIFY(unnamed.isEmpty());
}

// Holds the wizard's file system behind a gate while it lives.
struct TGate {
    TGate() { Quendo::KuvoOnlineCheck::GUI::SystemAccess::setFileSystem(&gate); }
    // The order matters: opening lets go whoever still waits at the gate, then the wizard stops
    // using it, and only after this body is the member destroyed.
    ~TGate() {
        gate.open();
        Quendo::KuvoOnlineCheck::GUI::SystemAccess::setFileSystem(nullptr);
    }
    Quendo::Testing::TGatedFileSystem gate{{}, false};
};

// From the question ("Nein") through the calculation, held until checked, to the result.
bool calculateToResult(TWizardDriver& driver, TGate& held,
                       const std::function<void()>& whileCalculating) {
    // Shut before the click, so that the calculation cannot slip past with its first file access.
    held.gate.shut();
    driver.click("btnWeiter");
    // The page alone does not prove that the calculation is held. A waiting access does: it has
    // reached the file system and cannot go on.
    if (!driver.waitForPage("FrameBerechnung") ||
        !QTest::qWaitFor([&held] { return held.gate.waiting() > 0; }, 5000)) {
        return false;
    }
    whileCalculating();
    // Opened only after whileCalculating has returned, so the calculation page stays current
    // during its checks.
    held.gate.open();
    // Two minutes instead of the usual ten seconds, because the whole calculation runs within this
    // wait.
    return driver.waitForPage("FrameErgebnis", 120000);
}

// True if the window took the request. The event is accepted from the start, so false means that a
// handler refused it explicitly.
bool closeBox(TWizardDriver& driver) {
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(&driver.window(), &event);
    return event.isAccepted();
}

}  // namespace

class TWizardKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The returned recorder is dropped, because no test here reads the log.
        recordLog();
        setUpApplication();
    }

    void theStartCardsAreReachedByTabAndPressedByEnterAndSpace() {
        TWizardDriver driver;
        auto* help = driver.find<QWidget>("btnHelpAndSupport");
        auto* start = driver.find<QWidget>("btnBerechnungStarten");
        // The focus starts on the calculation card, the last stop in the order. The first Tab
        // therefore wraps round to the head, and the third one is back at this card.
        QTRY_COMPARE(focused(), start);
        // Reading order: help button in the head, then the two cards.
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(nameOf(focused()), QString("ToolButton"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), help);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), start);
        // The focus is drawn on the card.
        const QImage withFocus = start->grab().toImage();
        help->setFocus();
        // Same card, same size, but the focus is now elsewhere: the two pictures may differ only
        // if the focus is drawn.
        QVERIFY(start->grab().toImage() != withFocus);
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Space);
        QVERIFY(driver.waitForPage("FrameWillkommen"));
        driver.click("btnZurueck");
        QVERIFY(driver.waitForPage("FrameStart"));
        // Going back must put the focus on the card again, or the Return below would press
        // something else.
        QTRY_COMPARE(focused(), start);
        QTest::keyClick(start, Qt::Key_Return);
        QVERIFY(driver.waitForPage("FrameWillkommen"));
    }

    void enterPressesTheFocusedButtonAndElsewhereWeiter() {
        const TDemoMachine machine;
        TWizardDriver driver;
        driver.startWizard();
        QVERIFY(driver.waitForPage("FrameWillkommen"));
        auto* weiter = driver.find<QPushButton>("btnWeiter");
        auto* abbrechen = driver.find<QPushButton>("btnAbbrechen");
        QTRY_COMPARE(focused(), weiter);
        QVERIFY(weiter->isDefault());
        // Tab to "Abbrechen": Enter cancels, and "Weiter" no longer looks default.
        abbrechen->setFocus(Qt::TabFocusReason);
        QVERIFY(!weiter->isDefault());
        QTest::keyClick(abbrechen, Qt::Key_Return);
        QVERIFY(driver.waitForPage("FrameAbbruch"));
        // The same button object serves on the abort page with a new caption, so the pointer
        // fetched earlier is still valid.
        QCOMPARE(abbrechen->text(), QString("Beenden"));
    }

    void theFolderPageStartsInTheEditAndEnterThereMeansWeiter() {
        const TDemoMachine machine;
        TWizardDriver driver;
        driver.startWizard();
        QVERIFY(driver.waitForPage("FrameWillkommen"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(driver.waitForPage("FrameOrdnerAuswahl"));
        auto* edit = driver.find<QLineEdit>("edtQuendoInstallDir");
        QTRY_COMPARE(focused(), edit);
        // The path arrives character by character, so the page sees many incomplete folders before
        // the valid one.
        QTest::keyClicks(edit, QString::fromStdString(machine.installation));
        // The button is the default while the focus is in the edit; that is what lets Enter there
        // mean "Weiter".
        QVERIFY(driver.find<QPushButton>("btnWeiter")->isDefault());
        // Tab order: edit, folder button, then the buttons.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(nameOf(focused()), QString("btnVerzeichnisSuchen"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(nameOf(focused()), QString("btnZurueck"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(driver.waitForPage("FrameWeitereOrdner"));
        // "Nein" is the preset answer, and the focus goes to the answer that is set.
        QCOMPARE(nameOf(focused()), QString("rbtNein"));
    }

    void everyPageGivesTheFocusAndNamesEveryControl() {
        const TDemoMachine machine;
        TWizardDriver driver;
        const auto check = [&driver](const char* firstFocus) {
            QTRY_COMPARE(nameOf(focused()), QString::fromLatin1(firstFocus));
            const QStringList unnamed = unnamedControls(driver.window());
            if (!unnamed.isEmpty()) qWarning() << driver.currentPage() << unnamed;
            QVERIFY(unnamed.isEmpty());
        };
        check("btnBerechnungStarten");
        // Goes to the deepest page first and then back, so that one window passes through the
        // tree, question and folder pages.
        QVERIFY(driver.goToFolderTree(machine.installation));
        check("DirBrowserTreeView");
        driver.click("btnZurueck");
        QVERIFY(driver.waitForPage("FrameWeitereOrdner"));
        // The way to the tree led over "Ja", so the focus returns to that answer and not to the
        // preset "Nein".
        check("rbtJa");
        driver.click("btnZurueck");
        QVERIFY(driver.waitForPage("FrameOrdnerAuswahl"));
        check("edtQuendoInstallDir");
        driver.click("btnAbbrechen");
        QVERIFY(driver.waitForPage("FrameAbbruch"));
        check("btnAbbrechen");
    }

    // The pages the test above does not reach, and the details dialog.
    void theRestOfTheRunGivesTheFocusAndNamesEveryControl() {
        const TDemoMachine machine;
        // Declared before the driver, so the gate is in place when the window is created and is
        // removed after the window has gone.
        TGate held;
        TWizardDriver driver;
        driver.startWizard();
        QVERIFY(driver.waitForPage("FrameWillkommen"));
        checkFocusAndNames(driver, driver.window(), "btnWeiter");
        // goToQuestion begins at the start page, so the wizard has to return there first.
        driver.click("btnZurueck");
        QVERIFY(driver.waitForPage("FrameStart"));
        QVERIFY(driver.goToQuestion(machine.installation));
        checkFocusAndNames(driver, driver.window(), "rbtNein");
        // The check runs while the calculation is held. Otherwise the small sample folder could be
        // finished before the page was examined.
        QVERIFY(calculateToResult(driver, held, [&driver] {
            checkFocusAndNames(driver, driver.window(), "btnAbbrechen");
        }));
        // The result starts at its button, not at a link.
        checkFocusAndNames(driver, driver.window(), "btnWeiter");
        emit driver.find<Quendo::Controls::TAIconLinkLabel>("detailsLink")->clicked();
        auto* dialog = driver.window().findChild<QDialog*>();
        QVERIFY(dialog != nullptr && QTest::qWaitForWindowExposed(dialog));
        auto* tabs = dialog->findChild<QTabWidget*>("tabDetails");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // Widgets on a tab that is not current are invisible and would be passed over, so the
            // tabs are brought up in turn.
            tabs->setCurrentIndex(tab);
            const QStringList unnamed = unnamedControls(*dialog);
            if (!unnamed.isEmpty()) qWarning() << tabs->tabText(tab) << unnamed;
            QVERIFY(unnamed.isEmpty());
        }
        dialog->close();

        const Quendo::Testing::TTempDir temp;
        // The start page learns from this object that the program lies on a share, so it must
        // exist before the second window.
        const TFileServerStart server(temp, makeInstallation(temp), Sample::PROGRAM_ON_SHARE);
        TWizardDriver network;
        network.startWizard();
        QVERIFY(network.waitForPage("FrameStartViaNetwork"));
        checkFocusAndNames(network, network.window(), "btnAbbrechen");
    }

    // A link is a control like the buttons: Tab reaches it, Enter and Space press it,
    // and a screen reader offers it as a link to press.
    void theLinksAreReachedByTabAndPressedByKeys() {
        const TDemoMachine machine;
        TGate held;
        TWizardDriver driver;
        QVERIFY(driver.goToQuestion(machine.installation));
        // Nothing to check during the calculation; the test just needs the result page with its
        // links.
        QVERIFY(calculateToResult(driver, held, [] {}));
        auto* details = driver.find<Quendo::Controls::TAIconLinkLabel>("detailsLink");
        auto* faq = driver.find<Quendo::Controls::TAIconLinkLabel>("faqLink");
        auto* toolButton = driver.find<QWidget>("ToolButton");
        toolButton->setFocus(Qt::TabFocusReason);
        // The focus arrives once the window is active, which under wine may come late.
        QTRY_COMPARE(focused(), toolButton);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), details);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), faq);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(nameOf(focused()), QString("btnWeiter"));
        // The focus is drawn on the link.
        details->setFocus(Qt::TabFocusReason);
        const QImage withFocus = details->grab().toImage();
        faq->setFocus(Qt::TabFocusReason);
        // With the focus moved to the other link, the picture must change, or a keyboard user
        // could not see where the focus is.
        QVERIFY(details->grab().toImage() != withFocus);

        int pressed = 0;
        // Counts the calls instead of opening a browser. The function refers to the local variable
        // pressed, so it must be taken out before the test ends.
        Quendo::KuvoOnlineCheck::GUI::HelpLinks::setUrlOpener(
            [&pressed](const QUrl&) { ++pressed; });
        QTest::keyClick(faq, Qt::Key_Space);
        QTest::keyClick(faq, Qt::Key_Return);
        // Space and Return have each opened the link once.
        QCOMPARE(pressed, 2);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(faq);
        QCOMPARE(face->role(), QAccessible::Link);
        QCOMPARE(face->text(QAccessible::Name), faq->accessibleName());
        // Checked before the call below, which would otherwise go through a null pointer if the
        // link offered no actions.
        QVERIFY(face->actionInterface() != nullptr);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press by way of a screen reader's interface must take the same route as the keys:
        // the count goes from 2 to 3.
        QCOMPARE(pressed, 3);
        Quendo::KuvoOnlineCheck::GUI::HelpLinks::setUrlOpener({});

        details->setFocus(Qt::TabFocusReason);
        QTest::keyClick(details, Qt::Key_Return);
        // The whole expression is evaluated anew on each try. Its first half guards the second
        // while the dialog does not exist yet.
        QTRY_VERIFY(driver.window().findChild<QDialog*>() != nullptr &&
                    driver.window().findChild<QDialog*>()->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(details)->text(QAccessible::Name),
                 QString("Details"));
        driver.window().findChild<QDialog*>()->close();
    }

    void aRefusedCloseBoxBeepsAndOffersAbbrechen() {
        TWizardDriver driver;
        driver.startWizard();
        QVERIFY(driver.waitForPage("FrameWillkommen"));
        // Puts the focus on another button first, so that finding it on "Abbrechen" afterwards can
        // be credited to the refusal.
        driver.find<QWidget>("btnZurueck")->setFocus();
        QVERIFY(!closeBox(driver));
        QVERIFY(driver.window().isVisible());
        QCOMPARE(nameOf(focused()), QString("btnAbbrechen"));
    }

    void theFolderDialogSpeaksGerman() {
        const TDemoMachine machine;
        TWizardDriver driver;
        driver.startWizard();
        QVERIFY(driver.waitForPage("FrameWillkommen"));
        driver.click("btnWeiter");
        QVERIFY(driver.waitForPage("FrameOrdnerAuswahl"));
        QString texts;
        QString title;
        // Set before the click, because the modal dialog runs its own event loop and click does
        // not return until it is closed. The timer fires inside that loop, copies the texts and
        // closes the dialog.
        QTimer::singleShot(100, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // Without a dialog the title stays empty, and the comparison after the click fails.
            if (dialog == nullptr) return;
            title = dialog->windowTitle();
            texts = visibleTexts(*dialog);
            dialog->reject();
        });
        driver.click("btnVerzeichnisSuchen");
        QCOMPARE(title, QString("Verzeichnisauswahl"));
        // Windows shows its own dialog, in the system's language; elsewhere the
        // dialog is Qt's, with Qt's German texts.
        if (Sample::SYSTEM_FOLDER_DIALOG) return;
        QVERIFY2(texts.contains("Abbrechen") && texts.contains("Suchen in"), qPrintable(texts));
        // A half-translated dialog would contain German and English texts, so the English ones
        // must be absent too.
        QVERIFY2(!texts.contains("Cancel") && !texts.contains("Look in"), qPrintable(texts));
    }

    void theEditsContextMenuSpeaksGerman() {
        QLineEdit edit(QStringLiteral("/srv/quendo"));
        // createStandardContextMenu leaves the menu to its caller, so the pointer deletes it.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        // Strips the mnemonic mark and the shortcut after the tab: "&Kopieren\tStrg+C" becomes
        // "Kopieren". The list is searched for whole entries, so any remainder would prevent a
        // match.
        for (const QAction* action : menu->actions())
            texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(texts.contains("Kopieren") && texts.contains("Einfügen"),
                 qPrintable(texts.join('|')));
    }

    // A session without a display is a thing of X11 and Wayland.
    void withoutADisplayItSaysSoInGermanAndEnds_data() {
        // An empty platform leaves QT_QPA_PLATFORM unset, so Qt chooses by itself; the other row
        // asks for X11 by name.
        QTest::addColumn<QString>("platform");
        QTest::newRow("unset") << QString();
        QTest::newRow("xcb") << QString("xcb");
    }

    void withoutADisplayItSaysSoInGermanAndEnds() {
        if (!Sample::DISPLAY_CAN_BE_MISSING) QSKIP("a session on this system always has a display");
        QFETCH(QString, platform);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test's own session may have a display or a chosen platform. The child process would
        // inherit them and start normally, so all three variables go.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        if (!platform.isEmpty()) environment.insert("QT_QPA_PLATFORM", platform);
        QProcess wizard;
        wizard.setProcessEnvironment(environment);
        wizard.start(KUVO_WIZARD_PATH, {});
        QVERIFY(wizard.waitForFinished(30000));
        // Qt itself aborts the process when no platform plugin can be loaded, which would count as
        // a crash. The program has to end in an orderly way with code 1.
        QCOMPARE(wizard.exitStatus(), QProcess::NormalExit);
        QCOMPARE(wizard.exitCode(), 1);
        const QString error = QString::fromUtf8(wizard.readAllStandardError());
        QVERIFY2(error.contains("grafische Sitzung") && error.contains("kuvo-online-check"),
                 qPrintable(error));
        // The user should read the program's own message, without Qt's technical lines from the
        // category qt.qpa beside it.
        QVERIFY2(!error.contains("qt.qpa"), qPrintable(error));
    }
};

// Supplies main() with a QApplication, which the widgets, the focus and the translations need. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TWizardKeyboardTest)
#include "WizardKeyboardTest.moc"
