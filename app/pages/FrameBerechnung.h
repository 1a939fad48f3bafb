#pragma once
// The calculation page: starts the background calculation of the user's folders,
// shows that it runs (a bar sweeping every 30 seconds and the number of files
// checked) by polling the calculator every 300 ms, and when it has finished stores
// the result and its details, logs a summary and asks to be left for the result
// page (the page is removed then). A calculation that broke down raises its reason on the GUI
// thread, where the application's exception display ends the program. "Abbrechen" stops the timer,
// then aborts the calculation.
//
// GUI thread only; the calculation shares nothing with this page but its snapshots.

#include <QTimer>
#include <memory>

#include "app/FrameBase.h"
#include "calculation/Common.h"
#include "calculation/RecommendationCalculator.h"
#include "ui_FrameBerechnung.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Berechnung {

using Base::IInfoContainer;
using Base::IModel;
using Base::TLoggerRef;

class TFrameBerechnung final : public Base::TDesignedFrame<Ui::FrameBerechnung> {
    Q_OBJECT
public:
    // The poll interval in milliseconds.
    static constexpr int POLL_INTERVAL = 300;

    TFrameBerechnung(std::shared_ptr<IModel> model, std::shared_ptr<IInfoContainer> infoContainer,
                     TLoggerRef logger);

    // Starts the calculation.
    void init() override;

private:
    void pollStatus();
    void stopCalculation();
    void initProgress();
    void advanceProgress();
    void finishCalculation();
    void logSummary(const Quendo::KuvoOnlineCheck::Common::ICalculationResults& results);

    QTimer* const PollStatusTimer;
    std::unique_ptr<Quendo::KuvoOnlineCheck::Common::ICalculationProgress> FCalculationProgress;
    std::unique_ptr<Quendo::KuvoOnlineCheck::RecommendationCalculator::TRecommendationCalculator>
        FCalculator;
    int FProgressMax = 0;
    int FProgressStep = 0;
    int FElapsedMs = 0;
    bool FProcessingPoll = false;
    bool FCalcFinished = false;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Berechnung
