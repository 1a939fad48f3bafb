// Whole-file reads, bounded and unbounded, with open/fstat/read.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "platform/SmallFile.h"

namespace Quendo::Platform {
namespace {

class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor() {
        if (FFd >= 0) ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int get() const { return FFd; }

private:
    int FFd;
};

bool readWholeFile(const std::string& path, int openFlags, std::size_t maxSize,
                   std::string& content, std::uint32_t& error) {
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
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxSize) {
        error = windowsErrorFromErrno(EFBIG);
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
    return readWholeFile(path, 0, std::numeric_limits<std::size_t>::max(), content, error);
}

bool readFileContent(const std::string& path, std::size_t maxSize, std::string& content,
                     std::uint32_t& error) {
    return readWholeFile(path, 0, maxSize, content, error);
}

bool readSmallFile(const std::string& path, std::size_t maxSize, std::string& content,
                   std::uint32_t& error) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer; regular files ignore it.
    return readWholeFile(path, O_NONBLOCK, maxSize, content, error);
}

}  // namespace Quendo::Platform
