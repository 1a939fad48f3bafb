#pragma once
// kuvo-online-check from its arguments to its exit code: reads the command line,
// checks the Quendo folder as the wizard's folder page does, resolves the further
// sources, loads the filter rules, runs the calculation and prints the result, or
// with --why explains the paths asked about instead (exit code 2 when one of them
// is missing).
//
// Standard output receives only the result (text or JSON), the help and the
// version; every message goes to standard error, each of its lines after
// "kuvo-online-check: ". Exit codes: 0 result printed (also when folders could not
// be read; the result says so), 1 the calculation broke down or an unexpected
// error, 2 wrong command line, no or an invalid Quendo folder, a source that is
// missing or may not be examined, or an unusable filter document, 130 interrupted.
//
// Runs on the calling thread; the calculation runs on a thread of its own while
// this thread polls it.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "calculation/Common.h"
#include "cli/CommandLine.h"
#include "cli/ResultReport.h"
#include "framework/logging/Common.h"
#include "framework/logging/Logging.h"
#include "platform/Interrupts.h"

namespace Quendo::KuvoOnlineCheck::CLI::CheckCommand {

inline constexpr int EXIT_CODE_OK = 0;
inline constexpr int EXIT_CODE_CALCULATION_FAILED = 1;
inline constexpr int EXIT_CODE_INVALID_INPUT = 2;
inline constexpr int EXIT_CODE_INTERRUPTED = 130;

inline constexpr const char* PROGRESS_LABEL = "Dateien überprüft: ";
// How the JSON result and the log name the filter document built into the program.
inline constexpr const char* BUILT_IN_FILTER_DOCUMENT = "eingebaut";

struct TConsole {
    std::ostream& out;
    std::ostream& err;
    // Progress is shown on err only when it is a terminal (and --quiet is not given).
    bool errIsTerminal = false;
    // Where interrupt requests come from; null: a Platform::TInterruptWatch created
    // on the calling thread for as long as the calculation runs. A program with
    // threads of its own (the logging worker) passes a watch it created before
    // them, so none of them can take a request.
    Platform::IInterruptSource* interrupts = nullptr;
    // The program's logger; null: nothing is logged. With --diagnostics the entries
    // also go to err.
    std::shared_ptr<
        Quendo::System::Logging::Logging::ILogger<Quendo::System::Logging::Common::TLogItem>>
        logger;
};

// args: the arguments after the program name. Without QUENDO_DIR the folder comes
// from the installation file below commonAppDataFolder.
int runCheckCommand(const std::vector<std::string>& args, const TConsole& console,
                    const std::string& commonAppDataFolder);
int runCheckCommand(const std::vector<std::string>& args, const TConsole& console);

// What the finished calculation could not read.
using TUnreadableFoldersSource = std::function<ResultReport::TUnreadableFolders()>;
// The details of the finished calculation; null when there are none.
using TDetailsSource =
    std::function<std::shared_ptr<const CalculationDetails::TCalculationDetails>()>;

// The calculation part of runCheckCommand for a calculator over a prepared
// selection: starts it, waits for it (showing progress, aborting on an interrupt)
// and prints the outcome. withAdditionalSources: whether sources besides the Quendo
// folder were chosen. unreadableFolders and details are asked once the calculation
// has finished; empty: everything could be read, and there are no details to
// print. --brief leaves the details out. filterDocument: where the rules came from
// (an absolute path or BUILT_IN_FILTER_DOCUMENT), for the JSON result.
int runCalculation(const CommandLine::TCommandLine& commandLine,
                   Common::IRecommendationCalculator& calculator, bool withAdditionalSources,
                   const TConsole& console, const TUnreadableFoldersSource& unreadableFolders = {},
                   const TDetailsSource& details = {}, const std::string& filterDocument = {});

}  // namespace Quendo::KuvoOnlineCheck::CLI::CheckCommand
