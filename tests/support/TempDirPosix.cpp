/*
 * Makes, fills and removes a temporary folder with POSIX calls. writeManyFiles and makeFolderChain
 * open their starting folder by path, then work relative to the descriptor that TOpenFolder holds
 * and pass it to writeFileAt. Failures raise exceptions, except in the destructor, which leaves
 * the removal to rm.
 */
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace Quendo::Testing {
namespace {

// An open folder, closed when the object goes.
class TOpenFolder {
public:
    explicit TOpenFolder(int descriptor) : FDescriptor(descriptor) {}
    ~TOpenFolder() {
        if (FDescriptor >= 0) ::close(FDescriptor);
    }
    // The source is left with -1, which its destructor passes over, so the descriptor is closed
    // once.
    TOpenFolder(TOpenFolder&& other) noexcept : FDescriptor(std::exchange(other.FDescriptor, -1)) {}
    TOpenFolder(const TOpenFolder&) = delete;
    TOpenFolder& operator=(const TOpenFolder&) = delete;
    // The swap hands the old descriptor to other, whose destructor closes it. In makeFolderChain
    // this closes the parent once the call for the child is done, so descriptors do not pile up
    // with the depth.
    TOpenFolder& operator=(TOpenFolder&& other) noexcept {
        std::swap(FDescriptor, other.FDescriptor);
        return *this;
    }
    int get() const { return FDescriptor; }

private:
    int FDescriptor;
};

TOpenFolder openFolder(const std::string& path) {
    TOpenFolder folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY));
    if (folder.get() < 0) throw std::runtime_error("cannot open " + path);
    return folder;
}

// A file of size bytes named name in folder.
void writeFileAt(const TOpenFolder& folder, const std::string& name, unsigned long long size) {
    const int file = ::openat(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The file is empty after O_TRUNC; ftruncate then extends it to size without writing data, and
    // it reads as zeros.
    const bool written = file >= 0 && ::ftruncate(file, static_cast<off_t>(size)) == 0;
    if (file >= 0) ::close(file);
    if (!written) throw std::runtime_error("cannot create " + name);
}

}  // namespace

std::size_t systemPathLimit() {
    return PATH_MAX;
}

TTempDir::TTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kuvo-test-XXXXXX";
    // mkdtemp overwrites the six X in place, so it needs a writable buffer with a terminator of
    // its own.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    FPath = buffer.data();
}

// rm copes with trees of any depth and with folders without permissions.
TTempDir::~TTempDir() {
    // No shell takes part, so spaces or quotes in the path need no escaping, and "--" ends the
    // options.
    const char* argv[] = {"rm", "-rf", "--", FPath.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "rm", nullptr, nullptr, const_cast<char* const*>(argv), environ) ==
        0) {
        // Waiting lets rm finish before the destructor returns and leaves no zombie process
        // behind.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

void TTempDir::makeHidden(const std::string& relative) const {
    // Checks the name and changes nothing on disk: ".x" and "sub/.x" pass, "sub/x" raises.
    if (!relative.starts_with('.') && relative.find("/.") == std::string::npos) {
        throw std::invalid_argument(relative + " cannot be hidden: its name begins with no \".\"");
    }
}

void TTempDir::makeReadOnly(const std::string& relative) const {
    if (::chmod((*this / relative).c_str(), 0444) != 0) {
        throw std::runtime_error("cannot make " + relative + " read-only");
    }
}

void TTempDir::writeManyFiles(const std::string& relative, int count,
                              unsigned long long size) const {
    makeFolder(relative);
    const TOpenFolder folder = openFolder(*this / relative);
    for (int i = 0; i < count; ++i) writeFileAt(folder, std::to_string(i), size);
}

// Each folder is made and entered relative to its parent's descriptor, so no call
// takes the whole path.
std::string TTempDir::makeFolderChain(const std::string& relative, const std::string& name,
                                      int levels, const std::string& file, unsigned long long size,
                                      bool everyLevel) const {
    std::string deepest = relative.empty() ? FPath : *this / relative;
    TOpenFolder folder = openFolder(deepest);
    // With levels = 2 the body runs for level 0, 1 and 2: everyLevel writes three files, otherwise
    // one is written at level 2. With levels = 0 no folder is made and the start is the answer.
    for (int level = 0;; ++level) {
        if (!file.empty() && (everyLevel || level == levels)) writeFileAt(folder, file, size);
        if (level == levels) return deepest;
        if (::mkdirat(folder.get(), name.c_str(), 0755) != 0) {
            throw std::runtime_error("cannot make " + deepest + "/" + name);
        }
        folder = TOpenFolder(::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY));
        // From here on the path serves the result and the messages only, so its length does not
        // matter.
        deepest += "/" + name;
        if (folder.get() < 0) throw std::runtime_error("cannot open " + deepest);
    }
}

}  // namespace Quendo::Testing
