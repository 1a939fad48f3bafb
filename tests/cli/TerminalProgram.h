#pragma once
// Children that only POSIX can run: as another user, and with a pseudo terminal as
// standard error that the test reads and signals to send.

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/cli/ProgramRunner.h"

namespace Quendo::Testing {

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
    bool FJson = false;
    pid_t FPid = -1;
    int FOut = -1;
    int FErr = -1;
    TProgramResult FResult;
};

}  // namespace Quendo::Testing
