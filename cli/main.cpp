// kuvo-online-check: the headless front end (see CheckCommand.h).
//
// The standard descriptors are made safe first: a closed one is opened on the null
// device, so that no log file gets its number. The interrupt watch comes next:
// every thread started afterwards (the logging worker, the calculation) inherits
// the blocked interrupt requests, so Ctrl-C can only be taken by the watch and
// never ends the process on another thread. The logging pipeline is started next
// and shut down after everything else, so every entry reaches its output before
// the program ends.
//
// An interrupt request ends the program within a second in every state: the
// calculation is aborted and the program ends in order, and should it not have
// ended soon after (a write that does not return), the watch's thread logs the
// interruption, flushes the log as far as it can in a short time and ends the
// process with 130. A request that arrives after the calculation still makes the
// exit code 130.
//
// Everything printed goes through one checked buffer: when it cannot be written
// (a full disk, a closed descriptor) the program says so and exits with 1, as du
// does; a pipe whose reader has gone ends it quietly, as the standard tools end.

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/LogProblemReport.h"
#include "cli/UrlCommand.h"
#include "framework/logging/Manager.h"
#include "platform/Console.h"
#include "platform/ErrorCodes.h"
#include "platform/Interrupts.h"
#include "platform/ProgramStart.h"
#include "platform/StandardOutput.h"

namespace {

using namespace Quendo::KuvoOnlineCheck::CLI::CheckCommand;
using Quendo::Common::Logging::Manager::TLoggerReference;
using Quendo::Common::Logging::Manager::TLogManager;

constexpr const char* MSG_INTERRUPTED = "kuvo-online-check interrupted";
// After a request the program ends in order within OVERDUE_GRACE, or is ended; the
// log gets FINAL_FLUSH_LIMIT more to reach its file. Both fit into one second.
constexpr std::chrono::milliseconds OVERDUE_GRACE{600};
constexpr std::uint32_t FINAL_FLUSH_LIMIT = 300;

// The exit code after the output was finished: 1 when it could not be written.
int finishOutput(Quendo::Platform::TStandardOutputBuffer& output, bool quietOnBrokenPipe,
                 const TLoggerReference& logger, int exitCode) {
    std::uint32_t error = 0;
    if (output.finish(error)) return exitCode;
    logger->warn("Output could not be written: " + Quendo::Platform::systemErrorMessage(error));
    if (output.failedOnBrokenPipe() && quietOnBrokenPipe) {
        TLogManager::shutdown();
        Quendo::Platform::endByBrokenPipe();
    }
    Quendo::Platform::writeStandardError(
        std::string(Quendo::KuvoOnlineCheck::CLI::CommandLine::PROGRAM_NAME) +
        ": Die Ausgabe konnte nicht geschrieben werden: " +
        Quendo::Platform::systemErrorMessage(error) + "\n");
    return exitCode == EXIT_CODE_INTERRUPTED ? exitCode : EXIT_CODE_CALCULATION_FAILED;
}

}  // namespace

int main(int argc, char** argv) {
    const bool outputClosed = Quendo::Platform::ensureStandardDescriptors();
    const bool quietOnBrokenPipe = Quendo::Platform::deferBrokenPipeSignal();
    Quendo::Platform::reportFileSizeLimitAsError();
    Quendo::Platform::TStandardOutputBuffer outputBuffer(outputClosed);
    std::ostream out(&outputBuffer);
    Quendo::Platform::TInterruptWatch interrupts;
    const Quendo::KuvoOnlineCheck::CLI::LogProblemReport::TLogProblemReport logProblems(
        Quendo::Platform::writeStandardError);
    TLogManager::start();
    const TLoggerReference logger = TLogManager::getLogger("KuvoOnlineCheck");
    // Takes nothing that a stuck shutdown may hold: the logger is at hand, and the
    // flush gives up after its limit.
    interrupts.setOverdueHandler(OVERDUE_GRACE, [logger] {
        logger->warn(MSG_INTERRUPTED);
        TLogManager::flushWithin(FINAL_FLUSH_LIMIT);
        std::_Exit(EXIT_CODE_INTERRUPTED);
    });
    int exitCode = EXIT_CODE_CALCULATION_FAILED;
    {
        const std::vector<std::string> args = Quendo::Platform::commandLineArguments(argc, argv);
        std::ostream& err = Quendo::Platform::standardError();
        const TConsole console{out, err, Quendo::Platform::isStandardErrorTerminal(), &interrupts,
                               logger};
        const auto parsed = Quendo::KuvoOnlineCheck::CLI::CommandLine::parseCommandLine(args);
        const auto& commandLine = parsed.commandLine;
        if (parsed.isValid() && commandLine.url && !commandLine.help && !commandLine.version) {
            exitCode = Quendo::KuvoOnlineCheck::CLI::UrlCommand::runUrlCommand(
                *commandLine.url, commandLine.json, out, err);
        } else {
            exitCode = runCheckCommand(args, console);
        }
    }
    exitCode = finishOutput(outputBuffer, quietOnBrokenPipe, logger, exitCode);
    if (interrupts.hasRequest() && exitCode != EXIT_CODE_INTERRUPTED) {
        logger->warn(MSG_INTERRUPTED);
        exitCode = EXIT_CODE_INTERRUPTED;
    }
    TLogManager::shutdown();
    return exitCode;
}
