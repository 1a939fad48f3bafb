#pragma once
// The machine's drives: the mounted volumes, what kind of drive each is, the network
// name of a remote one and its file system.
//
// Errors are Windows-numbered codes (ErrorCodes.h). Implementations keep no state
// between calls (every call asks the system afresh) and may be used from any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quendo::Platform {

// Drive types (Windows numbering).
inline constexpr std::uint32_t DRIVE_UNKNOWN = 0;
inline constexpr std::uint32_t DRIVE_NO_ROOT_DIR = 1;
inline constexpr std::uint32_t DRIVE_REMOVABLE = 2;
inline constexpr std::uint32_t DRIVE_FIXED = 3;
inline constexpr std::uint32_t DRIVE_REMOTE = 4;
inline constexpr std::uint32_t DRIVE_CDROM = 5;
inline constexpr std::uint32_t DRIVE_RAMDISK = 6;

// File-system flag of a volume on which files can have several names (hard links).
inline constexpr std::uint32_t FILE_SUPPORTS_HARD_LINKS = 0x00400000;

struct TVolume {
    // The folder the volume is reached by, with a trailing delimiter ("/", "/mnt/Daten/").
    std::string root;
    std::uint32_t driveType = DRIVE_UNKNOWN;
    // The file system's type as the system names it ("ext4", "nfs4", "fuse.sshfs").
    std::string fileSystemType;
    // Where the file system comes from: a device, or a network name for a remote one
    // ("//server/share", "host:/export").
    std::string source;
};

class IVolumes {
public:
    virtual ~IVolumes() = default;

    // The volumes in the system's order. A root appears more than once where volumes
    // are mounted over each other; the later one is the one reached. False with error
    // set when the system's list cannot be read; volumes is unspecified then.
    virtual bool listVolumes(std::vector<TVolume>& volumes, std::uint32_t& error) const = 0;

    // The network names of a remote volume: the universal name of its root and the
    // name of the connection. False with error set when the volume has none.
    virtual bool getUniversalName(const TVolume& volume, std::string& universalName,
                                  std::string& connectionName, std::uint32_t& error) const = 0;

    // The file system's name and its FILE_* flags. False with error set when the
    // volume cannot be reached.
    virtual bool getVolumeInformation(const TVolume& volume, std::string& fileSystemName,
                                      std::uint32_t& fileSystemFlags,
                                      std::uint32_t& error) const = 0;

    // The folders at which the system mounts its own state rather than anyone's data
    // (on POSIX the pseudo file systems, such as proc, sysfs, devtmpfs or cgroup, and
    // the RAM disks at or below /run), each with a trailing delimiter, as the volume
    // reached there is one of them. Nothing at or below them is offered or measured,
    // except a volume of listVolumes mounted below one. The default has none, as a
    // system whose volumes are all storage needs. False with error set when the
    // system's list cannot be read.
    virtual bool listSystemMountPoints(std::vector<std::string>& roots,
                                       std::uint32_t& error) const {
        (void)error;
        roots.clear();
        return true;
    }
};

// The operating system's volumes; one instance for the process.
std::shared_ptr<const IVolumes> systemVolumes();

}  // namespace Quendo::Platform
