#pragma once
// A mount made for a test: a fresh RAM file system, or a folder bound to a second
// place. Detached again when the object goes. Mounting needs the privilege to do
// so; without it isMounted() is false and the test skips what needs the mount.

#include <string>

namespace Quendo::Testing {

class TScratchMount {
public:
    // A RAM file system at mountPoint (an existing, empty folder).
    static TScratchMount ramDisk(const std::string& mountPoint);
    // The folder source, also reachable at mountPoint (an existing folder).
    static TScratchMount bind(const std::string& source, const std::string& mountPoint);

    ~TScratchMount();
    TScratchMount(TScratchMount&& other) noexcept;
    TScratchMount(const TScratchMount&) = delete;
    TScratchMount& operator=(const TScratchMount&) = delete;
    TScratchMount& operator=(TScratchMount&&) = delete;

    bool isMounted() const { return !FMountPoint.empty(); }

private:
    explicit TScratchMount(std::string mountPoint) : FMountPoint(std::move(mountPoint)) {}
    std::string FMountPoint;  // empty: nothing mounted
};

}  // namespace Quendo::Testing
