/*
 * Keeps the state that pages ask for as plain values: what the buttons show and do, whether the
 * page is to be left, and which page follows. Setters only store, and nobody is notified. A page
 * therefore makes all its changes first and then calls updateFrame, so that the window sees them
 * together. resetDefault restores everything except the next page.
 */
#pragma once
// The wizard model the window, the page factory and every page share. Created once
// by the window; GUI thread only.

#include "app/Common.h"

namespace Quendo::KuvoOnlineCheck::GUI::Model {

using namespace Quendo::KuvoOnlineCheck::GUI::Common;

// There is no locking and no check of combinations: contradictory values, such as a hidden button
// that has the focus, are stored as given.
class TModel final : public IModel {
public:
    // The defaults of resetDefault, and the start page as the next page.
    TModel();

    // Whether a button is permitted and whether it is visible are independent values; setting one
    // leaves the other as it was.
    bool isButtonWeiterZulaessig() const override { return FButtonWeiterZulaessig; }
    void setButtonWeiterZulaessig(bool value) override { FButtonWeiterZulaessig = value; }
    bool isButtonWeiterVisible() const override { return FButtonWeiterVisible; }
    void setButtonWeiterVisible(bool value) override { FButtonWeiterVisible = value; }
    // The action is stored apart from the button's state, so a page can give the button another
    // meaning without touching its visibility. resetDefault brings back eButtonAction::Weiter.
    eButtonAction getButtonWeiterAction() const override { return FButtonWeiterAction; }
    void setButtonWeiterAction(eButtonAction value) override { FButtonWeiterAction = value; }
    bool isButtonZurueckZulaessig() const override { return FButtonZurueckZulaessig; }
    void setButtonZurueckZulaessig(bool value) override { FButtonZurueckZulaessig = value; }
    bool isButtonZurueckVisible() const override { return FButtonZurueckVisible; }
    void setButtonZurueckVisible(bool value) override { FButtonZurueckVisible = value; }
    eButtonAction getButtonZurueckAction() const override { return FButtonZurueckAction; }
    void setButtonZurueckAction(eButtonAction value) override { FButtonZurueckAction = value; }
    bool isButtonAbbrechenZulaessig() const override { return FButtonAbbrechenZulaessig; }
    void setButtonAbbrechenZulaessig(bool value) override { FButtonAbbrechenZulaessig = value; }
    bool isButtonAbbrechenVisible() const override { return FButtonAbbrechenVisible; }
    void setButtonAbbrechenVisible(bool value) override { FButtonAbbrechenVisible = value; }
    eButtonAction getButtonAbbrechenAction() const override { return FButtonAbbrechenAction; }
    void setButtonAbbrechenAction(eButtonAction value) override { FButtonAbbrechenAction = value; }
    // Kept separately from the three visibility values of the single buttons, which keep their
    // settings while this one changes.
    bool isButtonsVisible() const override { return FButtonsVisible; }
    void setButtonsVisible(bool value) override { FButtonsVisible = value; }
    // A request that stays true until it is set back or resetDefault clears it; reading it does
    // not consume it.
    bool isSeiteVerlassen() const override { return FSeiteVerlassen; }
    void setSeiteVerlassen(bool value) override { FSeiteVerlassen = value; }
    // Also cleared by resetDefault, so a page that needs it has to set it after the last reset.
    bool isSeiteNachVerlassenLoeschen() const override { return FSeiteNachVerlassenLoeschen; }
    void setSeiteNachVerlassenLoeschen(bool value) override { FSeiteNachVerlassenLoeschen = value; }
    // The page factory reads this value to choose the class of the page it makes.
    eNextFrame getNaechstesFrame() const override { return FNaechstesFrame; }
    void setNaechstesFrame(eNextFrame value) override { FNaechstesFrame = value; }
    // eButton::NONE, the value after a reset, stands for no button being asked for.
    void setButtonFocus(eButton value) override { FButtonFocus = value; }
    eButton getButtonFocus() const override { return FButtonFocus; }
    bool getShowWaitCursor() const override { return FShowWaitCursor; }
    void setShowWaitCursor(bool value) override { FShowWaitCursor = value; }
    bool isLastPage() const override { return FIsLastPage; }
    void setIsLastPage(bool value) override { FIsLastPage = value; }
    void resetDefault() override;

private:
    // Set by resetDefault in the constructor.
    bool FButtonWeiterZulaessig;
    // None of these fields has an initializer. A field added here must also be set in
    // resetDefault, or its first read yields an indeterminate value.
    bool FButtonWeiterVisible;
    bool FButtonZurueckZulaessig;
    bool FButtonZurueckVisible;
    bool FButtonAbbrechenZulaessig;
    bool FButtonAbbrechenVisible;
    bool FButtonsVisible;
    bool FSeiteVerlassen;
    bool FSeiteNachVerlassenLoeschen;
    bool FIsLastPage;
    eButtonAction FButtonWeiterAction;
    eButtonAction FButtonZurueckAction;
    eButtonAction FButtonAbbrechenAction;
    // Initialized here because resetDefault, the only other code the constructor runs, does not
    // assign it.
    eNextFrame FNaechstesFrame = eNextFrame::Start;
    eButton FButtonFocus;
    bool FShowWaitCursor;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Model
