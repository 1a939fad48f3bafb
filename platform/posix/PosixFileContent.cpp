// Whole-file reads, bounded and unbounded, with open/fstat/read; whole-file writes.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "platform/SmallFile.h"
#include "platform/posix/FileDescriptor.h"

namespace Quendo::Platform {
namespace {

using Posix::TFileDescriptor;

// Which files a read accepts and how it treats pipes.
struct TReadRules {
    bool waitToOpen;       // opening a pipe waits for a writer
    bool pipes;            // pipes are read
    bool devices;          // devices and sockets are read
    bool waitForPipeData;  // reading a pipe waits for its writer to write or close
};

constexpr TReadRules ANY_FILE{true, true, true, true};
constexpr TReadRules DOCUMENT{false, true, false, true};
constexpr TReadRules REGULAR_FILE{false, false, false, false};
constexpr TReadRules SMALL_FILE{false, true, true, false};

bool readWholeFile(const std::string& path, const TReadRules& rules, std::size_t maxSize,
                   std::string& content, std::uint32_t& error) {
    // Regular files ignore O_NONBLOCK.
    const int openFlags = rules.waitToOpen ? 0 : O_NONBLOCK;
    const TFileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | openFlags));
    if (fd.get() < 0) {
        error = windowsErrorFromErrno(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        error = windowsErrorFromErrno(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = ERROR_ACCESS_DENIED;  // as opening a folder as a file is answered on Windows
        return false;
    }
    const bool isPipe = S_ISFIFO(st.st_mode);
    if (!S_ISREG(st.st_mode) && !(isPipe ? rules.pipes : rules.devices)) {
        error = ERROR_BAD_FILE_TYPE;
        return false;
    }
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxSize) {
        error = windowsErrorFromErrno(EFBIG);
        return false;
    }
    if (isPipe && rules.waitForPipeData && !rules.waitToOpen &&
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0) {
        error = windowsErrorFromErrno(errno);
        return false;
    }
    content.clear();
    if (S_ISREG(st.st_mode)) content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = windowsErrorFromErrno(errno);
            return false;
        }
        // The size may have changed since fstat, and other kinds of file tell none.
        if (static_cast<std::size_t>(n) > maxSize - content.size()) {
            error = windowsErrorFromErrno(EFBIG);
            return false;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

bool readFileContent(const std::string& path, std::string& content, std::uint32_t& error) {
    return readWholeFile(path, ANY_FILE, std::numeric_limits<std::size_t>::max(), content, error);
}

bool readFileContent(const std::string& path, std::size_t maxSize, std::string& content,
                     std::uint32_t& error) {
    return readWholeFile(path, DOCUMENT, maxSize, content, error);
}

bool readRegularFile(const std::string& path, std::size_t maxSize, std::string& content,
                     std::uint32_t& error) {
    return readWholeFile(path, REGULAR_FILE, maxSize, content, error);
}

bool writeFileContent(const std::string& path, std::string_view content, std::uint32_t& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = windowsErrorFromErrno(errno);
        return false;
    }
    bool written = true;
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // No progress and no error: reported as a full device.
            error = n < 0 ? windowsErrorFromErrno(errno) : ERROR_DISK_FULL;
            written = false;
            break;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0 && written) {
        error = windowsErrorFromErrno(errno);
        return false;
    }
    return written;
}

bool readSmallFile(const std::string& path, std::size_t maxSize, std::string& content,
                   std::uint32_t& error) {
    return readWholeFile(path, SMALL_FILE, maxSize, content, error);
}

}  // namespace Quendo::Platform
