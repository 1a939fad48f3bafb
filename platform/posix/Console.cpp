#include "platform/Console.h"

#include <unistd.h>

#include <cstdio>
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

// std::cerr writes through the C library's unbuffered stderr, whose lock keeps
// each call whole.
void writeStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace Quendo::Platform
