#include "platform/Console.h"

#include <unistd.h>

#include <iostream>

namespace Quendo::Platform {

bool isStandardErrorTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::ostream& standardOutput() {
    return std::cout;
}

std::ostream& standardError() {
    return std::cerr;
}

}  // namespace Quendo::Platform
