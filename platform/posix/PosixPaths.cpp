// Absolute paths against the working folder, and drive roots from the mount table.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/FileContent.h"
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

bool isDriveRoot(const std::string& path) {
    const std::unique_ptr<char, TFreeDeleter> resolved(::realpath(path.c_str(), nullptr));
    if (!resolved) return false;
    const std::string_view target = resolved.get();
    if (target == "/") return true;
    std::string table;
    std::uint32_t error = 0;
    if (!readFileContent("/proc/self/mountinfo", table, error)) return false;
    for (const auto& entry : Posix::parseMountInfo(table)) {
        if (entry.mountPoint == target && !Posix::isPseudoFileSystem(entry.fileSystemType)) {
            return true;
        }
    }
    return false;
}

}  // namespace Quendo::Platform
