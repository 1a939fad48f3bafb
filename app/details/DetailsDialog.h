#pragma once
// The dialog "Details zum Ergebnis" that the result page's link opens: on the tab
// "Übersicht" how full the recommended package is (a bar and a sentence) and the
// largest folders and file types (bar charts); on the tab "Ausgenommen" the
// exclusion ledger and the excluded folders as tables, with a check box that
// measures the folders the calculation did not enter (links and mount points) on
// a thread of its own. "Ergebnis speichern …" writes the PDF report.
//
// Measured sizes are stored in the information container, so the report and a
// dialog opened again show them. Closing the dialog during a measurement stops it
// and waits for its thread.
//
// GUI thread only.

#include <QDialog>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "app/Common.h"
#include "calculation/InfoContainer.h"
#include "ui_DetailsDialog.h"

namespace Quendo::KuvoOnlineCheck::GUI::Details {

class TDetailsDialog final : public QDialog {
    Q_OBJECT
public:
    // Asks where to save the report; an empty answer cancels.
    using TSaveFileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;

    // infoContainer must hold a result; without logger nothing is logged.
    TDetailsDialog(std::shared_ptr<InfoContainer::IInfoContainer> infoContainer,
                   Common::TLoggerRef logger, QWidget* parent = nullptr);
    ~TDetailsDialog() override;

    // Replaces the file dialog of "Ergebnis speichern …"; an empty one restores it.
    static void setSaveFileChooser(TSaveFileChooser chooser);
    // Whether a measurement is running.
    bool isMeasuring() const { return FMeasurement != nullptr; }

private:
    void showDetails();
    void fillLedger(const CalculationDetails::TCalculationDetails& details);
    void fillFolders(const CalculationDetails::TCalculationDetails& details);
    void measureExcludedFolders();
    void measurementFinished(InfoContainer::TCalculationDetailsRef measured);
    void saveReport();

    Ui::DetailsDialog FUi;
    const std::shared_ptr<InfoContainer::IInfoContainer> FInfoContainer;
    const Common::TLoggerRef FLogger;
    QThread* FMeasurement = nullptr;
    std::atomic<bool> FAbortMeasurement{false};
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Details
