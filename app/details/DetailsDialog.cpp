/*
 * Shows the stored result of a calculation, measures on request the excluded folders that have no
 * size yet, and writes the report. showDetails fills both tabs from the information container. A
 * tick in the box starts a worker thread that computes a new details object; measurementFinished,
 * back on the GUI thread, puts it into the container and refills the folder table. The worker
 * touches no widget and uses only the abort flag, the logged-in details and the pointer for its
 * result. FMeasurement is set from the start of a measurement until its end is handled, which
 * keeps a second one from starting.
 */
#include "app/details/DetailsDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QStandardPaths>

#include "app/ExceptionHandlerBase.h"
#include "app/MessageBox.h"
#include "app/details/DetailsTexts.h"
#include "app/details/PdfReport.h"
#include "calculation/FolderMeasurement.h"
#include "framework/lang/Monads.h"
#include "framework/logging/NullLogger.h"

namespace Quendo::KuvoOnlineCheck::GUI::Details {

namespace {

using Quendo::System::Application::ExceptionHandlerBase::guarded;
using Quendo::System::Lang::Functional::Monads::TOptional;

const QString REPORT_FILE = QStringLiteral("Kuvo-Online-Ergebnis.pdf");

// One chooser for the whole process, empty until setSaveFileChooser is called. The reference lets
// callers both replace and call it.
TDetailsDialog::TSaveFileChooser& saveFileChooser() {
    static TDetailsDialog::TSaveFileChooser chooser;
    return chooser;
}

// Returns an empty string when the user cancels, which saveReport takes as the sign to stop. A
// chooser that was set replaces the dialog entirely, and with it the default suffix that turns a
// typed Ergebnis into Ergebnis.pdf.
QString chooseSaveFile(QWidget* parent, const QString& suggested) {
    if (saveFileChooser()) return saveFileChooser()(parent, suggested);
    QFileDialog dialog(parent, QStringLiteral("Ergebnis speichern"), suggested,
                       QStringLiteral("PDF-Dokumente (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// Rows of texts; the columns from the third on are numbers, right-aligned.
void fillTable(QTableWidget& table, const QStringList& titles,
               const std::vector<QStringList>& rows) {
    // The folder table is filled again after a measurement, so old items and headers go first.
    table.clear();
    table.setColumnCount(static_cast<int>(titles.size()));
    table.setHorizontalHeaderLabels(titles);
    table.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            if (c >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0) item->setToolTip(rows[r][c]);
            // The table takes ownership of the item.
            table.setItem(r, c, item);
        }
    }
    table.verticalHeader()->hide();
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call for all columns, which would otherwise undo it. The first column then
    // takes the width the others leave.
    table.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace

// The signals are connected before showDetails runs, so a tick set by the code would reach the
// handler too; fillFolders blocks the signal for that reason.
TDetailsDialog::TDetailsDialog(std::shared_ptr<InfoContainer::IInfoContainer> infoContainer,
                               Common::TLoggerRef logger, QWidget* parent)
    : QDialog(parent),
      FInfoContainer(std::move(infoContainer)),
      FLogger(Quendo::System::Logging::NullLogger::orNullLogger(std::move(logger))) {
    FUi.setupUi(this);
    connect(FUi.btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi.btnSpeichern, &QPushButton::clicked, this, guarded(this, [this] { saveReport(); }));
    connect(FUi.chkMessen, &QCheckBox::toggled, this, guarded(this, [this] {
                if (FUi.chkMessen->isChecked()) measureExcludedFolders();
            }));
    showDetails();
}

// The worker reads FAbortMeasurement through this, so its thread must have ended before the
// members are destroyed. Its result is dropped, because the call of measurementFinished is bound
// to the dialog and goes with it.
TDetailsDialog::~TDetailsDialog() {
    if (FMeasurement != nullptr) {
        FAbortMeasurement = true;
        FMeasurement->wait();
    }
}

void TDetailsDialog::setSaveFileChooser(TSaveFileChooser chooser) {
    saveFileChooser() = std::move(chooser);
}

// Without a headroom the bar is hidden and the sentence stands alone. Without details the method
// returns before it would dereference them; the disabled tab then also keeps the measuring box out
// of reach.
void TDetailsDialog::showDetails() {
    const auto& results = *FInfoContainer->getCalculationResults().get();
    const auto headroom = headroomOf(results);
    FUi.barPaket->setHeadroom(headroom, compressedTotalOf(results));
    FUi.barPaket->setVisible(headroom.has_value());
    FUi.lbPaketauslastung->setText(headroomTextOf(results));
    const auto details = FInfoContainer->getCalculationDetails();
    FUi.tabDetails->setTabEnabled(FUi.tabDetails->indexOf(FUi.tabAusgenommen), details.isPresent());
    if (!details.isPresent()) {
        FUi.chartOrdner->hide();
        FUi.chartDateitypen->hide();
        return;
    }
    FUi.chartOrdner->setChart(TITLE_LARGEST_FOLDERS, folderBars(*details.get()));
    FUi.chartDateitypen->setChart(TITLE_LARGEST_TYPES, typeBars(*details.get()));
    fillLedger(*details.get());
    fillFolders(*details.get());
}

// Titles and rows must get the same flag, since fillTable takes the column count from the titles:
// four without the other sources, six with them.
void TDetailsDialog::fillLedger(const CalculationDetails::TCalculationDetails& details) {
    const bool others = FInfoContainer->getUserInfo()->getSelectAdditionalDirs();
    fillTable(*FUi.tblRegeln, ledgerColumnTitles(others), ledgerRowsOf(details, others));
}

void TDetailsDialog::fillFolders(const CalculationDetails::TCalculationDetails& details) {
    std::vector<QStringList> rows;
    for (const auto& folder : details.excludedFolders) rows.push_back(folderRowTexts(folder));
    fillTable(*FUi.tblOrdner, folderColumnTitles(), rows);
    const bool unmeasured = details.hasUnmeasuredFolders();
    // Once measured, the box stays ticked; with nothing to measure it cannot be ticked.
    FUi.chkMessen->setEnabled(unmeasured && FMeasurement == nullptr);
    // Nothing is left to measure, for instance when the dialog is opened again after a
    // measurement. The tick then shows that links are among the measured folders, and the blocker
    // keeps it from starting measureExcludedFolders.
    if (!unmeasured && !details.excludedFolders.empty()) {
        const QSignalBlocker quiet(FUi.chkMessen);
        FUi.chkMessen->setChecked(std::any_of(
            details.excludedFolders.begin(), details.excludedFolders.end(), [](const auto& folder) {
                return folder.cause == CalculationDetails::eExclusionCause::LINK;
            }));
    }
}

void TDetailsDialog::measureExcludedFolders() {
    if (FMeasurement != nullptr) return;
    const InfoContainer::TCalculationDetailsRef details =
        FInfoContainer->getCalculationDetails().get();
    // Written by the worker and read only after finished, so it needs no lock. Both lambdas share
    // its ownership, and the worker's own reference to details keeps the input alive.
    auto measured = std::make_shared<InfoContainer::TCalculationDetailsRef>();
    FUi.chkMessen->setEnabled(false);
    FUi.lbMessen->setText(QStringLiteral("Wird gemessen …"));
    FLogger->info("Measuring the folders the calculation did not enter ...");
    FMeasurement = QThread::create([this, details, measured] {
        *measured = std::make_shared<const CalculationDetails::TCalculationDetails>(
            FolderMeasurement::measureExcludedFolders(*details, FAbortMeasurement));
    });
    FMeasurement->setParent(this);
    connect(FMeasurement, &QThread::finished, this,
            guarded(this, [this, measured] { measurementFinished(*measured); }));
    FMeasurement->start();
}

void TDetailsDialog::measurementFinished(InfoContainer::TCalculationDetailsRef measured) {
    FMeasurement->deleteLater();
    // Must come before fillFolders, which enables the box again only when no measurement is
    // running and folders without a size remain.
    FMeasurement = nullptr;
    FUi.lbMessen->clear();
    FLogger->info("Measuring finished.");
    if (!measured) return;
    FInfoContainer->setCalculationDetails(
        TOptional<InfoContainer::TCalculationDetailsRef>::from(std::move(measured)));
    fillFolders(*FInfoContainer->getCalculationDetails().get());
}

void TDetailsDialog::saveReport() {
    const QString suggested = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                              QLatin1Char('/') + REPORT_FILE;
    const QString path = chooseSaveFile(this, suggested);
    if (path.isEmpty()) return;
    QFile file(path);
    // A failed open skips the rendering. Closing writes out what is still buffered, so a full disk
    // may show only there; the second look at the error can turn success into failure, but not the
    // reverse.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   writeReportPdf(reportContentOf(*FInfoContainer), file);
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    if (!written) {
        FLogger->error("Cannot write the report " + path.toStdString() + ": " +
                       file.errorString().toStdString());
        // One arg call fills in both texts, so a percent sign followed by a digit in the path is
        // not taken for a placeholder.
        MessageBox::showError(
            QStringLiteral("Das Ergebnis konnte nicht gespeichert werden:\n%1\n%2")
                .arg(path, file.errorString()),
            QStringLiteral("Ergebnis speichern"));
        return;
    }
    FLogger->info("Report written to " + path.toStdString());
    FUi.lbGespeichert->setText(QStringLiteral("Gespeichert: %1").arg(path));
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Details
