#pragma once
// Connects the calculation page to its progress bar and status label.
//
// GUI thread only.

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "app/Common.h"
#include "calculation/Common.h"

namespace Quendo::KuvoOnlineCheck::GUI::CalculationProgress {

class TCalculationProgress final : public Quendo::KuvoOnlineCheck::Common::ICalculationProgress {
public:
    // The bar's minimum becomes 0 and the status text empty. status may be null;
    // without a logger (an empty pointer), messages go to a null logger.
    TCalculationProgress(QProgressBar* progressBar, QLabel* status, GUI::Common::TLoggerRef logger);

    int getMax() const override { return FProgressBar->maximum(); }
    void setMax(int value) override { FProgressBar->setMaximum(value); }
    int getProgress() const override { return FProgressBar->value(); }
    void setProgress(int value) override { FProgressBar->setValue(value); }
    // Empty without a label.
    std::string getStatusText() const override;
    void setStatusText(const std::string& value) override;
    // The bar full.
    void finished() override { FProgressBar->setValue(FProgressBar->maximum()); }

private:
    const QPointer<QProgressBar> FProgressBar;
    const QPointer<QLabel> FLbStatus;
    const GUI::Common::TLoggerRef FLogger;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::CalculationProgress
