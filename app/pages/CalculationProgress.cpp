/*
 * Passes the calculation's progress on to two widgets it does not own, holding them through
 * QPointer.
 */
#include "app/pages/CalculationProgress.h"

#include "framework/logging/NullLogger.h"

namespace Quendo::KuvoOnlineCheck::GUI::CalculationProgress {

TCalculationProgress::TCalculationProgress(QProgressBar* progressBar, QLabel* status,
                                           GUI::Common::TLoggerRef logger)
    : FProgressBar(progressBar),
      FLbStatus(status),
      FLogger(Quendo::System::Logging::NullLogger::orNullLogger(std::move(logger))) {
    FProgressBar->setMinimum(0);
    setStatusText({});
}

std::string TCalculationProgress::getStatusText() const {
    // The pointer also turns null when the label is destroyed; the text then reads as empty and
    // new text is dropped.
    return FLbStatus ? FLbStatus->text().toStdString() : std::string();
}

void TCalculationProgress::setStatusText(const std::string& value) {
    if (FLbStatus) FLbStatus->setText(QString::fromStdString(value));
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::CalculationProgress
