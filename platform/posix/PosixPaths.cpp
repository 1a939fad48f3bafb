// Absolute and resolved paths, and drive roots from the mount table.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/FileSystem.h"
#include "platform/posix/MountInfo.h"

namespace Quendo::Platform {
namespace {

struct TFreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

std::string absolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::filesystem::path result(path);
    if (result.is_relative()) {
        // getcwd with a null buffer allocates one of the needed length.
        const std::unique_ptr<char, TFreeDeleter> cwd(::getcwd(nullptr, 0));
        if (!cwd) return path;
        result = std::filesystem::path(cwd.get()) / result;
    }
    return result.lexically_normal().native();
}

std::string canonicalPath(const std::string& path) {
    const std::unique_ptr<char, TFreeDeleter> resolved(::realpath(path.c_str(), nullptr));
    return resolved ? std::string(resolved.get()) : std::string();
}

bool isDriveRoot(const std::string& path) {
    const std::string target = canonicalPath(path);
    if (target.empty()) return false;
    return target == "/" || Posix::isMountPoint(target, true);
}

}  // namespace Quendo::Platform
