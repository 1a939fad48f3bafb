// The wizard as a user goes through it: the page sequence, the buttons and the
// close box on every page, the folder page's messages, and a whole run whose
// result and details equal the headless tool's for the same folder.

#include <QtTest/qtestspontaneevent.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <nlohmann/json.hpp>

#include "app/controls/AIconLinkLabel.h"
#include "app/details/BarChart.h"
#include "app/details/DetailsDialog.h"
#include "calculation/SizeDisplayHelper.h"
#include "tests/app/SamplePaths.h"
#include "tests/app/WizardDriver.h"

using namespace Quendo::Testing::Wizard;
using Quendo::KuvoOnlineCheck::GUI::Details::TBarChart;
using Quendo::KuvoOnlineCheck::GUI::Details::TDetailsDialog;
using Quendo::Testing::TTempDir;

// Walks the wizard window through its pages and compares what it shows with fixed German texts,
// with the page list and, for a full calculation, with the JSON of the headless tool. Tests that
// need sample folders create them before their own TWizardDriver, so window and page state end
// with the test. Small static helpers look widgets up by object name and read their state. FLog is
// shared between the tests: it is filled once at the start and keeps growing, so a reader must
// note where its own entries begin. Slots ending in _data supply rows for the slot of the same
// name.
class TWizardFlowTest : public QObject {
    Q_OBJECT

    std::shared_ptr<Quendo::Testing::TItemRecorder> FLog;

    // Reads the "text" property through Qt's meta-object system, so one helper serves labels and
    // buttons alike; a widget without that property yields an empty string. The name must exist in
    // the window, because the result of find is dereferenced at once.
    static QString text(TWizardDriver& driver, const char* name) {
        return driver.find<QWidget>(QString::fromLatin1(name))->property("text").toString();
    }
    // isVisible is also false when a parent is hidden, so a widget in a hidden row or page counts
    // as not visible.
    static bool visible(TWizardDriver& driver, const char* name) {
        return driver.find<QWidget>(QString::fromLatin1(name))->isVisible();
    }
    static bool enabled(TWizardDriver& driver, const char* name) {
        return driver.find<QWidget>(QString::fromLatin1(name))->isEnabled();
    }
    // A close request as the window manager sends it; answers whether it was taken.
    static bool closeBox(TWizardDriver& driver) {
        // A QCloseEvent starts out accepted, so the answer is false only if the window's handler
        // calls ignore() on it.
        QCloseEvent event;
        // Marks the event as coming from outside the program. Without the mark, a handler that
        // asks spontaneous() would take it for the program's own close().
        QSpontaneKeyEvent::setSpontaneous(&event);
        // notify, not sendEvent, which would take the spontaneous mark away.
        qApp->notify(&driver.window(), &event);
        return event.isAccepted();
    }

private slots:
    void initTestCase() {
        // QtTest runs this slot once before the test slots. The recorder comes first because it
        // has to be in place before the logging pipeline is used.
        FLog = recordLog();
        setUpApplication();
    }

    void startPageComesFirstAndBackReturnsToIt() {
        TWizardDriver driver;
        QCOMPARE(driver.pages(), QStringList{"FrameStart"});
        QVERIFY(!visible(driver, "panButtons"));
        QVERIFY(driver.window().isCloseCommandEnabled());
        // Centred in the page area with a 15-pixel gap.
        QCOMPARE(driver.find<QWidget>("btnHelpAndSupport")->pos(), QPoint(45, 144));
        // The second card starts at 430, so with the gap the first one ends at 415: it is 370
        // pixels wide, counted from its left edge at 45.
        QCOMPARE(driver.find<QWidget>("btnBerechnungStarten")->pos(), QPoint(430, 144));
        // Activating the window again adds no page.
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers at once, so the page count can be checked without a wait.
        QApplication::sendEvent(&driver.window(), &activate);
        QCOMPARE(driver.pages().size(), 1);

        driver.startWizard();
        QVERIFY(driver.waitForPage("FrameWillkommen"));
        QVERIFY(!driver.window().isCloseCommandEnabled());
        QVERIFY(!closeBox(driver));
        QCOMPARE(text(driver, "btnZurueck"), QString("Zurück"));
        QCOMPARE(text(driver, "btnWeiter"), QString("Weiter"));
        QCOMPARE(text(driver, "btnAbbrechen"), QString("Abbrechen"));
        driver.click("btnZurueck");
        QVERIFY(driver.waitForPage("FrameStart"));
        // One page again: going back removed the welcome page instead of just hiding it.
        QCOMPARE(driver.pages().size(), 1);
        QVERIFY(!visible(driver, "panButtons"));
        // The hidden row keeps its captions.
        QCOMPARE(text(driver, "btnAbbrechen"), QString("Abbrechen"));
        // The welcome page refused this same request, so the answer depends on the page that is
        // showing.
        QVERIFY(closeBox(driver));
    }

    void everyPageGoesBackAndKeepsTheCloseBoxShut_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("previous");
        QTest::newRow("welcome") << "FrameWillkommen"
                                 << "FrameStart";
        QTest::newRow("folder") << "FrameOrdnerAuswahl"
                                << "FrameWillkommen";
        QTest::newRow("question") << "FrameWeitereOrdner"
                                  << "FrameOrdnerAuswahl";
        QTest::newRow("folder tree") << "FrameWeitereOrdnerAuswahl"
                                     << "FrameWeitereOrdner";
    }

    void everyPageGoesBackAndKeepsTheCloseBoxShut() {
        QFETCH(QString, page);
        QFETCH(QString, previous);
        const TDemoMachine machine;
        TWizardDriver driver;
        QVERIFY(driver.goToFolderTree(machine.installation));
        // Goes back until page is current: for "welcome" that takes three clicks from the folder
        // tree, for "folder tree" none. The loop does not wait itself, so it relies on currentPage
        // naming the new page as soon as click returns.
        while (driver.currentPage() != page) {
            QVERIFY(!driver.window().isCloseCommandEnabled());
            driver.click("btnZurueck");
        }
        QVERIFY(!driver.window().isCloseCommandEnabled());
        QVERIFY(!closeBox(driver));
        QCOMPARE(text(driver, "btnZurueck"), QString("Zurück"));
        driver.click("btnZurueck");
        QVERIFY(driver.waitForPage(previous));
        // Pages behind are freed when left backwards.
        QCOMPARE(driver.pages().last(), previous);
    }

    // "<temp>" and "<installation>" are placeholders, since those folders are created in the test
    // itself. An empty message means that its label must stay hidden; weiter is the expected state
    // of the button.
    void folderPageMessages_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("message2");
        QTest::addColumn<bool>("weiter");
        const QString noInstallation =
            "Das gewählte Zielverzeichnis ist keine gültige Quendo-Installation.";
        QTest::newRow("drive root")
            << QString::fromStdString(Sample::DRIVE_ROOT)
            << "Das Stammverzeichnis des Laufwerks ist keine gültige Quendo Installation."
            << "Bitte wählen Sie ein gültiges Quendo-Verzeichnis aus." << false;
        QTest::newRow("no installation") << "<temp>" << noInstallation << QString() << false;
        QTest::newRow("emptied") << "" << noInstallation << QString() << false;
        QTest::newRow("valid") << "<installation>" << QString() << QString() << true;
        // A trailing delimiter is accepted. As the test also compares the stored folder with the
        // typed text, the delimiter must still be there afterwards.
        QTest::newRow("valid with delimiter")
            << QString::fromStdString(std::string("<installation>") +
                                      Quendo::Platform::PATH_DELIMITER)
            << QString() << QString() << true;
    }

    void folderPageMessages() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, message2);
        QFETCH(bool, weiter);
        const TTempDir temp;
        const std::string installation = makeInstallation(temp);
        typed.replace("<installation>", QString::fromStdString(installation));
        typed.replace("<temp>", QString::fromStdString(temp.path()));

        TWizardDriver driver;
        driver.startWizard();
        QVERIFY(driver.waitForPage("FrameWillkommen"));
        driver.click("btnWeiter");
        QVERIFY(driver.waitForPage("FrameOrdnerAuswahl"));
        // Nothing typed yet: no message, and nothing to go on with.
        QVERIFY(!visible(driver, "labMeldung"));
        QVERIFY(!visible(driver, "labMeldung2"));
        QVERIFY(!enabled(driver, "btnWeiter"));

        // The "x" makes the next call a real change. Without it the row "emptied" would put an
        // empty text into an empty edit, and the page would have nothing to react to.
        driver.typeFolder("x");
        driver.typeFolder(typed);
        QCOMPARE(visible(driver, "labMeldung"), !message.isEmpty());
        // The text is compared only for a label that should show; what a hidden one holds is left
        // open.
        if (!message.isEmpty()) QCOMPARE(text(driver, "labMeldung"), message);
        QCOMPARE(visible(driver, "labMeldung2"), !message2.isEmpty());
        if (!message2.isEmpty()) QCOMPARE(text(driver, "labMeldung2"), message2);
        QCOMPARE(enabled(driver, "btnWeiter"), weiter);
        // The user info takes the text exactly as typed, even when the folder is refused or the
        // edit is empty.
        QCOMPARE(QString::fromStdString(
                     driver.window().getInfoContainer()->getUserInfo()->getQuendoDir()),
                 typed);
    }

    void enterGoesOnAndTheQuestionSetsTheCaption() {
        const TTempDir temp;
        const std::string installation = makeInstallation(temp);
        TWizardDriver driver;
        driver.startWizard();
        QVERIFY(driver.waitForPage("FrameWillkommen"));
        QTest::keyClick(&driver.window(), Qt::Key_Return);
        QVERIFY(driver.waitForPage("FrameOrdnerAuswahl"));
        driver.typeFolder(QString::fromStdString(installation));
        // Key_Enter is the key of the number pad, Key_Return above the main one; both have to lead
        // on.
        QTest::keyClick(driver.find<QLineEdit>("edtQuendoInstallDir"), Qt::Key_Enter);
        QVERIFY(driver.waitForPage("FrameWeitereOrdner"));
        QVERIFY(driver.window().getInfoContainer()->getUserInfo()->getKuvoOnlineFilter() !=
                nullptr);

        QCOMPARE(text(driver, "btnWeiter"), QString("Berechnung starten"));
        // The click goes to the indicator at the left. QTest would otherwise aim at the centre,
        // where a radio button takes no click if its text ends before that point.
        QTest::mouseClick(driver.find<QRadioButton>("rbtJa"), Qt::LeftButton, {}, QPoint(8, 10));
        QCOMPARE(text(driver, "btnWeiter"), QString("Weiter"));
        QTest::mouseClick(driver.find<QRadioButton>("rbtNein"), Qt::LeftButton, {}, QPoint(8, 10));
        QCOMPARE(text(driver, "btnWeiter"), QString("Berechnung starten"));

        // Back and forth keeps the pages' state.
        driver.click("btnZurueck");
        QVERIFY(driver.waitForPage("FrameOrdnerAuswahl"));
        QCOMPARE(driver.find<QLineEdit>("edtQuendoInstallDir")->text(),
                 QString::fromStdString(installation));
        QVERIFY(enabled(driver, "btnWeiter"));
    }

    void wholeRunShowsTheHeadlessToolsResult() {
        const TTempDir temp;
        const std::string installation = makeInstallation(temp);
        const QByteArray output = headlessJson(KUVO_CLI_PATH, installation);
        // Empty output means that the tool failed or ran too long. Stopping here also keeps the
        // parser from throwing on it.
        QVERIFY(!output.isEmpty());
        const auto json = nlohmann::json::parse(output.toStdString());

        TWizardDriver driver;
        QVERIFY(driver.goToQuestion(installation));
        // Earlier tests have logged into the same recorder. With this count the scan further down
        // starts at the first entry of this run.
        const auto logged = FLog->entries().size();
        driver.click("btnWeiter");
        QVERIFY(driver.waitForPage("FrameErgebnis"));
        // Carries out pending deleteLater() calls, so that the page list checked below no longer
        // holds pages that are merely waiting to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        using Quendo::KuvoOnlineCheck::Common::TSizeDisplayHelper;
        // Formats the tool's byte counts with the program's own helper, so the comparison is
        // between texts as the user sees them. Both keys must exist, because operator[] on a const
        // json object does not add a missing one.
        const auto size = [&json](const char* group, const char* field) {
            return QString::fromStdString(TSizeDisplayHelper::getBeautifiedSizeString(
                json[group][field].get<std::uint64_t>(), 0, "  "));
        };
        QCOMPARE(text(driver, "lbQuendoOrgSize"), size("quendo", "originalBytes"));
        QCOMPARE(text(driver, "lbQuendoTotalSize"), size("quendo", "compressedBytes"));
        QCOMPARE(text(driver, "lbKuvoOnlinePackage"),
                 QString::fromStdString(json["recommendedPackage"].get<std::string>()));
        // The question was left at "Nein", so there are no additional folders and their lines stay
        // hidden.
        QVERIFY(!visible(driver, "lbOtherSource"));
        QVERIFY(!visible(driver, "lbOtherSourceOrgSize"));

        // The calculation page is gone; every other page stays.
        QCOMPARE(driver.pages(), (QStringList{"FrameStart", "FrameWillkommen", "FrameOrdnerAuswahl",
                                              "FrameWeitereOrdner", "FrameErgebnis"}));
        QVERIFY(driver.window().isCloseCommandEnabled());
        QVERIFY(!visible(driver, "btnZurueck"));
        QCOMPARE(text(driver, "btnWeiter"), QString("Kundenbereich öffnen"));
        QCOMPARE(driver.find<QWidget>("btnWeiter")->width(), 150);
        QCOMPARE(text(driver, "btnAbbrechen"), QString("Beenden"));

        QStringList messages;
        const auto entries = FLog->entries();
        for (auto i = logged; i < entries.size(); ++i) {
            messages << QString::fromStdString(entries[i].msg);
        }
        // Index of the first message that starts with prefix, or -1. It counts within messages, so
        // 0 is the first entry of this run.
        const auto at = [&messages](const QString& prefix) {
            for (int i = 0; i < messages.size(); ++i) {
                if (messages[i].startsWith(prefix)) return i;
            }
            return -1;
        };
        QVERIFY(at("Starting calculation ...") >= 0);
        const int finished = at("Calculation finished ...");
        // Covers a missing end message as well: finished would be -1, which is not greater than
        // the start's index of 0 or more.
        QVERIFY(finished > at("Starting calculation ..."));
        // The title and the line of 119 equal signs are one log entry, joined by CR LF; the six
        // lines after it are entries of their own.
        const QStringList summary{"Calculation summary:\r\n" + QString(119, '='),
                                  "Files checked for cloud-backup : ",
                                  "Quendo org. size               : ",
                                  "Quendo compr. size             : ",
                                  "Additional dirs org. size      : ",
                                  "Additional dirs compr. size    : ",
                                  "Recommended package            : "};
        for (int i = 0; i < summary.size(); ++i) {
            // The summary has to follow the end message directly and in this order. value() gives
            // an empty string past the end, so a log that is too short fails the check without an
            // index error.
            QVERIFY2(messages.value(finished + 1 + i).startsWith(summary[i]),
                     qPrintable(summary[i]));
        }
        // This is summary[1], the second entry after the end message. The number is right-aligned
        // in 15 characters: 42 would get 13 spaces in front.
        QCOMPARE(messages.value(finished + 2),
                 QString("Files checked for cloud-backup : %1")
                     .arg(json["filesProcessed"].get<unsigned>(), 15));

        // The link beside the package opens the details, the same as the headless
        // tool's: the ledger's rules and the largest folders.
        auto* link = driver.find<Quendo::Controls::TAIconLinkLabel>("detailsLink");
        QVERIFY(link->isVisible());
        QCOMPARE(link->text(), QString("Details"));
        // Emitting the signal runs the link's handler directly, without mouse or focus.
        emit link->clicked();
        auto* dialog = driver.window().findChild<TDetailsDialog*>();
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->windowTitle(), QString("Details zum Ergebnis"));
        QStringList rules, folders, bars;
        for (const auto& rule : json["excluded"]["rules"]) {
            rules << QString::fromStdString(rule["rule"].get<std::string>());
        }
        for (const auto& folder : json["largestFolders"]) {
            folders << QString::fromStdString(folder["path"].get<std::string>());
        }
        const auto* table = dialog->findChild<QTableWidget*>("tblRegeln");
        QStringList shownRules;
        for (int row = 0; row < table->rowCount(); ++row) shownRules << table->item(row, 0)->text();
        for (const auto& bar : dialog->findChild<TBarChart*>("chartOrdner")->getBars()) {
            bars << bar.name;
        }
        // Two empty lists would be equal, so this makes sure that the comparison below has
        // something to compare.
        QVERIFY(!rules.isEmpty());
        QCOMPARE(shownRules, rules);
        // Comparing the lists covers the order too: the bars must stand in the tool's sequence.
        QCOMPARE(bars, folders);
        // The share has exactly one decimal, after a comma or a point: both "(12,5 %)" and "(12.5
        // %)" match.
        QVERIFY(dialog->findChild<QLabel*>("lbPaketauslastung")
                    ->text()
                    .contains(QRegularExpression(" von 3 GB belegt \\(\\d+[,.]\\d %\\)")));
        dialog->close();
    }

    void cancelLeadsToTheAbortPage_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("welcome") << "FrameWillkommen";
        QTest::newRow("folder") << "FrameOrdnerAuswahl";
        QTest::newRow("question") << "FrameWeitereOrdner";
        QTest::newRow("calculation") << "FrameBerechnung";
    }

    void cancelLeadsToTheAbortPage() {
        QFETCH(QString, page);
        const TTempDir temp;
        const std::string installation = makeInstallation(temp);
        TWizardDriver driver;
        const QStringList way{"FrameWillkommen", "FrameOrdnerAuswahl", "FrameWeitereOrdner",
                              "FrameBerechnung"};
        driver.startWizard();
        // Clicks forward until page is reached. For "FrameWeitereOrdner" that is welcome, click,
        // folder, type, click, question, stop.
        for (const QString& next : way) {
            QVERIFY(driver.waitForPage(next));
            if (next == page) break;
            // The button stays disabled until a valid folder is typed, so the click below would do
            // nothing without this.
            if (next == "FrameOrdnerAuswahl")
                driver.typeFolder(QString::fromStdString(installation));
            driver.click("btnWeiter");
        }
        driver.click("btnAbbrechen");
        QVERIFY(driver.waitForPage("FrameAbbruch"));
        // The cancelled page is kept behind the abort page, the calculation page included.
        QVERIFY(driver.pages().contains(page));
        QVERIFY(!driver.window().isCloseCommandEnabled());
        QVERIFY(!visible(driver, "btnZurueck"));
        QVERIFY(!visible(driver, "btnWeiter"));
        QCOMPARE(text(driver, "btnAbbrechen"), QString("Beenden"));
        // A cancelled calculation never shows its result.
        QTest::qWait(700);
        QCOMPARE(driver.currentPage(), QString("FrameAbbruch"));

        // "Beenden" ends the program.
        QTimer::singleShot(0, [&driver] { driver.click("btnAbbrechen"); });
        // If the button does not end the loop, this timer does so with 99, and the test fails
        // instead of hanging.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
        // The click above is queued with a timer because quitting has an effect only on an event
        // loop that is already running.
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void networkStartExplainsWhereToStart() {
        const TTempDir temp;
        const std::string installation = makeInstallation(temp);
        for (const auto& [exe, network] : std::vector<std::pair<std::string, bool>>{
                 {Sample::PROGRAM_ON_SHARE, true}, {Sample::PROGRAM_ON_LOCAL_DISK, false}}) {
            // Must stand before the driver, whose start page reads this machine. Being destroyed
            // in reverse order, the window is gone before the real machine comes back.
            const TFileServerStart server(temp, installation, exe);
            TWizardDriver driver;
            // Nothing has been typed: the folder comes from the server's installation file.
            QCOMPARE(QString::fromStdString(
                         driver.window().getInfoContainer()->getUserInfo()->getQuendoDir()),
                     QString::fromStdString(installation));
            driver.startWizard();
            if (!network) {
                QVERIFY(driver.waitForPage("FrameWillkommen"));
                continue;
            }
            QVERIFY(driver.waitForPage("FrameStartViaNetwork"));
            const QString shown = text(driver, "ALabel2");
            QVERIFY2(
                shown.contains("Melden Sie sich am Server »QSRV01« als Windows Administrator an"),
                qPrintable(shown));
            // The last line is the server's physical path, indented by four spaces, and not the
            // share through which the program was started.
            QVERIFY(shown.endsWith(QString::fromStdString("\r\n    " + Sample::SERVER_PATH)));
            QVERIFY(!visible(driver, "btnWeiter"));
            QCOMPARE(text(driver, "btnAbbrechen"), QString("Beenden"));
        }
    }
};

// Creates the QApplication and runs the slots without entering its event loop, which is why the
// tests wait explicitly or call exec() themselves.
QTEST_MAIN(TWizardFlowTest)
#include "WizardFlowTest.moc"
