#pragma once
// Runs a program as a child process for end-to-end tests: in a chosen working
// folder, with LC_ALL=C (so numbers use a decimal point), standard input from the
// null device, and its standard output and error captured. A run whose arguments
// ask for --json has its standard output checked against the JSON schema
// (JsonContract.h). The POSIX runner (ProgramRunner.cpp) offers every option; the
// Windows runner (ProgramRunnerWindows.cpp) those that Windows has, and refuses the
// others with std::invalid_argument.

#include <cstdint>
#include <string>
#include <vector>

namespace Quendo::Testing {

struct TProgramResult {
    // The exit status, or -1 when the program ended by a signal.
    int exitCode = -1;
    // The signal that ended the program, or 0.
    int signal = 0;
    std::string out;
    std::string err;
};

// Where the program's standard output goes.
enum class eStandardOutput {
    CAPTURED,     // a pipe the runner reads
    DEVICE_FULL,  // /dev/full: every write fails for want of space (POSIX)
    CLOSED,       // no descriptor 1 at all, as after ">&-"
    READER_GONE,  // a pipe whose reading end is closed at once
};

// How the program is started. The child starts with no signal blocked and SIGPIPE,
// SIGINT and SIGTERM at their default action unless asked otherwise.
struct TRunOptions {
    eStandardOutput output = eStandardOutput::CAPTURED;
    // The file size limit of the child in bytes (RLIMIT_FSIZE, POSIX); 0: none set.
    std::uint64_t fileSizeLimit = 0;
    // SIGINT and SIGTERM ignored, as a shell's "trap '' INT TERM" or nohup leaves
    // them (POSIX).
    bool interruptsIgnored = false;
};

// Whether the runner offers eStandardOutput::DEVICE_FULL (a device that is always
// full, which POSIX has).
extern const bool OFFERS_FULL_DEVICE;

// The system's text for a write to the closed standard output of eStandardOutput::CLOSED.
std::string closedOutputReason();

// Runs the program to its end.
TProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder, const TRunOptions& options = {});
}  // namespace Quendo::Testing
