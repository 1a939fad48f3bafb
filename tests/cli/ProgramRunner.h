#pragma once
// Runs a program as a child process for end-to-end tests: in a chosen working
// folder, with LC_ALL=C (so numbers use a decimal point), standard input from
// /dev/null, and its standard output and error captured.

#include <sys/types.h>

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
    DEVICE_FULL,  // /dev/full: every write fails for want of space
    CLOSED,       // no descriptor 1 at all, as after ">&-"
    READER_GONE,  // a pipe whose reading end is closed at once
};

// How the program is started. The child starts with no signal blocked and SIGPIPE,
// SIGINT and SIGTERM at their default action unless asked otherwise.
struct TRunOptions {
    eStandardOutput output = eStandardOutput::CAPTURED;
    // The file size limit of the child in bytes (RLIMIT_FSIZE); 0: none set.
    std::uint64_t fileSizeLimit = 0;
    // SIGINT and SIGTERM ignored, as a shell's "trap '' INT TERM" or nohup leaves them.
    bool interruptsIgnored = false;
};

// Runs the program to its end.
TProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder, const TRunOptions& options = {});
// The same, but a test that runs with administrator rights runs the program as the
// unprivileged user "nobody" (user and group 65534), so that file permissions hold
// for it; the working folder and everything the program reads must be open to it.
TProgramResult runProgramUnprivileged(const std::string& program,
                                      const std::vector<std::string>& args,
                                      const std::string& workingFolder);

// A running program whose standard error is a terminal (a pseudo terminal that the
// test reads). Ends and reaps the program when destroyed, if wait was not called.
class TTerminalProgram {
public:
    TTerminalProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingFolder, const TRunOptions& options = {});
    ~TTerminalProgram();
    TTerminalProgram(const TTerminalProgram&) = delete;
    TTerminalProgram& operator=(const TTerminalProgram&) = delete;

    // Reads standard error until it holds text; false when the program closed it
    // first.
    bool waitForError(const std::string& text);
    void sendSignal(int signal) const;
    pid_t pid() const { return FPid; }
    // Reads the rest of both outputs and reaps the program.
    TProgramResult wait();

private:
    pid_t FPid = -1;
    int FOut = -1;
    int FErr = -1;
    TProgramResult FResult;
};

}  // namespace Quendo::Testing
