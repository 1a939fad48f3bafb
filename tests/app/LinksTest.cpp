// The six links of the wizard: each asks the URL table for its address and opens it
// unchanged, the wizard staying where it is; a table that fails ends the program
// through the exception display.

#include <QTest>
#include <QToolButton>

#include "app/AnonymousExceptionEventHandler.h"
#include "app/HelpLinks.h"
#include "app/MessageBox.h"
#include "framework/diagnostics/ServiceLocator.h"
#include "framework/security/URLProviderService.h"
#include "framework/security/URLProviderServiceDefault.h"
#include "tests/app/SamplePaths.h"
#include "tests/app/WizardDriver.h"

using namespace Quendo::Testing::Wizard;
using Quendo::Communication::Common::URLProvider::Common::eKundenURL;
using Quendo::Communication::Common::URLProvider::Common::IURLProviderService;
using Quendo::Communication::Common::URLProvider::Service::TURLProvider;
using Quendo::Testing::TTempDir;
namespace HelpLinks = Quendo::KuvoOnlineCheck::GUI::HelpLinks;
namespace Locator = Quendo::System::Utils::ServiceLocator;

namespace {

// A URL service whose table cannot be used.
class TBrokenTable final : public IURLProviderService {
public:
    std::string getURL(const std::string& identifier) override {
        // The identifier is built into the text, so the message box shown later proves which
        // address the link asked for.
        throw Quendo::System::Exception("failed to get URL for " + identifier +
                                        "\r\nsignature verification failed");
    }
};

}  // namespace

// Qt Test runs initTestCase first and the other slots in the order they stand here. The opener set
// there writes each address into FOpened, which openedBy empties before a click and reads after
// it. The table is checked against fixed endings first, because the later slots take their
// expected addresses from that same table.
class TLinksTest : public QObject {
    Q_OBJECT

    QStringList FOpened;

    // Clicks widget and answers what was opened meanwhile.
    QStringList openedBy(QWidget* widget) {
        FOpened.clear();
        // Without a point Qt Test would click the centre; this one lies three pixels in from the
        // top left corner. The click is handled before the call returns, so FOpened can be read
        // straight away.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, 3));
        return FOpened;
    }
    static QString address(eKundenURL id) {
        return QString::fromStdString(TURLProvider::getURL(id));
    }

private slots:
    void initTestCase() {
        recordLog();
        setUpApplication();
        // The opener stays in place for the whole run, so it covers every window the slots create.
        HelpLinks::setUrlOpener([this](const QUrl& url) { FOpened << url.toString(); });
    }

    void theTableHoldsTheThreeAddresses() {
        // Only the end of the address is compared, which leaves the host in front of it open.
        QVERIFY(address(eKundenURL::FAQKuvoOnline)
                    .endsWith("/faq/it-loesungen/kuvo-online/kuvo-online-leistungsumfang.php"));
        QVERIFY(address(eKundenURL::FAQKuvoOnlineCheck)
                    .endsWith("/faq/it-loesungen/kuvo-online/kuvo-online-check.php"));
        QVERIFY(address(eKundenURL::KUVOOnline).endsWith("/kuvoonline"));
    }

    void everyLinkOpensItsAddress() {
        const TDemoMachine machine;
        TWizardDriver driver;
        // Comparing whole lists also checks the count: a click that opened the address twice would
        // give two entries and fail.
        const QStringList faq{address(eKundenURL::FAQKuvoOnline)};
        QCOMPARE(openedBy(driver.find<QToolButton>("ToolButton")),
                 QStringList{address(eKundenURL::FAQKuvoOnlineCheck)});
        QCOMPARE(openedBy(driver.find<QWidget>("btnHelpAndSupport")), faq);
        // The second click shows that the link still works after its first use; FOpened was
        // emptied in between, so one entry is expected again.
        QCOMPARE(openedBy(driver.find<QWidget>("btnHelpAndSupport")), faq);
        QCOMPARE(driver.currentPage(), QString("FrameStart"));

        QVERIFY(driver.goToQuestion(machine.installation));
        // No answer is chosen on the question page, so the preset one applies and the wizard goes
        // straight to the result, without the folder tree.
        driver.click("btnWeiter");
        QVERIFY(driver.waitForPage("FrameErgebnis"));
        QCOMPARE(openedBy(driver.find<QWidget>("faqLink")), faq);
        // On the earlier pages a button of this name leads onwards; here it opens an address and
        // the page must stay.
        QCOMPARE(openedBy(driver.find<QWidget>("btnWeiter")),
                 QStringList{address(eKundenURL::KUVOOnline)});
        QCOMPARE(driver.currentPage(), QString("FrameErgebnis"));
    }

    void theAbortAndNetworkPagesLinkTheFaq() {
        const QStringList faq{address(eKundenURL::FAQKuvoOnline)};
        {
            // The inner block destroys this window before the file server's environment is set for
            // the next one.
            TWizardDriver driver;
            driver.startWizard();
            QVERIFY(driver.waitForPage("FrameWillkommen"));
            driver.click("btnAbbrechen");
            QVERIFY(driver.waitForPage("FrameAbbruch"));
            QCOMPARE(openedBy(driver.find<QWidget>("AIconLinkLabel1")), faq);
        }
        const TTempDir temp;
        // The server is set up before the window is built, and being declared earlier it also
        // outlives it.
        const TFileServerStart server(temp, makeInstallation(temp), Sample::PROGRAM_ON_SHARE);
        TWizardDriver driver;
        driver.startWizard();
        QVERIFY(driver.waitForPage("FrameStartViaNetwork"));
        QCOMPARE(openedBy(driver.find<QWidget>("faqLink")), faq);
    }

    void aBrokenTableEndsTheProgram() {
        using Quendo::KuvoOnlineCheck::GUI::Form::Main::TAFMain;
        QStringList boxes;
        // Caption and text are joined with a colon, which is the form the check on boxes[0]
        // expects.
        Quendo::KuvoOnlineCheck::GUI::MessageBox::setPresenter(
            [&boxes](const QString& text, const QString& caption) {
                boxes << caption + ": " + text;
            });
        Quendo::System::Application::AnonymousExceptionEventHandler::TAnonymousExceptionEventHandler
            handler(qApp, &TAFMain::handleFatalException);
        const auto locator = Locator::getServiceLocator();
        // This takes the place of the working table, so the next click on a link makes getURL
        // throw.
        locator->registerService<IURLProviderService>(std::make_shared<TBrokenTable>());

        TWizardDriver driver;
        // The exception comes before there is an address to open, so the opener is not called and
        // the list stays empty.
        QVERIFY(openedBy(driver.find<QToolButton>("ToolButton")).isEmpty());
        QCOMPARE(boxes.size(), 1);
        QVERIFY(
            boxes[0].startsWith("KUVO-Online Check Fehler: Es ist folgender Fehler aufgetreten:\r\n"
                                "failed to get URL for KUNDENFAQKUVOONLINECHECK"));

        // The locator is shared by the process, so the default table is put back for whatever asks
        // for an address next.
        locator->registerService<IURLProviderService>(
            std::make_shared<Quendo::Communication::Common::URLProvider::ServiceDefault::
                                 TURLProviderServiceDefault>());
        Quendo::KuvoOnlineCheck::GUI::MessageBox::setPresenter({});
    }
};

QTEST_MAIN(TLinksTest)
#include "LinksTest.moc"
