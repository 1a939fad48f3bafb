/*
 * Gives the model its starting state, through the same method that later restores it.
 */
#include "app/Model.h"

namespace Quendo::KuvoOnlineCheck::GUI::Model {

TModel::TModel() {
    resetDefault();
}

// FNaechstesFrame is left alone, so a next page chosen before the reset is still there afterwards.
// The fields set here have no initializer of their own.
void TModel::resetDefault() {
    FButtonWeiterZulaessig = true;
    FButtonWeiterVisible = true;
    FButtonZurueckZulaessig = true;
    FButtonZurueckVisible = true;
    FButtonAbbrechenZulaessig = true;
    FButtonAbbrechenVisible = true;
    FButtonsVisible = true;
    FSeiteVerlassen = false;
    FSeiteNachVerlassenLoeschen = false;
    FIsLastPage = false;
    FButtonWeiterAction = eButtonAction::Weiter;
    FButtonZurueckAction = eButtonAction::Zurueck;
    FButtonAbbrechenAction = eButtonAction::Abbrechen;
    FButtonFocus = eButton::NONE;
    FShowWaitCursor = false;
}

}  // namespace Quendo::KuvoOnlineCheck::GUI::Model
