// kuvo-online-check: the headless front end (see CheckCommand.h).
//
// The logging pipeline is started before anything else and shut down after
// everything else, so every entry reaches its output before the program ends.

#include <iostream>
#include <string>
#include <vector>

#include "cli/CheckCommand.h"
#include "framework/logging/Manager.h"
#include "platform/Console.h"

int main(int argc, char** argv) {
    using namespace Quendo::KuvoOnlineCheck::CLI::CheckCommand;
    using Quendo::Common::Logging::Manager::TLogManager;
    TLogManager::start();
    int exitCode = EXIT_CODE_CALCULATION_FAILED;
    {
        const std::vector<std::string> args(argv + 1, argv + argc);
        const TConsole console{std::cout, std::cerr, Quendo::Platform::isStandardErrorTerminal(),
                               nullptr, TLogManager::getLogger("KuvoOnlineCheck")};
        exitCode = runCheckCommand(args, console);
    }
    TLogManager::shutdown();
    return exitCode;
}
