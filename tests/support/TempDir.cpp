/*
 * Creates a uniquely named folder, fills it on request and has the rm program delete it at the
 * end. Failures to create throw, whereas a failed removal is passed over and leaves the folder
 * behind.
 */
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace Quendo::Testing {

TTempDir::TTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kuvo-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    FPath = buffer.data();
}

// rm copes with trees of any depth and with folders without permissions.
TTempDir::~TTempDir() {
    // No shell is involved, so spaces in the path do no harm, and "--" ends the options.
    const char* argv[] = {"rm", "-rf", "--", FPath.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "rm", nullptr, nullptr, const_cast<char* const*>(argv), environ) ==
        0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

void TTempDir::makeFolder(const std::string& relative) const {
    std::filesystem::create_directories(*this / relative);
}

void TTempDir::writeFile(const std::string& relative, unsigned long long size) const {
    const std::filesystem::path file = *this / relative;
    std::filesystem::create_directories(file.parent_path());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        // The destructor of a file descriptor does not exist, so it is closed by hand before the
        // throw.
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot create " + file.string());
    }
    ::close(fd);
}

}  // namespace Quendo::Testing
