// Bounded whole-file reads with open/fstat/read.

#include "platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ErrorCodes.h"

namespace Quendo::Platform {

bool readSmallFile(const std::string& path, std::size_t maxSize, std::string& content,
                   std::uint32_t& error) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer; regular files ignore it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = windowsErrorFromErrno(errno);
        return false;
    }
    const auto fail = [&](std::uint32_t code) {
        ::close(fd);
        error = code;
        return false;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return fail(windowsErrorFromErrno(errno));
    // As opening a folder as a file is answered on Windows.
    if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxSize) {
        return fail(windowsErrorFromErrno(EFBIG));
    }
    content.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(windowsErrorFromErrno(errno));
        }
        // The size may have changed since fstat, and other kinds of file tell none.
        if (static_cast<std::size_t>(n) > maxSize - content.size()) {
            return fail(windowsErrorFromErrno(EFBIG));
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace Quendo::Platform
