// The details dialog on its own (the result page's link that opens it is tested in
// the whole run of WizardFlowTest): without details, measuring on request, and the
// saved report.

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QTest>

#include "app/MessageBox.h"
#include "app/details/DetailsDialog.h"
#include "app/details/HeadroomBar.h"
#include "app/details/PdfReport.h"
#include "calculation/CalculationResults.h"
#include "framework/lang/Monads.h"
#include "platform/Locale.h"
#include "tests/app/WizardDriver.h"
#include "tests/support/Links.h"

using namespace Quendo::Testing::Wizard;
using namespace Quendo::KuvoOnlineCheck;
using CalculationDetails::eExclusionCause;
using CalculationDetails::TCalculationDetails;
using GUI::Details::TDetailsDialog;
using Quendo::System::Lang::Functional::Monads::TOptional;
using Quendo::Testing::TTempDir;

namespace {

// A result of 2.5 GiB compressed in the 3 GB package, with other sources.
std::shared_ptr<InfoContainer::TInfoContainer> containerWith(
    std::shared_ptr<const TCalculationDetails> details,
    Common::eKuvoOnlineUnit unit = Common::KOU_3_GB) {
    auto container = std::make_shared<InfoContainer::TInfoContainer>();
    const auto user = container->getUserInfo();
    user->setQuendoDir("/srv/Quendo/");
    user->setKuvoOnlineDirs({"/srv/Quendo/", "/home/buero/Dokumente/"});
    user->setSelectAdditionalDirs(true);
    // The 2.0 and 0.5 GiB add up to the 2.5 the headroom sentence shows: 2.5 of 3 GB is 83.3 %.
    container->setCalculationResults(TOptional<Common::TCalculationResultsRef>::from(
        std::make_shared<CalculationResults::TCalculationResults>(
            2.0 * 1073741824, 5.0 * 1073741824, 0.5 * 1073741824, 1.0 * 1073741824, unit)));
    // With nullptr the container gets no details at all, which is not the same as details that are
    // empty.
    if (details) {
        container->setCalculationDetails(
            TOptional<InfoContainer::TCalculationDetailsRef>::from(std::move(details)));
    }
    return container;
}

// Rules in both groups, many excluded folders and full largest lists: the longest
// report there is.
std::shared_ptr<TCalculationDetails> fullDetails() {
    auto details = std::make_shared<TCalculationDetails>();
    for (int i = 0; i < 12; ++i) {
        CalculationDetails::TLedgerRow row;
        row.rule = "Regel " + std::to_string(i + 1);
        // Count first, then bytes: the first rule gets 10 and 12,000,000, the last one 21 and
        // 1,000,000, so counts rise while sizes fall.
        row.quendo = {static_cast<std::uint64_t>(10 + i), 1'000'000ull * (12 - i)};
        row.additional = {1, 5'000};
        details->exclusions.push_back(row);
    }
    // More folders than the report lists by name: it shows 12 and sums up the other 28 in one
    // line.
    for (int i = 0; i < 40; ++i) {
        details->excludedFolders.push_back({"/srv/Quendo/Daten/Archiv " + std::to_string(i),
                                            eExclusionCause::EXCLUDED_FOLDER, "/srv/quendo/daten",
                                            CalculationDetails::TFileSum{3, 30'000}});
    }
    for (std::size_t i = 0; i < TCalculationDetails::LARGEST_KEPT; ++i) {
        // Falls by 80 MB per entry, so the list is in order, largest first. The value is unsigned
        // and stays above zero for up to 12 entries: the twelfth has 20,000,000.
        const std::uint64_t size = 900'000'000 - i * 80'000'000;
        details->largestFolders.push_back(
            {"/srv/Quendo/Daten/Mandant " + std::to_string(i) + "/Buchhaltung/Belege", size,
             size / 2});
        // Makes a different file type for each entry: ".adb", ".bdb", ".cdb" and so on.
        details->largestTypes.push_back(
            {"." + std::string(1, static_cast<char>('a' + i)) + "db", size, size / 3});
    }
    return details;
}

// Qt's PDF writer names each page object so; the page tree is "/Type /Pages".
int pdfPages(const QByteArray& pdf) {
    return static_cast<int>(pdf.count("/Type /Page\n"));
}

}  // namespace

// Qt Test runs the private slots in the order they are written. Each test builds its own container
// and dialog; the save chooser and the message presenter are shared by the whole process, so the
// test that sets them also takes them back.
class TDetailsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test, so the application is set up by the time a
    // dialog is created.
    void initTestCase() { setUpApplication(); }

    void withoutDetailsTheDialogShowsTheHeadroomAlone() {
        TDetailsDialog dialog(containerWith(nullptr), nullptr);
        auto* tabs = dialog.findChild<QTabWidget*>("tabDetails");
        // The second tab needs the calculation's details, so it must be disabled without them.
        QVERIFY(!tabs->isTabEnabled(1));
        // The sentence is written with the system's decimal separator, so the expected text takes
        // it from there instead of fixing a comma.
        const QString sep = QString::fromStdString(Quendo::Platform::decimalSeparator());
        QVERIFY(dialog.findChild<QLabel*>("lbPaketauslastung")
                    ->text()
                    .startsWith("2" + sep + "5 GB von 3 GB belegt (83" + sep + "3 %)."));
    }

    // Without a package the sentence says so, once: no bar repeats it.
    void withoutAPackageTheTextSaysSoOnce() {
        TDetailsDialog dialog(containerWith(nullptr, Common::KOU_NONE), nullptr);
        // Shown first because a widget in a window that is not shown is never visible, and the
        // check on the bar would then pass for the wrong reason.
        dialog.show();
        QCOMPARE(dialog.findChild<QLabel*>("lbPaketauslastung")->text(),
                 QString("Kein Paket ist groß genug."));
        QVERIFY(!dialog.findChild<QWidget*>("barPaket")->isVisible());
        QImage image(200, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Keeps the white image: Qt shares the pixels only until the painter changes image, and
        // then blank stays as it was.
        QImage blank = image;
        QPainter painter(&image);
        // The missing package is passed as std::nullopt together with a huge size; nothing at all
        // may be painted, not even a frame.
        GUI::Details::paintHeadroomBar(painter, QRectF(0, 0, 200, 40), std::nullopt, 1e12,
                                       dialog.font());
        // Painting must be finished before the image is compared.
        painter.end();
        QCOMPARE(image, blank);
    }

    // Ticking the box measures the link on a thread of its own; the sizes are kept
    // for the report.
    void measuringGivesTheLinkItsSize() {
        // Declared before the dialog and so destroyed after it: the folders are there for as long
        // as the dialog may measure them.
        const TTempDir temp;
        temp.writeFile("Archiv/a.pdf", 4'000);
        temp.writeFile("Archiv/2023/b.txt", 1'000);
        Quendo::Testing::makeFolderLink(temp / "Archiv", temp / "Verweis");
        auto details = std::make_shared<TCalculationDetails>();
        // The last field is the size. Left empty, it means not measured, which the table must say
        // in words rather than as zero.
        details->excludedFolders.push_back({temp / "Verweis", eExclusionCause::LINK, "", {}});
        const auto container = containerWith(details);
        TDetailsDialog dialog(container, nullptr);
        auto* table = dialog.findChild<QTableWidget*>("tblOrdner");
        QCOMPARE(table->item(0, 2)->text(), QString("nicht gemessen"));
        dialog.findChild<QCheckBox*>("chkMessen")->setChecked(true);
        // The macro keeps the event loop running while it waits, so the result from the measuring
        // thread can reach the dialog.
        QTRY_VERIFY(!dialog.isMeasuring());
        // The two files behind the link, one of them in a sub-folder, so the measuring goes down
        // the whole tree.
        QCOMPARE(table->item(0, 2)->text(), QString("2"));
        // Once everything is measured there is nothing left to ask for, so the box can no longer
        // be used.
        QVERIFY(!dialog.findChild<QCheckBox*>("chkMessen")->isEnabled());
        // Read back from the container, not from the dialog, since the report is built from the
        // container. 4,000 + 1,000 bytes make the 5,000 below.
        const auto kept = container->getCalculationDetails().get()->excludedFolders.at(0).size;
        QVERIFY(kept.has_value());
        QCOMPARE(kept->bytes, 5'000u);
    }

    // Further hard links get a row of their own after the rules', in the dialog and
    // in the report.
    void furtherHardLinksHaveALedgerRow() {
        // No rule has excluded anything here, so the row for the links is the only one in the
        // table.
        auto details = std::make_shared<TCalculationDetails>();
        details->furtherLinks.quendo = {2, 20'000'000};
        const auto container = containerWith(details);
        TDetailsDialog dialog(container, nullptr);
        auto* table = dialog.findChild<QTableWidget*>("tblRegeln");
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QString("Weitere Hardlinks (nur einmal gezählt)"));
        QCOMPARE(table->item(0, 2)->text(), QString("2"));
        // The count for the further sources, which were not set: it shows as 0 rather than staying
        // empty.
        QCOMPARE(table->item(0, 4)->text(), QString("0"));
        const QString report =
            GUI::Details::buildReportDocument(GUI::Details::reportContentOf(*container))
                ->toPlainText();
        QVERIFY(report.contains("Weitere Hardlinks (nur einmal gezählt)"));
        // The links alone are enough for the section not to be reported as empty.
        QVERIFY(!report.contains("Nichts."));
    }

    // The longest report still fits two A4 pages, in German, with everything the
    // IT service needs.
    void reportHoldsEverythingOnAtMostTwoPages() {
        // Taken as a copy so that the computer's name and the time can be fixed; otherwise the
        // expected text would change with the machine and the day.
        GUI::Details::TReportContent content =
            GUI::Details::reportContentOf(*containerWith(fullDetails()));
        content.computerName = "BUERO-PC";
        content.created = QDateTime(QDate(2026, 3, 9), QTime(14, 5));
        const QString text = GUI::Details::buildReportDocument(content)->toPlainText();
        // Each part stands for a section or a limit of the report. "Regel 12" shows that no rule
        // is cut off, while of the 40 folders 12 are named and 28 only counted.
        for (const QString& part :
             {QString("Erstellt am 09.03.2026 um 14:05 Uhr auf dem Computer BUERO-PC"),
              QString("Sicherungsquellen"), QString("/srv/Quendo/"),
              QString("/home/buero/Dokumente/"), QString("Größe Quendo Ordner:"),
              QString("Größe weiterer Sicherungsquellen:"),
              QString("Wir empfehlen Ihnen mit dem folgenden Paket zu starten: 3 GB"),
              QString("Paketauslastung"), QString("Von der Sicherung ausgenommen"),
              QString("Regel 12"), QString("Ausgenommene Ordner"),
              QString("und 28 weitere Ordner")}) {
            // Names the missing part when it fails, which a plain QVERIFY in a loop would not.
            QVERIFY2(text.contains(part), qPrintable(part));
        }
        QVERIFY(text.contains(content.version));

        // The PDF is written into memory, so this test needs no file.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(GUI::Details::writeReportPdf(content, buffer));
        QVERIFY(buffer.data().startsWith("%PDF-"));
        const int pages = pdfPages(buffer.data());
        // The lower bound matters too: if the writer named its pages differently, the count would
        // be 0 and would pass the upper bound.
        QVERIFY2(pages >= 1 && pages <= 2, qPrintable(QString::number(pages)));
    }

    // Runs the button twice with the same dialog, first with a target that can be written and then
    // with one that cannot. The chooser and the presenter are replaced, so no window waits for a
    // user.
    void savingWritesTheFileOrSaysWhyNot() {
        const TTempDir temp;
        QStringList errors;
        GUI::MessageBox::setPresenter(
            [&errors](const QString& text, const QString&) { errors << text; });
        QString target = QString::fromStdString(temp / "Bericht.pdf");
        // Holds target by reference, so changing it below redirects the second click. Any other
        // suggested name gets an empty answer, no file is written, and the test fails at opening
        // it.
        TDetailsDialog::setSaveFileChooser([&target](QWidget*, const QString& suggested) {
            return suggested.endsWith("Kuvo-Online-Ergebnis.pdf") ? target : QString();
        });
        TDetailsDialog dialog(containerWith(fullDetails()), nullptr);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnSpeichern"), Qt::LeftButton);
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(5) == "%PDF-");
        QVERIFY(errors.isEmpty());
        QVERIFY(dialog.findChild<QLabel*>("lbGespeichert")->text().endsWith("Bericht.pdf"));

        // The folder "fehlt" was never created, so the file cannot be written there.
        target = QString::fromStdString(temp / "fehlt/Bericht.pdf");
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnSpeichern"), Qt::LeftButton);
        // Exactly one message: the first click must not have reported anything, and the failure is
        // reported once.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith("Das Ergebnis konnte nicht gespeichert werden:\n" + target));
        // Both functions refer to variables of this test, so they must be gone before it returns.
        TDetailsDialog::setSaveFileChooser({});
        GUI::MessageBox::setPresenter({});
    }
};

QTEST_MAIN(TDetailsTest)
#include "DetailsTest.moc"
