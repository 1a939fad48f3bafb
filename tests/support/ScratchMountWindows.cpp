#include "tests/support/ScratchMount.h"

// Windows mounts no file system on a folder for a test: nothing is mounted, and the
// tests skip what needs the mount.

namespace Quendo::Testing {

TScratchMount TScratchMount::ramDisk(const std::string&) {
    return TScratchMount(std::string());
}

TScratchMount TScratchMount::bind(const std::string&, const std::string&) {
    return TScratchMount(std::string());
}

TScratchMount::TScratchMount(TScratchMount&& other) noexcept
    : FMountPoint(std::move(other.FMountPoint)) {
    other.FMountPoint.clear();
}

TScratchMount::~TScratchMount() = default;

}  // namespace Quendo::Testing
