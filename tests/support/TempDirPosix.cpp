#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace Quendo::Testing {

TTempDir::TTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kuvo-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    FPath = buffer.data();
}

// rm copes with trees of any depth and with folders without permissions.
TTempDir::~TTempDir() {
    const char* argv[] = {"rm", "-rf", "--", FPath.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "rm", nullptr, nullptr, const_cast<char* const*>(argv), environ) ==
        0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

}  // namespace Quendo::Testing
