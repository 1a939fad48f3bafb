/*
 * Runs one calculation per visit: init builds a fresh progress display and calculator, starts the
 * calculation and then the timer, whose ticks enter pollStatus. A tick reads one status snapshot
 * and raises an abort reason, finishes, or just moves the bar on. Finishing sets the page flags in
 * the model, hands the results to the shared info container and calls updateFrame last. FOnStop
 * ties the cancel request to stopCalculation.
 */
#include "app/pages/FrameBerechnung.h"

#include <cstdio>

#include "app/ExceptionHandlerBase.h"
#include "app/SystemAccess.h"
#include "app/pages/CalculationProgress.h"
#include "calculation/CalculationStrategy.h"
#include "calculation/SizeDisplayHelper.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Berechnung {

namespace {

using Quendo::KuvoOnlineCheck::Common::getUnitDisplayText;
using Quendo::KuvoOnlineCheck::Common::ICalculationResults;
using Quendo::KuvoOnlineCheck::Common::TSizeDisplayHelper;
using Quendo::System::Application::ExceptionHandlerBase::guarded;

// The summary's sizes: two decimals, two blanks as the unit of the smallest sizes.
std::string summarySize(double bytes) {
    return TSizeDisplayHelper::getBeautifiedSizeString(bytes, 2, "  ");
}

// The format must hold exactly one %s. A line longer than 159 characters is cut, because snprintf
// keeps the last byte of the buffer for the terminator.
std::string formatted(const char* format, const std::string& value) {
    char line[160];
    std::snprintf(line, sizeof line, format, value.c_str());
    return line;
}

// Clears the re-entry guard at the end of a tick, also when it raises.
struct TPollGuard {
    bool& processing;
    ~TPollGuard() { processing = false; }
};

}  // namespace

TFrameBerechnung::TFrameBerechnung(std::shared_ptr<IModel> model,
                                   std::shared_ptr<IInfoContainer> infoContainer, TLoggerRef logger)
    : TDesignedFrame(std::move(model), std::move(infoContainer), std::move(logger)),
      PollStatusTimer(new QTimer(this)) {
    // The bar keeps its width whatever the page's size.
    FUi.ProgressBar->setFixedWidth(FUi.ProgressBar->width());
}

// Builds display and calculator anew and resets the counters, so a second visit starts from zero.
// The filter is read from the user info here and must be stored there before this page is entered.
void TFrameBerechnung::init() {
    FCalculationProgress = std::make_unique<CalculationProgress::TCalculationProgress>(
        FUi.ProgressBar, FUi.labStatus, FLogger);
    const auto userInfo = FInfoContainer->getUserInfo();
    FCalculator = std::make_unique<RecommendationCalculator::TRecommendationCalculator>(
        userInfo,
        std::make_shared<CalculationStrategy::TCalculationStrategy>(
            userInfo->getKuvoOnlineFilter()),
        FLogger, SystemAccess::fileSystem());

    FModel->resetDefault();
    FModel->setNaechstesFrame(Common::eNextFrame::Ergebnis);
    FModel->setButtonZurueckVisible(false);
    FModel->setButtonZurueckZulaessig(false);
    FModel->setButtonWeiterVisible(false);
    FModel->setButtonWeiterZulaessig(false);
    FModel->setButtonAbbrechenZulaessig(true);
    FModel->setButtonAbbrechenVisible(true);
    FModel->setShowWaitCursor(true);

    FOnStop = [this](QObject*) { stopCalculation(); };

    PollStatusTimer->stop();
    PollStatusTimer->setInterval(POLL_INTERVAL);
    // The timer lives as long as the page. Without dropping the old connection a second init would
    // add another one, and pollStatus would be called twice per timeout.
    PollStatusTimer->disconnect(this);
    connect(PollStatusTimer, &QTimer::timeout, this, guarded(this, [this] { pollStatus(); }));
    FElapsedMs = 0;
    FProcessingPoll = false;
    FCalcFinished = false;

    FLogger->debug("Starting calculation ...");
    FCalculator->startCalculation();
    initProgress();
    // The timer starts last: a tick needs the calculator and the bar's range from initProgress.
    PollStatusTimer->start();
}

// Scales the bar so that a sweep takes 100 ticks whatever the number of folders. Three folders
// give a maximum of 300 and a step of 3; 100 ticks of 300 ms make the 30 seconds. Without folders
// both values are 0 and the bar stays at 0.
void TFrameBerechnung::initProgress() {
    const auto folders =
        static_cast<int>(FInfoContainer->getUserInfo()->getKuvoOnlineDirs().size());
    FProgressMax = folders * 100;
    FProgressStep = FProgressMax / 100;
    FCalculationProgress->setProgress(0);
    FCalculationProgress->setMax(FProgressMax);
}

// After the maximum the position starts at 0 again: the bar shows activity, not the share of work
// done.
void TFrameBerechnung::advanceProgress() {
    const int position = FCalculationProgress->getProgress();
    FCalculationProgress->setProgress(position < FProgressMax ? position + FProgressStep : 0);
}

void TFrameBerechnung::pollStatus() {
    // A tick arriving while another is still being handled, as from a nested event loop, is
    // dropped.
    if (FProcessingPoll) return;
    FProcessingPoll = true;
    const TPollGuard guard{FProcessingPoll};
    if (!FCalculator) {
        FElapsedMs += POLL_INTERVAL;
        return;
    }
    // One snapshot serves the whole tick, so the checks and the file count shown belong together.
    // It may be null, and then only the bar moves.
    const auto status = FCalculator->getStatus();
    // An abort without a reason raises nothing and falls through to the checks below.
    if (status && status->isAborted() && !status->getAbortReason().empty()) {
        // Timer and connection go before the raise, so the error is reported once and no further
        // tick follows.
        PollStatusTimer->disconnect(this);
        PollStatusTimer->stop();
        FCalculationProgress->finished();
        const Quendo::System::Exception error("Bei der Berechnung ist ein Fehler aufgetreten: '" +
                                              status->getAbortReason() + "'.\r\n" +
                                              "Das Programm wird beendet.");
        FLogger->throwing(&error);
        throw error;
    }
    if (status && status->isFinished()) {
        // FElapsedMs is still 0 on the first tick. A calculation finished by then moves the bar
        // one step instead of calling finished().
        if (FElapsedMs >= POLL_INTERVAL) {
            PollStatusTimer->disconnect(this);
            PollStatusTimer->stop();
            FCalculationProgress->finished();
        } else {
            PollStatusTimer->stop();
            advanceProgress();
        }
        FCalculationProgress->setStatusText(std::to_string(status->getCurrentFilesProcessed()));
        FElapsedMs += POLL_INTERVAL;
        FProcessingPoll = false;
        // The window removes this page in response: nothing of it may be touched after.
        finishCalculation();
        return;
    }
    advanceProgress();
    if (status) {
        FCalculationProgress->setStatusText(std::to_string(status->getCurrentFilesProcessed()));
    }
    FElapsedMs += POLL_INTERVAL;
}

void TFrameBerechnung::stopCalculation() {
    PollStatusTimer->stop();
    if (FCalculator) FCalculator->abortCalculation();
}

// Needs a calculator with a status, because the file count comes from there and not from the
// results. The widths of 15 keep the values right-aligned in one column.
void TFrameBerechnung::logSummary(const ICalculationResults& results) {
    FLogger->info("Calculation summary:\r\n" + std::string(119, '='));
    char files[80];
    std::snprintf(files, sizeof files, "Files checked for cloud-backup : %15u",
                  static_cast<unsigned>(FCalculator->getStatus()->getCurrentFilesProcessed()));
    FLogger->info(files);
    FLogger->info(formatted("Quendo org. size               : %15s",
                            summarySize(results.getQuendoOrgDirSize())));
    FLogger->info(formatted("Quendo compr. size             : %15s",
                            summarySize(results.getQuendoDirSize())));
    FLogger->info(formatted("Additional dirs org. size      : %15s",
                            summarySize(results.getAdditionalOrgDirsSize())));
    FLogger->info(formatted("Additional dirs compr. size    : %15s",
                            summarySize(results.getAdditionalDirsSize())));
    FLogger->info(formatted("Recommended package            : %15s",
                            getUnitDisplayText(results.getRecommendedUnit())));
}

// FCalcFinished turns a second call away, so results are stored and logged once per init.
void TFrameBerechnung::finishCalculation() {
    if (FCalcFinished) return;
    FCalcFinished = true;
    FModel->setNaechstesFrame(Common::eNextFrame::Ergebnis);
    FModel->setSeiteNachVerlassenLoeschen(true);
    FModel->setSeiteVerlassen(true);
    FInfoContainer->setCalculationResults(FCalculator->getResult());
    if (auto details = FCalculator->getDetails()) {
        FInfoContainer->setCalculationDetails(
            Quendo::System::Lang::Functional::Monads::TOptional<
                InfoContainer::TCalculationDetailsRef>::from(std::move(details)));
    }
    FLogger->debug("Calculation finished ...");
    if (const auto result = FInfoContainer->getCalculationResults(); result.isPresent()) {
        logSummary(*result.get());
    } else {
        FLogger->error("No calculation results available.");
    }
    // This comes last, because the page may be gone once the window has reacted.
    updateFrame();
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Berechnung
