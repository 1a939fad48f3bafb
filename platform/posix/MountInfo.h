#pragma once
// Reading the system's table of mounted file systems (/proc/self/mountinfo).
//
// Stateless; safe from any thread.

#include <string>
#include <string_view>
#include <vector>

namespace Quendo::Platform::Posix {

struct TMountEntry {
    // Where the file system is mounted, as a path with the octal escapes of the
    // table (\040 for a blank and the like) decoded.
    std::string mountPoint;
    std::string fileSystemType;
    // Where the file system comes from (a device, "//server/share", "host:/export"),
    // escapes decoded as in mountPoint; empty when the line does not tell.
    std::string source;
    // The device number as "<major>:<minor>" (0 as major for file systems without a
    // block device).
    std::string device;
};

// The entries of a mountinfo text, one per well-formed line, in table order. Lines
// that lack the mount point or the file system type are passed over.
std::vector<TMountEntry> parseMountInfo(std::string_view text);

// Whether a file system type describes kernel state rather than storage (proc,
// sysfs, cgroup and the like). RAM disks (tmpfs, ramfs) count as storage.
bool isPseudoFileSystem(std::string_view fileSystemType);

// Whether the process's mount table names path (absolute, links resolved) as a
// mount point; with storageOnly, mounts of pseudo file systems do not count. False
// when the table cannot be read.
bool isMountPoint(const std::string& path, bool storageOnly);

}  // namespace Quendo::Platform::Posix
