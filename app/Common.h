#pragma once
// The wizard's shared vocabulary: the page kinds, the button actions, the button to
// focus, and the model through which pages tell the window what to show.
//
// GUI thread only; nothing here locks.

#include <cstdint>
#include <memory>

#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"

namespace Quendo::KuvoOnlineCheck::GUI::Common {

using TLoggerRef = std::shared_ptr<
    Quendo::System::Logging::Logging::ILogger<Quendo::System::Logging::Common::TLogItem>>;

// The page kinds, in their fixed order.
enum class eNextFrame : std::uint8_t {
    Start = 0,
    Willkommen = 1,
    OrdnerAuswahl = 2,
    WeitereOrdner = 3,
    WeitereOrdnerAuswahl = 4,
    Berechnung = 5,
    Ergebnis = 6,
    Abbruch = 7,
    StartViaNetwork = 8,
};

// What a wizard button does; which button honours which value is the window's table.
enum class eButtonAction : std::uint8_t {
    Zurueck = 0,
    Weiter = 1,
    Berechnen = 2,
    Abbrechen = 3,
    Fertig = 4,
    Fortsetzen = 5,
    Beenden = 6,
    KundenBereichOeffnen = 7,
    Wiederholen = 8,
    Ja = 9,
    Nein = 10,
    Warten = 11,
};

// The button that gets the focus after the buttons are updated.
enum class eButton : std::uint8_t { NONE = 0, BACK = 1, NEXT = 2, CANCEL = 3 };

// What the current page wants the window to show and do. Each setter stores its
// argument and does nothing else; the page calls its updateFrame afterwards.
class IModel {
public:
    virtual ~IModel() = default;
    virtual bool isButtonWeiterZulaessig() const = 0;
    virtual void setButtonWeiterZulaessig(bool value) = 0;
    virtual bool isButtonWeiterVisible() const = 0;
    virtual void setButtonWeiterVisible(bool value) = 0;
    virtual eButtonAction getButtonWeiterAction() const = 0;
    virtual void setButtonWeiterAction(eButtonAction value) = 0;
    virtual bool isButtonZurueckZulaessig() const = 0;
    virtual void setButtonZurueckZulaessig(bool value) = 0;
    virtual bool isButtonZurueckVisible() const = 0;
    virtual void setButtonZurueckVisible(bool value) = 0;
    virtual eButtonAction getButtonZurueckAction() const = 0;
    virtual void setButtonZurueckAction(eButtonAction value) = 0;
    virtual bool isButtonAbbrechenZulaessig() const = 0;
    virtual void setButtonAbbrechenZulaessig(bool value) = 0;
    virtual bool isButtonAbbrechenVisible() const = 0;
    virtual void setButtonAbbrechenVisible(bool value) = 0;
    virtual eButtonAction getButtonAbbrechenAction() const = 0;
    virtual void setButtonAbbrechenAction(eButtonAction value) = 0;
    virtual bool isButtonsVisible() const = 0;
    virtual void setButtonsVisible(bool value) = 0;
    // The page asks to be left (the window moves on to the next page).
    virtual bool isSeiteVerlassen() const = 0;
    virtual void setSeiteVerlassen(bool value) = 0;
    // The page is removed, not kept, when it is left.
    virtual bool isSeiteNachVerlassenLoeschen() const = 0;
    virtual void setSeiteNachVerlassenLoeschen(bool value) = 0;
    // The page that "Weiter" leads to.
    virtual eNextFrame getNaechstesFrame() const = 0;
    virtual void setNaechstesFrame(eNextFrame value) = 0;
    virtual void setButtonFocus(eButton value) = 0;
    virtual eButton getButtonFocus() const = 0;
    virtual bool getShowWaitCursor() const = 0;
    virtual void setShowWaitCursor(bool value) = 0;
    // The final page: the window's close box is allowed.
    virtual bool isLastPage() const = 0;
    virtual void setIsLastPage(bool value) = 0;
    // Every field back to its default except the next page.
    virtual void resetDefault() = 0;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::Common
