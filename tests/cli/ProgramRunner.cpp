/*
 * Starts a child process with prepared arguments, environment and descriptors, then gathers its
 * output and how it ended. The spawn function builds the child and hands back its pid with the
 * reading ends; finish drains both outputs, reaps the child and checks JSON output.
 * TTerminalProgram takes the same steps one at a time, with standard error on a pseudo terminal,
 * so a test can wait for text or send a signal in between. A descriptor of -1 means ended or
 * closed throughout, and a pid of -1 means already reaped.
 */
#include "tests/cli/ProgramRunner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tests/cli/JsonContract.h"
#include "tests/cli/TerminalProgram.h"

extern char** environ;

namespace Quendo::Testing {
namespace {

struct TChild {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

// Everything the child needs is prepared before fork: after it only
// async-signal-safe calls are made.
constexpr uid_t NOBODY = 65534;

// In the child: the signal state and limits that options ask for.
void applyOptions(const TRunOptions& options) {
    // A blocked mask and ignored signals survive execve, so the child would otherwise inherit the
    // state of the test process.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    const auto interrupts = options.interruptsIgnored ? SIG_IGN : SIG_DFL;
    ::signal(SIGINT, interrupts);
    ::signal(SIGTERM, interrupts);
    if (options.fileSizeLimit != 0) {
        const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
}

TChild spawn(const std::string& program, const std::vector<std::string>& args,
             const std::string& workingFolder, bool errOnTerminal, bool unprivileged = false,
             const TRunOptions& options = {}) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        // The inherited LC_ALL is dropped rather than followed by a second entry, because getenv
        // would find the first one.
        if (std::strncmp(*e, "LC_ALL=", 7) != 0) environment.emplace_back(*e);
    }
    environment.emplace_back("LC_ALL=C");
    std::vector<char*> envp;
    // Pointers are taken only once the vector is complete: growing it moves the strings and would
    // leave earlier pointers dangling. The same holds for argStore below.
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    int outPipe[2];
    int errFds[2];  // read end, write end
    if (::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // openpty has no close-on-exec flag, so it is set afterwards; the dup2 copies in the child
    // lack it, which leaves just descriptors 0, 1 and 2 to the program.
    if (errOnTerminal) {
        if (::openpty(&errFds[0], &errFds[1], nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        ::fcntl(errFds[0], F_SETFD, FD_CLOEXEC);
        ::fcntl(errFds[1], F_SETFD, FD_CLOEXEC);
    } else if (::pipe2(errFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int devFull = options.output == eStandardOutput::DEVICE_FULL
                            ? ::open("/dev/full", O_WRONLY | O_CLOEXEC)
                            : -1;

    // Closed before the child exists, so that no write of it can reach a reader.
    if (options.output == eStandardOutput::READER_GONE) {
        ::close(outPipe[0]);
        outPipe[0] = -1;
    }
    const bool dropRights = unprivileged && ::geteuid() == 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The order matters: once setuid has given up root, setgroups and setgid would be refused.
        if (dropRights &&
            (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)) {
            ::_exit(127);
        }
        // Exit code 127 stands for any failed step before the program runs, including execve
        // itself. The folder is entered after the rights are dropped, so the reduced user must be
        // able to reach it.
        if (::chdir(workingFolder.c_str()) != 0 || ::dup2(devNull, 0) < 0 ||
            ::dup2(devFull >= 0 ? devFull : outPipe[1], 1) < 0 || ::dup2(errFds[1], 2) < 0) {
            ::_exit(127);
        }
        if (options.output == eStandardOutput::CLOSED) ::close(1);
        applyOptions(options);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(devNull);
    if (devFull >= 0) ::close(devFull);
    ::close(outPipe[1]);
    ::close(errFds[1]);
    // Checked after the parent's copies of the writing ends are closed; while those stayed open,
    // drain would never see an end.
    if (pid < 0) {
        ::close(outPipe[0]);
        ::close(errFds[0]);
        throw std::runtime_error("fork failed");
    }
    return {pid, outPipe[0], errFds[0]};
}

// Reads what is there from fd into text; false at the end (a pseudo terminal
// reports EIO once the child has closed it).
bool readSome(int& fd, std::string& text) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    // An interrupted read adds nothing but is not the end, so the caller simply tries again.
    if (n < 0 && errno == EINTR) return true;
    ::close(fd);
    fd = -1;
    return false;
}

// Reads both outputs until both have ended.
void drain(int& out, int& err, TProgramResult& result) {
    while (out >= 0 || err >= 0) {
        // Both are polled together because a child blocked on one full pipe would never finish the
        // other. poll skips a negative descriptor, and a hang-up sets revents unasked, so the end
        // is noticed too.
        pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll failed");
        }
        if (out >= 0 && fds[0].revents != 0) readSome(out, result.out);
        if (err >= 0 && fds[1].revents != 0) readSome(err, result.err);
    }
}

void reap(pid_t pid, TProgramResult& result) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit status 1 gives exitCode 1 and signal 0; death by SIGPIPE leaves exitCode at -1 and sets
    // signal to SIGPIPE.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

// Every --json output of the tests is held against the schema.
void checkJson(bool json, const TProgramResult& result) {
    if (json && !result.out.empty()) expectMatchesSchema(result.out);
}

// Reads both outputs of child to their end and reaps it.
TProgramResult finish(TChild child, bool json) {
    TProgramResult result;
    // Draining comes first: a child waiting for room in a pipe would never exit, and waitpid would
    // hang.
    drain(child.out, child.err, result);
    reap(child.pid, result);
    checkJson(json, result);
    return result;
}

}  // namespace

const bool OFFERS_FULL_DEVICE = true;

std::string closedOutputReason() {
    // The C library's text for EBADF, untranslated because spawn sets LC_ALL=C.
    return "Bad file descriptor";
}

TProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder, const TRunOptions& options) {
    return finish(spawn(program, args, workingFolder, false, false, options), asksForJson(args));
}

TProgramResult runProgramUnprivileged(const std::string& program,
                                      const std::vector<std::string>& args,
                                      const std::string& workingFolder) {
    // Rights are dropped only when the tests run as root; otherwise the child keeps the current
    // user.
    return finish(spawn(program, args, workingFolder, false, true), asksForJson(args));
}

TTerminalProgram::TTerminalProgram(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& workingFolder, const TRunOptions& options)
    : FJson(asksForJson(args)) {
    const TChild child = spawn(program, args, workingFolder, true, false, options);
    FPid = child.pid;
    FOut = child.out;
    FErr = child.err;
}

TTerminalProgram::~TTerminalProgram() {
    // After wait nothing is left to do. Otherwise the child is killed first, so that reap cannot
    // block on a program still running.
    if (FPid < 0) return;
    ::kill(FPid, SIGKILL);
    if (FOut >= 0) ::close(FOut);
    if (FErr >= 0) ::close(FErr);
    reap(FPid, FResult);
}

bool TTerminalProgram::waitForError(const std::string& text) {
    // The whole text so far is searched, so a match may span two reads. Only standard error is
    // read here; standard output stays in its pipe until wait.
    while (FResult.err.find(text) == std::string::npos) {
        if (FErr < 0 || !readSome(FErr, FResult.err)) return false;
    }
    return true;
}

// Call this before wait, which sets FPid to -1: kill takes that as every process the caller may
// signal.
void TTerminalProgram::sendSignal(int signal) const {
    ::kill(FPid, signal);
}

TProgramResult TTerminalProgram::wait() {
    // Appends to what waitForError has already read, so the result holds standard error from its
    // beginning.
    drain(FOut, FErr, FResult);
    reap(FPid, FResult);
    FPid = -1;
    checkJson(FJson, FResult);
    return FResult;
}

}  // namespace Quendo::Testing
