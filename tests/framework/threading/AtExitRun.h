#pragma once
// Runs the at-exit program with one argument and waits for its end; its outputs go
// to files, so that a long sanitizer report cannot block it.

#include <fstream>
#include <iterator>
#include <string>

namespace Quendo::Testing {

struct TAtExitRun {
    // The exit status, or -1 when the program ended by a signal.
    int exitCode = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

TAtExitRun runAtExitProgram(const std::string& program, const std::string& argument);

// The whole content of the file at path; empty when it cannot be read.
inline std::string contentOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace Quendo::Testing
