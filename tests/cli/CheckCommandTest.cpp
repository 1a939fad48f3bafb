// The command from arguments to exit code, in process: the outcome of a
// calculation (failure, interrupt, no result, progress on a terminal) with a
// scripted calculator, and the checks made before a calculation starts.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "calculation/CalculationResults.h"
#include "cli/CheckCommand.h"
#include "framework/lang/Monads.h"
#include "platform/Resources.h"
#include "tests/cli/FakeCalculation.h"
#include "tests/cli/JsonContract.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/SystemNames.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::KuvoOnlineCheck::CLI::CheckCommand;
using Quendo::KuvoOnlineCheck::CalculationResults::TCalculationResults;
using Quendo::KuvoOnlineCheck::CLI::CommandLine::TCommandLine;
using Quendo::System::Lang::Functional::Monads::TOptional;
using Quendo::Testing::runningStatus;
using Quendo::Testing::TAsyncFileWalkStatus;
using Quendo::Testing::TCalculationResultsRef;
using Quendo::Testing::TFakeCalculator;
using Quendo::Testing::TFakeInterrupts;
using Quendo::Testing::TRecordingLogger;
using Quendo::Testing::TTempDir;

// German because the texts compared are what the command prints; the progress test expects this
// label, and the diagnostics test expects it to be absent.
const std::string kProgress = "Dateien überprüft: ";
const std::string kPrefix = "kuvo-online-check: ";

// Holds everything one command run writes to or waits on. The streams keep adding up, so a test
// that runs the command twice takes a second TCapture, or the texts of both runs would be compared
// as one.
struct TCapture {
    std::ostringstream out;
    std::ostringstream err;
    TFakeInterrupts interrupts;
    std::shared_ptr<TRecordingLogger> logger = std::make_shared<TRecordingLogger>();

    // Passed on to the fake interrupts: the interrupt test gives 1, while the default of 0 serves
    // the runs that must reach their own end.
    explicit TCapture(int interruptAtWait = 0) : interrupts(interruptAtWait) {}
    // What a test printed as JSON is held against the schema.
    ~TCapture() {
        // Runs at the end of each capture's scope, so a test needs no schema check of its own.
        // Only text that begins with a brace or bracket is checked, which leaves out help and
        // plain reports; the test for empty comes first because front() on an empty string is
        // undefined.
        const std::string text = out.str();
        if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
            Quendo::Testing::expectMatchesSchema(text);
        }
    }
    // The returned console refers to this object's streams and interrupts instead of copying them,
    // so it must not outlive the capture. Only the logger is shared by ownership.
    TConsole console(bool errIsTerminal = false) {
        return TConsole{out, err, errIsTerminal, &interrupts, logger};
    }
};

// Builds the parsed form directly, so the runCalculation tests do not depend on argument parsing.
// The folder "Q" is never created; the numbers come from the scripted calculator.
TCommandLine commandLine(bool json = false, bool quiet = false) {
    TCommandLine cl;
    cl.quendoDir = "Q";
    cl.json = json;
    cl.quiet = quiet;
    return cl;
}

TEST(CheckCommandTest, CalculationThatBrokeDown) {
    // The script is a list of statuses: one that is still running, then one that carries a reason
    // text. That text has to turn up word for word between the quotes of the message.
    TFakeCalculator calculator(
        {runningStatus(1), std::make_shared<TAsyncFileWalkStatus>(1, 1, "Zugriff verweigert")});
    TCapture capture;
    EXPECT_EQ(runCalculation(commandLine(), calculator, false, capture.console()),
              EXIT_CODE_CALCULATION_FAILED);
    EXPECT_EQ(capture.err.str(),
              kPrefix + "Bei der Berechnung ist ein Fehler aufgetreten: 'Zugriff verweigert'.\n" +
                  kPrefix + "Das Programm wird beendet.\n");
    EXPECT_EQ(capture.out.str(), "");
    // A calculation that failed is not started a second time.
    EXPECT_EQ(calculator.starts, 1);
}

// Memory that ran out is told in German; nothing is printed as a result.
TEST(CheckCommandTest, CalculationThatRanOutOfMemory) {
    // Here the reason is a shared constant and not a text for the user, so the command has to put
    // the German sentence in its place. The run asks for JSON to show that even then standard
    // output stays empty after a failure.
    TFakeCalculator calculator(
        {runningStatus(1), std::make_shared<TAsyncFileWalkStatus>(
                               1, 1, Quendo::KuvoOnlineCheck::Common::ABORT_REASON_OUT_OF_MEMORY)});
    TCapture capture;
    EXPECT_EQ(runCalculation(commandLine(true), calculator, false, capture.console()),
              EXIT_CODE_CALCULATION_FAILED);
    EXPECT_EQ(capture.err.str(), kPrefix +
                                     "Bei der Berechnung ist ein Fehler aufgetreten: 'Der "
                                     "Arbeitsspeicher reicht nicht aus'.\n" +
                                     kPrefix + "Das Programm wird beendet.\n");
    EXPECT_EQ(capture.out.str(), "");
}

TEST(CheckCommandTest, InterruptedCalculation) {
    TFakeCalculator calculator({runningStatus(1)});
    // The interrupt arrives at the first wait. The script holds nothing but a running status, so
    // neither a finished status nor a failure can be what ends this run.
    TCapture capture(1);
    EXPECT_EQ(runCalculation(commandLine(true), calculator, false, capture.console()),
              EXIT_CODE_INTERRUPTED);
    EXPECT_EQ(capture.err.str(), kPrefix + "Die Berechnung wurde abgebrochen.\n");
    EXPECT_EQ(capture.out.str(), "");
    // Leaving the wait is not enough: the calculator must also be told to stop, and exactly once.
    EXPECT_EQ(calculator.aborts, 1);
}

// Finished and aborted without a reason: no failure text, but no result either.
TEST(CheckCommandTest, FinishedWithoutResult) {
    // The calculator is given no result, and the status has no reason text. The command therefore
    // cannot rely on the finished flag alone before it prints a result.
    TFakeCalculator calculator(
        {std::make_shared<TAsyncFileWalkStatus>(0, 0, 0, 0, 0, 0, true, true)});
    TCapture capture;
    EXPECT_EQ(runCalculation(commandLine(), calculator, false, capture.console()),
              EXIT_CODE_CALCULATION_FAILED);
    EXPECT_EQ(capture.err.str(), kPrefix + "Die Berechnung hat kein Ergebnis geliefert.\n");
    EXPECT_EQ(capture.out.str(), "");
}

// Folders that could not be read are counted at the end of the result.
TEST(CheckCommandTest, UnreadableFoldersAreReportedWithTheResult) {
    const auto finished = std::make_shared<TAsyncFileWalkStatus>(1, 1, 0, 0, 0, 0, true, false);
    const auto result =
        TOptional<TCalculationResultsRef>::from(std::make_shared<TCalculationResults>(
            0, 0, 0, 0, Quendo::KuvoOnlineCheck::Common::KOU_3_GB));
    // The count is 2 but only one folder is listed. Since both formats are expected to say 2, the
    // number must come from the count and not from the length of the list.
    const TUnreadableFoldersSource unreadable = [] {
        return Quendo::KuvoOnlineCheck::CLI::ResultReport::TUnreadableFolders{2, {"/q/a/"}};
    };
    for (const bool json : {false, true}) {
        TFakeCalculator calculator({finished}, result);
        TCapture capture;
        EXPECT_EQ(runCalculation(commandLine(json), calculator, false, capture.console(),
                                 unreadable, {}, "/q/kolfilter.json"),
                  EXIT_CODE_OK);
        // The same fact is looked for as a field in JSON and as a sentence in the plain report.
        // Searching for a part keeps the test independent of the rest of the result.
        const std::string expected =
            json ? "\"unreadableFolders\": 2" : "Warnung: 2 Ordner konnten nicht gelesen werden";
        EXPECT_NE(capture.out.str().find(expected), std::string::npos) << capture.out.str();
        EXPECT_EQ(capture.err.str(), "");
    }
}

TEST(CheckCommandTest, ProgressOnlyOnATerminalAndNotWhenQuiet) {
    const auto finished = std::make_shared<TAsyncFileWalkStatus>(12, 13, 0, 0, 0, 0, true, false);
    const auto result =
        TOptional<TCalculationResultsRef>::from(std::make_shared<TCalculationResults>(
            0, 0, 0, 0, Quendo::KuvoOnlineCheck::Common::KOU_3_GB));
    // Each carriage return goes back to the start of the line, so a new count overwrites the old
    // one. At the end the line is wiped with blanks: the label has 19 characters and "12" has 2,
    // which makes 21. Characters count here, not bytes, as each "ü" takes two bytes in UTF-8.
    const std::string shown = "\r" + kProgress + "5\r" + kProgress + "12";
    const struct {
        bool terminal, quiet;
        std::string err;
    } cases[] = {
        {true, false, shown + "\r" + std::string(21, ' ') + "\r"},  // "Dateien überprüft: 12"
        {true, true, ""},
        {false, false, ""},
    };
    // Progress shows every 15th snapshot (300 ms of 20 ms checks).
    std::vector<Quendo::KuvoOnlineCheck::Common::TAsyncFileWalkStatusRef> script(15,
                                                                                 runningStatus(5));
    // Fifteen snapshots with the count 5 come before this one, yet the expected text shows 5 only
    // once and then 12. A display that wrote at every snapshot would repeat the 5 and fail.
    script.push_back(runningStatus(12));
    script.push_back(finished);
    for (const auto& c : cases) {
        TFakeCalculator calculator(script, result);
        TCapture capture;
        EXPECT_EQ(runCalculation(commandLine(true, c.quiet), calculator, false,
                                 capture.console(c.terminal), {}, {}, "/q/kolfilter.json"),
                  EXIT_CODE_OK);
        // Compared as a whole, so with --quiet or without a terminal not even a stray carriage
        // return may reach standard error.
        EXPECT_EQ(capture.err.str(), c.err) << c.terminal << c.quiet;
        // The result object holds zeros in its four counts, so the 12 has to come from the status,
        // whose first number is 12 and whose second is 13.
        EXPECT_NE(capture.out.str().find("\"filesProcessed\": 12"), std::string::npos);
    }
}

TEST(CheckCommandTest, HelpAndVersionGoToStandardOutput) {
    TCapture capture;
    // No folder is given, so help and version must be answered before the check for a missing
    // QUENDO_DIR. In the checks below, rfind with position 0 tests only the beginning of the text.
    EXPECT_EQ(runCheckCommand({"--help"}, capture.console()), EXIT_CODE_OK);
    EXPECT_EQ(capture.out.str().rfind("Aufruf: kuvo-online-check", 0), 0u);
    TCapture version;
    EXPECT_EQ(runCheckCommand({"--version"}, version.console()), EXIT_CODE_OK);
    EXPECT_EQ(version.out.str().rfind("kuvo-online-check ", 0), 0u);
    EXPECT_EQ(capture.err.str() + version.err.str(), "");
}

TEST(CheckCommandTest, WithoutQuendoDirAndInstallationShowsUsage) {
    // An empty folder is passed as the place to look for an installation, so that one present on
    // the machine running the test cannot supply the missing QUENDO_DIR.
    const TTempDir noInstallation;
    TCapture capture;
    EXPECT_EQ(runCheckCommand({"--json"}, capture.console(), noInstallation.path()),
              EXIT_CODE_INVALID_INPUT);
    EXPECT_EQ(capture.err.str(),
              "kuvo-online-check: Der Quendo-Ordner (QUENDO_DIR) fehlt, und die Installation "
              "nennt keinen.\n"
              "Aufruf: kuvo-online-check [--filter DATEI] [--json] [--quiet] [--diagnostics]\n"
              "                         [--brief] [--measure-excluded] [--threads N]\n"
              "                         [--why PFAD ...] [QUENDO_DIR [QUELLE ...]]\n"
              "        kuvo-online-check --url [SCHLÜSSEL] [--json]\n"
              "        kuvo-online-check --help | --version\n"
              "Mehr dazu: kuvo-online-check --help\n");
    // The usage text belongs on standard error here, unlike with --help; a program reading the
    // JSON from standard output gets nothing instead of text it cannot parse.
    EXPECT_EQ(capture.out.str(), "");
}

// GoogleTest creates a new fixture object for each test, so files one test adds to the folder do
// not show up in the counts of another.
class CheckCommandSelectionTest : public ::testing::Test {
protected:
    // These two files make the folder one that the command accepts as a Quendo folder. They also
    // count as files: the last test expects a total of 3, these two and its own a.txt.
    void SetUp() override {
        temp.writeFile("Quendo/Stand.ini");
        temp.writeFile("Quendo/Mavrek/Prog/ident.mk");
    }
    TTempDir temp;
};

TEST_F(CheckCommandSelectionTest, MissingSourceIsRefused) {
    TCapture capture;
    EXPECT_EQ(runCheckCommand({temp / "Quendo", temp / "Fehlt"}, capture.console()),
              EXIT_CODE_INVALID_INPUT);
    EXPECT_EQ(capture.err.str(),
              kPrefix + "Die Sicherungsquelle »" + (temp / "Fehlt") + "« wurde nicht gefunden.\n");
    // No wait was recorded, so the missing source was refused before the command began waiting for
    // a calculation.
    EXPECT_TRUE(capture.interrupts.timeouts.empty());
}

TEST_F(CheckCommandSelectionTest, MissingEmbeddedFilterIsReported) {
    // An empty resource table is in force while this object lives, so it has to be created before
    // the run and stay in scope until the run is over.
    const Quendo::Platform::TScopedResourceRegistry noResources(
        std::make_shared<Quendo::Platform::TResourceTable>());
    TCapture capture;
    EXPECT_EQ(runCheckCommand({temp / "Quendo"}, capture.console()), EXIT_CODE_INVALID_INPUT);
    EXPECT_EQ(capture.err.str(),
              kPrefix + "Die eingebaute Filterdatei (KOLFILTER_JSON_FILE) fehlt.\n");
}

// Some containers replace /dev/null by a regular file, so look for a device that is one.
std::string anyCharacterDevice() {
    for (const char* device : {"/dev/null", "/dev/zero", "/dev/full", "/dev/urandom"}) {
        struct stat st;
        if (::stat(device, &st) == 0 && S_ISCHR(st.st_mode)) return device;
    }
    // An empty path means that no candidate is a character device; the caller then leaves out that
    // case instead of failing.
    return {};
}

// The common reasons why a filter document cannot be read, in German and without
// naming the file a second time.
TEST_F(CheckCommandSelectionTest, FilterDocumentThatCannotBeReadSaysWhy) {
    temp.makeFolder("Ordner.json");
    // One MiB above the limit of 64 MiB that the message names: 65 * 1024 * 1024 is 68157440
    // bytes.
    temp.writeFile("gross.json", 65 * 1024 * 1024);
    const std::string cantRead = "« kann nicht gelesen werden: ";
    // The second case lacks the parent folder as well as the file, and must still give the same
    // plain reason as a missing file.
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {temp / "fehlt.json", "Sie existiert nicht."},
        {temp / "fehlt/darin.json", "Sie existiert nicht."},
        {temp / "Ordner.json", "Sie ist ein Ordner."},
        {temp / "gross.json", "Sie ist größer als 64 MiB."},
        {anyCharacterDevice(), "Sie ist keine reguläre Datei."},
    };
    for (const auto& c : cases) {
        if (c.file.empty()) continue;  // no device to try
        TCapture capture;
        EXPECT_EQ(runCheckCommand({"--filter", c.file, temp / "Quendo"}, capture.console()),
                  EXIT_CODE_INVALID_INPUT);
        // Comparing the whole text also proves that the file is named once and that no usage text
        // follows the message.
        EXPECT_EQ(capture.err.str(),
                  kPrefix + "Die Filterdatei »" + c.file + cantRead + c.reason + "\n");
    }
}

TEST_F(CheckCommandSelectionTest, WithoutQuendoDirTheInstallationNamesIt) {
    temp.writeFile("Quendo/Daten/a.txt", 1000000);
    const TTempDir appData;
    appData.makeFolder("Quendo");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the command reads it. EINZEL is the key whose value is expected back as quendoDir.
    std::ofstream(appData / "Quendo/OBRIX96.ini", std::ios::trunc)
        << "[INSTALLATION]\nEINZEL=" << (temp / "Quendo") << "\n";
    TCapture capture;
    EXPECT_EQ(runCheckCommand({"--json"}, capture.console(), appData.path()), EXIT_CODE_OK)
        << capture.err.str();
    EXPECT_EQ(nlohmann::ordered_json::parse(capture.out.str())["quendoDir"], temp / "Quendo")
        << capture.out.str();
    // The 1000000 bytes of a.txt are estimated at 52 percent, which gives 520000. The two files
    // from SetUp add nothing to this figure.
    EXPECT_NE(capture.out.str().find("\"compressedBytes\": 520000"), std::string::npos);
}

// An installation file that names no folder says why, naming the file; only a
// missing one gives the general message.
TEST(CheckCommandTest, AnUnusableInstallationFileSaysWhatIsWrong) {
    const TTempDir appData;
    appData.makeFolder("Quendo");
    const std::string file = appData / "Quendo/OBRIX96.ini";
    const std::string named = kPrefix + "Die Installationsdatei »" + file + "«";
    // Content with zero bytes is built with an explicit length where the bytes after them matter,
    // since a std::string made from a bare literal ends at the first zero. The 18 bytes of the
    // second case are 14 for the section name, 3 for the zeros and the E, and the literal's own
    // closing zero. In the UTF-16 case the bytes 00 DC after the mark form the unit DC00, a low
    // surrogate with no high one before it, which is invalid.
    const struct {
        std::string content;
        std::string message;
    } cases[] = {
        {"", named + " ist leer."},
        {std::string("[INSTALLATION]\0E\0", 18),
         named + " ist beschädigt: Sie enthält Nullbytes und ist keine Textdatei."},
        {"[INSTALLATION]\nEINZ", named + " ist unvollständig: Sie endet mitten in einer Zeile."},
        {"\xFF\xFE[\0", named + " ist unvollständig: Sie endet mitten in einer Zeile."},
        {std::string("\xFF\xFE\x00\xDC", 4),
         named + " ist beschädigt: Sie enthält ungültiges UTF-16."},
        {"[INSTALLATION]\nSERVER=/srv/arbeit\n",
         named + " nennt keinen Quendo-Ordner (QUENDO_DIR)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Binary mode keeps the bytes exactly as listed, and truncating removes the content of the
        // case before. The temporary stream closes the file before the command opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        TCapture capture;
        EXPECT_EQ(runCheckCommand({"--json"}, capture.console(), appData.path()),
                  EXIT_CODE_INVALID_INPUT);
        // Only the first line is compared, so text after it does not matter. If there were no line
        // break, npos + 1 would wrap to 0 and the empty substring would fail the comparison.
        EXPECT_EQ(capture.err.str().substr(0, capture.err.str().find('\n') + 1), c.message + "\n");
    }
    // The file has to go first, because a directory cannot be created under a name that a file
    // still holds. A folder in this place is then treated like a missing file and gives the
    // general message.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    TCapture folder;
    EXPECT_EQ(runCheckCommand({}, folder.console(), appData.path()), EXIT_CODE_INVALID_INPUT);
    EXPECT_TRUE(folder.err.str().starts_with(kPrefix + "Der Quendo-Ordner (QUENDO_DIR) fehlt"))
        << folder.err.str();
}

// The installation's file as a Windows editor saves it: UTF-16 with its mark.
TEST_F(CheckCommandSelectionTest, AnInstallationFileInUtf16IsRead) {
    const TTempDir appData;
    appData.makeFolder("Quendo");
    std::string content = "\xFF\xFE";
    // Appending a zero byte to each character yields little-endian UTF-16, matching the mark FF
    // FE: "E" becomes 45 00. This holds only for ASCII, so the path of the temporary folder must
    // be plain ASCII too.
    for (const char c : "[INSTALLATION]\r\nEINZEL=" + (temp / "Quendo") + "\r\n") {
        content += c;
        content += '\0';
    }
    std::ofstream(appData / "Quendo/OBRIX96.ini", std::ios::binary) << content;
    TCapture capture;
    EXPECT_EQ(runCheckCommand({"--json"}, capture.console(), appData.path()), EXIT_CODE_OK)
        << capture.err.str();
    EXPECT_EQ(nlohmann::ordered_json::parse(capture.out.str())["quendoDir"], temp / "Quendo")
        << capture.out.str();
}

// Which filter document the rules came from: in the JSON result, the log and the
// diagnostics.
TEST_F(CheckCommandSelectionTest, NamesTheFilterDocumentUsed) {
    // An empty rule list is still a valid document, so the run succeeds and only the name of the
    // document differs from the built-in case.
    std::ofstream(temp / "regeln.json") << R"({"Filter": []})";
    const struct {
        std::vector<std::string> args;
        std::string document;
    } cases[] = {
        {{"--json", "--diagnostics", temp / "Quendo"}, "eingebaut"},
        {{"--json", "--diagnostics", "--filter", temp / "regeln.json", temp / "Quendo"},
         temp / "regeln.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        TCapture capture;
        // ASSERT and not EXPECT, because after a failed run there may be no JSON and the parse
        // below would throw, hiding the message from standard error.
        ASSERT_EQ(runCheckCommand(c.args, capture.console()), EXIT_CODE_OK) << capture.err.str();
        const auto json = nlohmann::ordered_json::parse(capture.out.str());
        EXPECT_EQ(json["filterDocument"], c.document);
        const auto info = capture.logger->messages(Quendo::System::Logging::Common::LOG_LEVEL_INFO);
        EXPECT_NE(std::find(info.begin(), info.end(), "filter document: " + c.document),
                  info.end());
        // The line breaks on both sides require the entry to be a complete line of its own, with
        // other diagnostics before it.
        EXPECT_NE(capture.err.str().find("\nfilter document: " + c.document + "\n"),
                  std::string::npos)
            << capture.err.str();
    }
}

// Control characters a file name can hold, and how they are shown.
const Quendo::Testing::TControlInName& BREAK = Quendo::Testing::BREAK_IN_NAME;
// In both constants, character is the raw form that goes into a path and shown is the escaped form
// expected in the output.
const Quendo::Testing::TControlInName& STEER = Quendo::Testing::STEER_IN_NAME;

// Paths asked about with --why and sources that are missing reach standard error
// and output escaped.
TEST_F(CheckCommandSelectionTest, NamesInMessagesAreEscaped) {
    TCapture missing;
    // The raw characters go in as part of the argument, and the expected message differs from it
    // only in their escaped form; the "[2J" after them is ordinary text and stays as it is.
    EXPECT_EQ(runCheckCommand(
                  {temp / "Quendo", temp / ("fehlt" + BREAK.character + STEER.character + "[2J")},
                  missing.console()),
              EXIT_CODE_INVALID_INPUT);
    EXPECT_EQ(missing.err.str(), kPrefix + "Die Sicherungsquelle »" +
                                     (temp / ("fehlt" + BREAK.shown + STEER.shown + "[2J")) +
                                     "« wurde nicht gefunden.\n");
    temp.writeFile("Quendo/zwei" + BREAK.character + "Zeilen.txt", 10);
    TCapture why;
    // One path exists and the other does not. The first is still explained on standard output,
    // while the missing one is reported on standard error and decides the exit code.
    EXPECT_EQ(
        runCheckCommand({"--why", temp / ("Quendo/zwei" + BREAK.character + "Zeilen.txt"), "--why",
                         temp / ("Quendo/" + STEER.character + "]0;x"), temp / "Quendo"},
                        why.console()),
        EXIT_CODE_INVALID_INPUT);
    EXPECT_TRUE(why.out.str().starts_with(temp / ("Quendo/zwei" + BREAK.shown + "Zeilen.txt") +
                                          "\n  Ergebnis: "))
        << why.out.str();
    // The check above covers only the beginning of the output; this one makes sure the raw
    // character appears nowhere in it.
    EXPECT_EQ(why.out.str().find(STEER.character), std::string::npos) << why.out.str();
    EXPECT_EQ(why.err.str(), kPrefix + "»" + (temp / ("Quendo/" + STEER.shown + "]0;x")) +
                                 "« wurde nicht gefunden.\n");
}

TEST_F(CheckCommandSelectionTest, MeasuresInProcess) {
    temp.writeFile("Quendo/Daten/a.txt", 1000000);
    TCapture capture;
    EXPECT_EQ(runCheckCommand({"--json", temp / "Quendo"}, capture.console()), EXIT_CODE_OK);
    EXPECT_NE(capture.out.str().find("\"compressedBytes\": 520000"), std::string::npos)
        << capture.out.str();
}

TEST_F(CheckCommandSelectionTest, LogsThroughTheProgramsLoggerAndWithDiagnosticsOnStandardError) {
    temp.writeFile("Quendo/Daten/a.txt", 1000000);
    // Counts instead of searching, so that a total logged twice is noticed as well as one that is
    // missing.
    const auto totalFiles = [](const TRecordingLogger& logger) {
        const auto info = logger.messages(Quendo::System::Logging::Common::LOG_LEVEL_INFO);
        return std::count_if(info.begin(), info.end(), [](const std::string& msg) {
            return msg.rfind("Total files: ", 0) == 0;
        });
    };
    TCapture plain;
    // Standard error is a terminal in both runs, so the absence of the log line here, and of
    // progress in the second run, cannot be put down to a missing terminal.
    EXPECT_EQ(runCheckCommand({"--json", temp / "Quendo"}, plain.console(true)), EXIT_CODE_OK);
    EXPECT_EQ(totalFiles(*plain.logger), 1);
    EXPECT_EQ(plain.err.str().find("Total files"), std::string::npos);

    TCapture diagnostics;
    EXPECT_EQ(
        runCheckCommand({"--diagnostics", "--json", temp / "Quendo"}, diagnostics.console(true)),
        EXIT_CODE_OK);
    // Showing the log on standard error must neither take the message away from the program's
    // logger nor write it there a second time.
    EXPECT_EQ(totalFiles(*diagnostics.logger), 1);
    EXPECT_NE(diagnostics.err.str().find("\nTotal files: 3\n"), std::string::npos)
        << diagnostics.err.str();
    // With --diagnostics progress is left out even on a terminal; its carriage returns would
    // otherwise overwrite or mix with the log lines.
    EXPECT_EQ(diagnostics.err.str().find(kProgress), std::string::npos);
}

}  // namespace
