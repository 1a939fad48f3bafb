// write(2) on descriptor 1; the close is checked on the last reference to the
// output's file description, where deferred write errors show.

#include "platform/StandardOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ErrorCodes.h"

namespace Quendo::Platform {

TStandardOutputBuffer::TStandardOutputBuffer(bool closedAtStart) : FBuffer(BUFFER_SIZE) {
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    // With EBADF recorded up front, writeWaiting never calls write and finish answers false.
    if (closedAtStart) fail(EBADF);
}

void TStandardOutputBuffer::fail(int err) noexcept {
    // The first error wins: a later one, such as from the close in finish, changes neither FError
    // nor FBrokenPipe.
    if (FError != 0) return;
    FError = windowsErrorFromErrno(err);
    FBrokenPipe = err == EPIPE;
}

bool TStandardOutputBuffer::writeWaiting() noexcept {
    const char* next = pbase();
    const char* const end = pptr();
    while (FError == 0 && next < end) {
        const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(end - next));
        if (written < 0) {
            if (errno != EINTR) fail(errno);
        } else {
            // write may take only part: if 60 of 100 bytes went out, the next round offers the
            // other 40.
            next += written;
        }
    }
    // Failed bytes are dropped: the stream stays usable, and finish reports them.
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    return FError == 0;
}

TStandardOutputBuffer::int_type TStandardOutputBuffer::overflow(int_type c) {
    // Empties the buffer even after an error, so there is room for c below.
    writeWaiting();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int TStandardOutputBuffer::sync() {
    writeWaiting();
    // Answers 0 even after a failed write, so a flush does not set the stream's badbit.
    return 0;
}

bool TStandardOutputBuffer::finish(std::uint32_t& error) noexcept {
    writeWaiting();
    const int nullDevice = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int output = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    // dup2 would silently drop a close error of the old descriptor 1, so the duplicate keeps the
    // output open for the checked close. Descriptor 1 stays taken, so no later open can receive
    // that number.
    if (nullDevice >= 0 && output >= 0 && ::dup2(nullDevice, STDOUT_FILENO) >= 0) {
        if (::close(output) != 0 && errno != EINTR) fail(errno);
    } else if (output >= 0) {
        ::close(output);
    }
    if (nullDevice >= 0) ::close(nullDevice);
    error = FError;
    return FError == 0;
}

}  // namespace Quendo::Platform
