// kuvo-online-check: the headless front end (see CheckCommand.h).

#include <iostream>
#include <string>
#include <vector>

#include "cli/CheckCommand.h"
#include "platform/Console.h"

int main(int argc, char** argv) {
    using namespace Quendo::KuvoOnlineCheck::CLI::CheckCommand;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const TConsole console{std::cout, std::cerr, Quendo::Platform::isStandardErrorTerminal(),
                           nullptr};
    return runCheckCommand(args, console);
}
