// The application's last line of defence: what an exception escaping an event
// handler leaves in the log and in the error box, the default display before the
// handler exists, and a calculation that breaks down while the wizard waits for it.

#include <QProgressBar>
#include <QTest>
#include <algorithm>
#include <stdexcept>

#include "app/AnonymousExceptionEventHandler.h"
#include "app/MessageBox.h"
#include "app/dmimg.h"
#include "calculation/filter/Interfaces.h"
#include "framework/lang/Exceptions.h"
#include "tests/app/WizardDriver.h"

using namespace Quendo::Testing::Wizard;
using Quendo::System::Application::AnonymousExceptionEventHandler::TAnonymousExceptionEventHandler;
using Quendo::Testing::TTempDir;
namespace MessageBox = Quendo::KuvoOnlineCheck::GUI::MessageBox;
using eLOG_LEVEL = Quendo::System::Logging::Common::eLOG_LEVEL;

namespace {

// One call of the message box presenter, kept in the order of its two arguments, so
// FBoxes.push_back({text, caption}) fills the right members.
struct TBox {
    QString text;
    QString caption;
};

// The filter rules of the installation, breaking down at the database file.
using namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces;

// Wraps the real filter rules and changes a single answer. Every other query goes to FRules, so a
// calculation with this filter treats folders and other files as it does with the real rules until
// it asks about the database file.
class TBreakingFilter final : public IKuvoOnlineFilter {
public:
    explicit TBreakingFilter(std::shared_ptr<const IKuvoOnlineFilter> rules)
        : FRules(std::move(rules)) {}
    bool isExcludedFile(std::string_view file) const override {
        // Goes through the own getFileExclusion instead of FRules, so this query throws for the
        // database file too, whichever of the two the calculation uses.
        return getFileExclusion(file).isExcluded();
    }
    TExclusion getFileExclusion(std::string_view file) const override {
        // The comparison is case-sensitive and looks at the end of the path, so the file breaks
        // the calculation in whatever folder it lies. The text thrown here appears in quotes in
        // the message that aCalculationThatBreaksDownEndsTheProgram expects.
        if (file.ends_with("Buchungen.db")) throw std::runtime_error("Datenträger nicht lesbar");
        return FRules->getFileExclusion(file);
    }
    bool isExcludedFolder(std::string_view folder) const override {
        return FRules->isExcludedFolder(folder);
    }
    TExclusion getFolderExclusion(std::string_view folder) const override {
        return FRules->getFolderExclusion(folder);
    }
    bool isIncludedFolder(std::string_view folder) const override {
        return FRules->isIncludedFolder(folder);
    }
    std::shared_ptr<TFilterDictionary> getFilters() const override { return FRules->getFilters(); }
    std::shared_ptr<TFilterDictionary> getInclusionFilters() const override {
        return FRules->getInclusionFilters();
    }
    std::shared_ptr<TFilterDictionary> getExclusionFilters() const override {
        return FRules->getExclusionFilters();
    }
    std::shared_ptr<const TFolderSet> getExcludedFolders() const override {
        return FRules->getExcludedFolders();
    }

private:
    // Shares ownership, so the real rules stay alive after the user info has exchanged its own
    // pointer for the wrapper.
    const std::shared_ptr<const IKuvoOnlineFilter> FRules;
};

}  // namespace

class TFatalErrorTest : public QObject {
    Q_OBJECT

    std::shared_ptr<Quendo::Testing::TItemRecorder> FLog;
    // Filled by the presenter set in initTestCase and emptied by init before each test, so a test
    // counts only its own boxes.
    std::vector<TBox> FBoxes;

    // Answers the fatal entries at index from and later. Callers take from as the size of the log
    // before the step they examine: with 12 entries before and 15 after, only 12, 13 and 14 are
    // looked at.
    std::vector<Quendo::Testing::TItemRecorder::TEntry> fatalEntriesSince(std::size_t from) const {
        std::vector<Quendo::Testing::TItemRecorder::TEntry> fatal;
        const auto entries = FLog->entries();
        for (auto i = from; i < entries.size(); ++i) {
            if (entries[i].level == eLOG_LEVEL::LOG_LEVEL_FATAL) fatal.push_back(entries[i]);
        }
        return fatal;
    }

private slots:
    void initTestCase() {
        FLog = recordLog();
        setUpApplication();
        // The presenter stays in place for all tests of the class. It only records, so no modal
        // box holds up a test.
        MessageBox::setPresenter([this](const QString& text, const QString& caption) {
            FBoxes.push_back({text, caption});
        });
    }
    void init() { FBoxes.clear(); }

    void aMissingImageListIsShownByTheDefaultDisplay() {
        // Takes the compiled-in images out of the resource system, so the two objects built next
        // find none. With true as second argument the object keeps quiet about it; without it one
        // box appears. The macro declares a function where it stands and therefore has to be used
        // outside a namespace, as in this global class.
        Q_CLEANUP_RESOURCE(images);
        dmimg::TDMIMG1 silent(nullptr, true);
        QCOMPARE(silent.ImageList1->count(), 0);
        QVERIFY(FBoxes.empty());
        dmimg::TDMIMG1 loud(nullptr);
        // Registered again before the next checks, since a failing check leaves the function at
        // once. The object loud was built earlier and stays empty, while loaded finds its images.
        Q_INIT_RESOURCE(images);
        QCOMPARE(FBoxes.size(), std::size_t{1});
        QCOMPARE(FBoxes[0].text, QString("Die Resource IMAGES wurde nicht gefunden"));
        QCOMPARE(loud.ImageList1->count(), 0);

        dmimg::TDMIMG1 loaded(nullptr);
        QVERIFY(!loaded.ImageList1->getIcon(dmimg::IMAGE_HELP).isNull());
        QVERIFY(loaded.ImageList1->getIcon(0).isNull());
    }

    void theBoxShowsTheOwnMessageAndTheLogTheWholeChain() {
        using TAFMain = Quendo::KuvoOnlineCheck::GUI::Form::Main::TAFMain;
        // Both halves of the test count their fatal entries from this point.
        const auto from = FLog->entries().size();
        try {
            try {
                throw std::runtime_error("disk full");
            } catch (...) {
                // The inner exception travels as the cause of the outer one. The box names only
                // the outer message, the log joins both with a line break.
                throw Quendo::System::Exception("cannot write the report",
                                                std::current_exception());
            }
        } catch (...) {
            // The handler is called directly with a null first argument, so this test needs
            // neither an event nor a wizard.
            TAFMain::handleFatalException(nullptr, std::current_exception());
        }
        QCOMPARE(FBoxes.size(), std::size_t{1});
        QCOMPARE(FBoxes[0].caption, QString("KUVO-Online Check Fehler"));
        QCOMPARE(FBoxes[0].text, TAFMain::errorText("cannot write the report"));
        QVERIFY(FBoxes[0].text.startsWith(
            "Es ist folgender Fehler aufgetreten:\r\ncannot write the report\r\n"
            "Bitte wenden Sie sich an den IT-Service von Quendo.\r\n\r\nTelefon: "));
        QVERIFY(FBoxes[0].text.contains("\r\nE-Mail: "));
        const auto fatal = fatalEntriesSince(from);
        QVERIFY(fatal.size() >= 2);
        QCOMPARE(fatal[0].msg,
                 std::string("KuvoOnlineCheck Exception: cannot write the report\r\ndisk full"));
        QVERIFY(fatal[1].msg.find("cannot write the report") != std::string::npos);

        // init runs between test functions, not within one, so the second half has to empty the
        // list itself.
        FBoxes.clear();
        try {
            // An int has no message to show, so caption and text are the general ones, and only
            // the log names the type.
            throw 42;
        } catch (...) {
            TAFMain::handleFatalException(nullptr, std::current_exception());
        }
        QCOMPARE(FBoxes.size(), std::size_t{1});
        QCOMPARE(FBoxes[0].caption, QString("Unbekannter Fehler"));
        QCOMPARE(FBoxes[0].text, TAFMain::unknownErrorText());
        QVERIFY(
            FBoxes[0].text.startsWith("Es ist ein unbekannter Fehler aufgetreten. Bitte wenden Sie "
                                      "sich an den IT-Service von Quendo.\r\n\r\nTelefon: "));
        // Still counted from the start of the test, so the entries of the first half are included;
        // hence the search for one matching entry instead of a fixed index.
        const auto unknown = fatalEntriesSince(from);
        QVERIFY(std::any_of(unknown.begin(), unknown.end(), [](const auto& entry) {
            return entry.msg == "Unbekannte Exception: int";
        }));
    }

    void aHandlerNeedsItsFunction() {
        try {
            TAnonymousExceptionEventHandler handler(nullptr, {});
            // Reached only if the constructor accepts the empty function. QFAIL records the
            // failure and returns.
            QFAIL("no exception");
        } catch (const Quendo::System::EArgumentNilException& e) {
            QCOMPARE(std::string(e.what()), std::string("handler is nil"));
        }
    }

    void aCalculationThatBreaksDownEndsTheProgram() {
        using TAFMain = Quendo::KuvoOnlineCheck::GUI::Form::Main::TAFMain;
        // Declared before the driver, so it is in place for every click and is destroyed after the
        // wizard.
        TAnonymousExceptionEventHandler handler(qApp, &TAFMain::handleFatalException);
        const TTempDir temp;
        const std::string installation = makeInstallation(temp);
        TWizardDriver driver;
        driver.startWizard();
        QVERIFY(driver.waitForPage("FrameWillkommen"));
        driver.click("btnWeiter");
        QVERIFY(driver.waitForPage("FrameOrdnerAuswahl"));
        driver.typeFolder(QString::fromStdString(installation));
        driver.click("btnWeiter");
        QVERIFY(driver.waitForPage("FrameWeitereOrdner"));
        const auto userInfo = driver.window().getInfoContainer()->getUserInfo();
        // Exchanged on the last page before the calculation, so the pages before it have worked
        // with the real rules. The wrapper takes over the filter that is set at this moment.
        userInfo->setKuvoOnlineFilter(
            std::make_shared<TBreakingFilter>(userInfo->getKuvoOnlineFilter()));

        const auto from = FLog->entries().size();
        driver.click("btnWeiter");
        // The wait runs the event loop, in which the failure reaches the handler and the box is
        // recorded.
        QVERIFY(QTest::qWaitFor([this] { return !FBoxes.empty(); }, 10000));
        const QString message =
            "Bei der Berechnung ist ein Fehler aufgetreten: 'Datenträger nicht lesbar'.\r\n"
            "Das Programm wird beendet.";
        QCOMPARE(FBoxes[0].caption, QString("KUVO-Online Check Fehler"));
        QCOMPARE(FBoxes[0].text, TAFMain::errorText(message));
        const auto fatal = fatalEntriesSince(from);
        // Exactly two entries, the first with the whole message. The log is read from just before
        // the click, so entries from starting the wizard do not count.
        QCOMPARE(fatal.size(), std::size_t{2});
        QCOMPARE(QString::fromStdString(fatal[0].msg), "KuvoOnlineCheck Exception: " + message);

        // The bar of the one folder measured is full.
        const auto* bar = driver.find<QProgressBar>("ProgressBar");
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 100);
        // No further page and no second box.
        QTest::qWait(700);
        QCOMPARE(FBoxes.size(), std::size_t{1});
        QCOMPARE(driver.currentPage(), QString("FrameBerechnung"));
    }
};

// Creates the application object before the slots run, so qApp is valid in the tests. The moc file
// is included below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TFatalErrorTest)
#include "FatalErrorTest.moc"
