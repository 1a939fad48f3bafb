// kuvo-online-check: the headless front end (see CheckCommand.h).
//
// The interrupt watch comes first: every thread started afterwards (the logging
// worker, the calculation) inherits the blocked interrupt requests, so Ctrl-C can
// only be taken by the watch and never ends the process on another thread. The
// logging pipeline is started next and shut down after everything else, so every
// entry reaches its output before the program ends.

#include <string>
#include <vector>

#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/UrlCommand.h"
#include "framework/logging/Manager.h"
#include "platform/Console.h"
#include "platform/Interrupts.h"

int main(int argc, char** argv) {
    using namespace Quendo::KuvoOnlineCheck::CLI::CheckCommand;
    using Quendo::Common::Logging::Manager::TLogManager;
    Quendo::Platform::TInterruptWatch interrupts;
    TLogManager::start();
    int exitCode = EXIT_CODE_CALCULATION_FAILED;
    {
        const std::vector<std::string> args = Quendo::Platform::commandLineArguments(argc, argv);
        std::ostream& out = Quendo::Platform::standardOutput();
        std::ostream& err = Quendo::Platform::standardError();
        const TConsole console{out, err, Quendo::Platform::isStandardErrorTerminal(), &interrupts,
                               TLogManager::getLogger("KuvoOnlineCheck")};
        const auto parsed = Quendo::KuvoOnlineCheck::CLI::CommandLine::parseCommandLine(args);
        const auto& commandLine = parsed.commandLine;
        if (parsed.isValid() && commandLine.url && !commandLine.help && !commandLine.version) {
            exitCode =
                Quendo::KuvoOnlineCheck::CLI::UrlCommand::runUrlCommand(*commandLine.url, out, err);
        } else {
            exitCode = runCheckCommand(args, console);
        }
    }
    TLogManager::shutdown();
    Quendo::Platform::standardOutput().flush();
    return exitCode;
}
