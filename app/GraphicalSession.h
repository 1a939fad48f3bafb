#pragma once
// The wizard started where no graphical session is (no display, no Wayland
// compositor): Qt cannot open its window system then and would abort the program.
//
// While a TGraphicalSessionStart lives (around the making of the application
// object), such a failure instead ends the program at once with exit code 1 and
// NO_SESSION_TEXT on standard error, which names the headless tool. The window
// system's own messages of that time are held back and shown only when the start
// succeeds, so that the user reads one German explanation.
//
// Main thread only, one object at a time.

namespace Quendo::KuvoOnlineCheck::GUI::GraphicalSession {

inline constexpr const char* NO_SESSION_TEXT =
    "KuvoOnlineCheck: Der Assistent braucht eine grafische Sitzung, es wurde aber keine "
    "Anzeige gefunden (DISPLAY und WAYLAND_DISPLAY).\n"
    "Ohne grafische Oberfläche ermitteln Sie den Speicherbedarf mit dem Programm "
    "kuvo-online-check, zum Beispiel: kuvo-online-check /srv/quendo/\n";

inline constexpr int EXIT_CODE_NO_SESSION = 1;

class TGraphicalSessionStart {
public:
    TGraphicalSessionStart();
    ~TGraphicalSessionStart();
    TGraphicalSessionStart(const TGraphicalSessionStart&) = delete;
    TGraphicalSessionStart& operator=(const TGraphicalSessionStart&) = delete;
};

}  // namespace Quendo::KuvoOnlineCheck::GUI::GraphicalSession
