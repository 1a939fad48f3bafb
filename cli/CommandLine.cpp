/*
 * Turns the argument list into a TCommandLine in one pass from left to right and builds the German
 * usage and help texts. Options are stored as they come, while operands are gathered aside and
 * split into the Quendo folder and the sources after the loop, because the checks against them
 * need the whole line. The first problem met ends the parsing with a message in error. Fields
 * filled up to then stay in the result, so a caller has to ask isValid() before relying on
 * commandLine. Paths are passed on as typed, without a look at the file system.
 */
#include "cli/CommandLine.h"

#include <string_view>
#include <utility>

#include "framework/lang/DisplayText.h"
#include "platform/FileSystem.h"

namespace Quendo::KuvoOnlineCheck::CLI::CommandLine {

using Quendo::System::DisplayText::escapeName;

namespace {

// Where the installation names its folder, as a user of the system writes it.
const std::string INSTALLATION_FILE = Platform::PATH_DELIMITER == '\\'
                                          ? "%ProgramData%\\Quendo\\OBRIX96.ini"
                                          : "/var/lib/Quendo/OBRIX96.ini";

// A whole number from 1 to MAX_THREADS written in decimal digits alone.
std::optional<unsigned> threadCount(std::string_view text) {
    // Three digits at most keep the value at 999 or below, so the arithmetic below cannot
    // overflow. Leading zeros count towards the length: "064" gives 64, "0064" is refused.
    if (text.empty() || text.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        // Signs, blanks and decimal points fail here, so "+8" is refused rather than read as 8.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // "0", "65" and "999" pass the digit check and are turned away here.
    if (value < 1 || value > MAX_THREADS) return std::nullopt;
    return value;
}

}  // namespace

TParseResult parseCommandLine(const std::vector<std::string>& args) {
    TParseResult result;
    TCommandLine& cl = result.commandLine;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are shorter than two characters and therefore operands.
        // Once the options have ended this test takes whatever follows, a second "--" included.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--json") {
            cl.json = true;
        } else if (arg == "--quiet") {
            cl.quiet = true;
        } else if (arg == "--diagnostics") {
            cl.diagnostics = true;
        } else if (arg == "--brief") {
            cl.brief = true;
        } else if (arg == "--measure-excluded") {
            cl.measureExcluded = true;
        } else if (arg == "--why" || std::string_view(arg).starts_with("--why=")) {
            // The prefix "--why=" has six characters, so a longer argument carries its path behind
            // them: "--why=a" gives "a".
            std::string path = arg.size() > 6 ? arg.substr(6) : std::string();
            // Reading on is reserved for the bare five-character form; "--why=" keeps its empty
            // path and is refused below even when another argument follows. The next argument is
            // taken whatever it looks like, so "--why --json" asks about a path named "--json".
            if (arg.size() == 5 && i + 1 < args.size()) path = args[++i];
            if (path.empty()) {
                result.error = "Die Option »--why« erwartet einen Pfad.";
                return result;
            }
            cl.why.push_back(std::move(path));
        } else if (arg == "--threads" || std::string_view(arg).starts_with("--threads=")) {
            // "--threads" has nine characters, so a longer argument in this branch contains the
            // "=" and its number starts at index 10. "--threads=" leaves an empty text, which
            // threadCount refuses.
            const bool joined = arg.size() > 9;
            if (!joined && i + 1 == args.size()) {
                result.error = "Die Option »--threads« erwartet eine Zahl.";
                return result;
            }
            // Both forms are references into args, which outlives the views taken from them. The
            // increment also steps over the number, which the loop would otherwise read as an
            // operand.
            const std::string& text = joined ? arg : args[++i];
            cl.threads = threadCount(std::string_view(text).substr(joined ? 10 : 0));
            if (!cl.threads) {
                result.error =
                    "Die Option »--threads« erwartet eine ganze Zahl von 1 bis " +
                    std::to_string(MAX_THREADS) + ", nicht »" +
                    escapeName(std::string(std::string_view(text).substr(joined ? 10 : 0))) + "«.";
                return result;
            }
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a faulty argument later in the line still makes the
            // result invalid.
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--filter") {
            // Catches a missing argument; an empty file name is left to the check after the loop.
            if (i + 1 == args.size()) {
                result.error = "Die Option »--filter« erwartet eine Datei.";
                return result;
            }
            cl.filterFile = args[++i];
        } else if (std::string_view(arg).starts_with("--filter=")) {
            cl.filterFile = arg.substr(9);
        } else if ((arg == "--url" || std::string_view(arg).starts_with("--url=")) && cl.url) {
            // This branch has to stand before the two that set url, or a repeat would overwrite
            // the first key. url counts as given even when it holds the empty string that asks for
            // the list of keys.
            result.error = "Die Option »--url« darf nur einmal angegeben werden.";
            return result;
        } else if (arg == "--url") {
            // In "--url --json" the key stays empty and the loop reads --json as an option. A
            // following "-" is not taken as the key either: it becomes an operand, and the check
            // after the loop refuses the line.
            const bool keyFollows = i + 1 < args.size() && !args[i + 1].starts_with("-");
            cl.url = keyFollows ? args[++i] : std::string();
        } else if (std::string_view(arg).starts_with("--url=")) {
            cl.url = arg.substr(6);
        } else {
            // Short options are not split into letters, so "-hx" ends here although "-h" is known.
            result.error = "Unbekannte Option »" + escapeName(arg) + "«.";
            return result;
        }
    }
    // Checked after the loop so that the last --filter decides: "--filter= --filter a.json" is
    // accepted, the reverse order is refused.
    if (cl.filterFile && cl.filterFile->empty()) {
        result.error = "Die Option »--filter« erwartet eine Datei.";
        return result;
    }
    // Operands may stand before or after --url, so this can be judged only when the whole line has
    // been read.
    if (cl.url && !operands.empty()) {
        result.error = "Die Option »--url« nimmt keine Ordner an.";
        return result;
    }
    if (!operands.empty()) {
        // The operands "q", "a", "b" give the folder "q" and the sources "a" and "b"; a single
        // operand leaves sources empty.
        cl.quendoDir = operands.front();
        cl.sources.assign(operands.begin() + 1, operands.end());
    }
    return result;
}

std::string usageText() {
    return std::string("Aufruf: ") + PROGRAM_NAME +
           " [--filter DATEI] [--json] [--quiet] [--diagnostics]\n"
           "                         [--brief] [--measure-excluded] [--threads N]\n"
           "                         [--why PFAD ...] [QUENDO_DIR [QUELLE ...]]\n"
           "        " +
           PROGRAM_NAME +
           " --url [SCHLÜSSEL] [--json]\n"
           "        " +
           PROGRAM_NAME + " --help | --version\n";
}

std::string helpText() {
    // The limits of --threads are written out in this text, whereas the parser's message takes its
    // upper limit from MAX_THREADS, so a change of that constant has to be carried over by hand.
    return usageText() +
           "\n"
           "Ermittelt, wie viel Speicherplatz die Datensicherung Kuvo Online für den\n"
           "Quendo-Ordner QUENDO_DIR und weitere Sicherungsquellen (Ordner oder Dateien)\n"
           "benötigt, und empfiehlt ein Speicherpaket. Ohne QUENDO_DIR gilt der Ordner,\n"
           "den die Installation in " +
           INSTALLATION_FILE +
           " einträgt.\n"
           "\n"
           "Optionen:\n"
           "  --filter DATEI  Filterregeln aus DATEI; ohne die Option aus\n"
           "                  »tools/Interne Tools/kolfilter.json« im Basisordner der\n"
           "                  Installation (ohne Basisordner aus »kolfilter.json« im\n"
           "                  Arbeitsordner), sonst die eingebauten Regeln\n"
           "  --json          Ergebnis als ein JSON-Objekt auf der Standardausgabe\n"
           "                  (auch für --why und --url)\n"
           "  --quiet         keine Fortschrittsanzeige\n"
           "  --diagnostics   das Protokoll der Berechnung (übersprungene Ordner,\n"
           "                  Tabellen der Ordner und Dateiendungen, Summen) auf der\n"
           "                  Standardfehlerausgabe; ohne Fortschrittsanzeige\n"
           "  --brief         nur die Ergebniszeilen, ohne die Angaben dahinter\n"
           "                  (Ausgenommenes, größte Ordner und Dateitypen,\n"
           "                  Paketauslastung)\n"
           "  --measure-excluded\n"
           "                  auch die Ordner messen, die die Berechnung nicht\n"
           "                  betritt (Verknüpfungen, eingehängte Laufwerke)\n"
           "  --threads N     N Threads lesen die Ordner (1 bis 64; ohne die Option\n"
           "                  einer je Prozessorkern, höchstens 16); das Ergebnis\n"
           "                  hängt nicht davon ab\n"
           "  --why PFAD      statt zu rechnen erklären, ob und warum PFAD gesichert\n"
           "                  wird (Regel, Muster, Rate, Schätzung); mehrfach möglich\n"
           "  --url SCHLÜSSEL die Adresse, die der Verweis SCHLÜSSEL des Assistenten\n"
           "                  öffnet (etwa FAQKuvoOnline, in beliebiger Schreibweise,\n"
           "                  oder ein Schlüssel der Adresstabelle)\n"
           "  --url           die Schlüssel der Adresstabelle und woher sie stammt\n"
           "  --help          diese Hilfe\n"
           "  --version       die Version\n"
           "\n"
           "Rückgabewert:\n"
           "  0    Ergebnis ermittelt (auch wenn Ordner nicht gelesen werden konnten;\n"
           "       das Ergebnis nennt sie); mit --url: Adresse ausgegeben\n"
           "  1    Fehler bei der Berechnung; mit --url: Adresse oder Adresstabelle\n"
           "       nicht ermittelbar\n"
           "  2    falscher Aufruf (unbekannte Option, --filter ohne Datei);\n"
           "       kein QUENDO_DIR angegeben, und die Installation nennt keinen;\n"
           "       QUENDO_DIR ist keine gültige Quendo-Installation oder ein\n"
           "       Laufwerksstammverzeichnis; eine QUELLE existiert nicht oder darf\n"
           "       nicht geprüft werden; die Filterdatei kann nicht gelesen werden oder\n"
           "       ist fehlerhaft, oder die eingebauten Filterregeln fehlen; ein PFAD\n"
           "       von --why existiert nicht\n"
           "  130  abgebrochen (Strg+C oder SIGTERM)\n"
           "\n"
           "Eine Datei kuvo-online-check.logger.cfg.json neben dem Programm schaltet\n"
           "Protokolldateien ein.\n"
           "\n"
           "Ausführlich: man kuvo-online-check\n";
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::CommandLine
