/*
 * Makes the mount in a factory function and carries its success in FMountPoint, which stays empty
 * on failure, so that the destructor detaches only what was really mounted.
 */
#include "tests/support/ScratchMount.h"

#include <sys/mount.h>

namespace Quendo::Testing {

TScratchMount TScratchMount::ramDisk(const std::string& mountPoint) {
    const bool mounted =
        ::mount("kuvo-test", mountPoint.c_str(), "tmpfs", 0, "size=16m,mode=0755") == 0;
    return TScratchMount(mounted ? mountPoint : std::string());
}

TScratchMount TScratchMount::bind(const std::string& source, const std::string& mountPoint) {
    const bool mounted =
        ::mount(source.c_str(), mountPoint.c_str(), nullptr, MS_BIND, nullptr) == 0;
    return TScratchMount(mounted ? mountPoint : std::string());
}

TScratchMount::TScratchMount(TScratchMount&& other) noexcept
    : FMountPoint(std::move(other.FMountPoint)) {
    // A moved-from string may keep its text; cleared, it stops the old object from detaching the
    // mount now owned by the new one.
    other.FMountPoint.clear();
}

TScratchMount::~TScratchMount() {
    if (isMounted()) ::umount2(FMountPoint.c_str(), MNT_DETACH);
}

}  // namespace Quendo::Testing
