// SIGPIPE and SIGXFSZ set to SIG_IGN, so that write answers EPIPE and EFBIG.

#include "platform/ProgramStart.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace Quendo::Platform {

bool ensureStandardDescriptors() noexcept {
    bool outputClosed = false;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) outputClosed = true;
        // open answers the lowest free number, which is fd: the ones below are open.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
    return outputClosed;
}

bool deferBrokenPipeSignal() noexcept {
    struct sigaction previous {};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGPIPE, &ignore, &previous) != 0) return true;
    return previous.sa_handler != SIG_IGN;
}

void endByBrokenPipe() noexcept {
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
    ::raise(SIGPIPE);
    ::_exit(EXIT_FAILURE);  // only when the signal could not end the process
}

void reportFileSizeLimitAsError() noexcept {
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace Quendo::Platform
