/*
 * Turns the next-page value of the model into a new page widget, and hands every page the same
 * model, information container and logger. The value is read at the moment of the call and is not
 * changed here, so it must be set in the model beforehand. nextFrame is the outer layer: it runs
 * createFrame and turns a standard exception into log entries and a null result.
 */
#include "app/FrameFactory.h"

#include "app/pages/FrameAbbruch.h"
#include "app/pages/FrameBerechnung.h"
#include "app/pages/FrameErgebnis.h"
#include "app/pages/FrameOrdnerAuswahl.h"
#include "app/pages/FrameStart.h"
#include "app/pages/FrameStartViaNetwork.h"
#include "app/pages/FrameWeitereOrdner.h"
#include "app/pages/FrameWeitereOrdnerAuswahl.h"
#include "app/pages/FrameWillkommen.h"
#include "framework/logging/NullLogger.h"

namespace Quendo::KuvoOnlineCheck::GUI::Frame::Factory {

using Common::eNextFrame;

// Replacing an empty logger here lets nextFrame use FLogger without a check of its own.
TFrameFactory::TFrameFactory(std::shared_ptr<IModel> model,
                             std::shared_ptr<IInfoContainer> infoContainer, TLoggerRef logger)
    : FModel(std::move(model)),
      FInfoContainer(std::move(infoContainer)),
      FLogger(Quendo::System::Logging::NullLogger::orNullLogger(std::move(logger))) {}

TFrameBase* TFrameFactory::createFrame() const {
    // Each case builds a page without a parent, so the caller has to take it over. A new page
    // needs its own case here; a value that matches none reaches the null below.
    switch (FModel->getNaechstesFrame()) {
        case eNextFrame::Start:
            return new Start::TFrameStart(FModel, FInfoContainer, FLogger);
        case eNextFrame::Willkommen:
            return new Willkommen::TFrameWillkommen(FModel, FInfoContainer, FLogger);
        case eNextFrame::OrdnerAuswahl:
            return new OrdnerAuswahl::TFrameOrdnerAuswahl(FModel, FInfoContainer, FLogger);
        case eNextFrame::WeitereOrdner:
            return new WeitereOrdner::TFrameWeitereOrdner(FModel, FInfoContainer, FLogger);
        case eNextFrame::WeitereOrdnerAuswahl:
            return new WeitereOrdnerAuswahl::TFrameWeitereOrdnerAuswahl(FModel, FInfoContainer,
                                                                        FLogger);
        case eNextFrame::Berechnung:
            return new Berechnung::TFrameBerechnung(FModel, FInfoContainer, FLogger);
        case eNextFrame::Ergebnis:
            return new Ergebnis::TFrameErgebnis(FModel, FInfoContainer, FLogger);
        case eNextFrame::Abbruch:
            return new Abbruch::TFrameAbbruch(FModel, FInfoContainer, FLogger);
        case eNextFrame::StartViaNetwork:
            return new StartViaNetwork::TFrameStartViaNetwork(FModel, FInfoContainer, FLogger);
    }
    return nullptr;
}

TFrameBase* TFrameFactory::nextFrame() {
    // Page constructors build their controls and may throw. The language then frees the half-made
    // page, so nothing leaks. Exceptions not derived from std::exception still pass through to the
    // caller.
    try {
        return createFrame();
    } catch (const std::exception& e) {
        FLogger->catching(&e);
        FLogger->error(e.what());
    }
    return nullptr;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Frame::Factory
