#include "platform/posix/MountTableVolumes.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <string_view>
#include <utility>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "platform/PathText.h"
#include "platform/posix/MountInfo.h"

namespace Quendo::Platform::Posix {
namespace {

template <std::size_t N>
bool isOneOf(std::string_view value, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

constexpr std::array<std::string_view, 2> kRamDisks = {"tmpfs", "ramfs"};
constexpr std::array<std::string_view, 2> kOptical = {"iso9660", "udf"};
constexpr std::array<std::string_view, 12> kNetwork = {"nfs",       "nfs4",   "cifs",  "smb3",
                                                       "smbfs",     "ncpfs",  "afs",   "ceph",
                                                       "glusterfs", "lustre", "davfs", "coda"};
// Subtypes of "fuse.<subtype>" that reach their files over the network.
constexpr std::array<std::string_view, 10> kNetworkFuse = {
    "sshfs",     "rclone", "s3fs",      "gcsfuse",   "goofys",
    "curlftpfs", "davfs2", "glusterfs", "ceph-fuse", "smbnetfs"};
// Disk file systems that may be mounted without a device path as their source.
constexpr std::array<std::string_view, 4> kDeviceless = {"btrfs", "zfs", "overlay", "bcachefs"};
// File systems that give a file several names.
constexpr std::array<std::string_view, 21> kHardLinks = {
    "ext2",    "ext3",     "ext4",   "xfs",      "btrfs", "zfs",   "f2fs",
    "jfs",     "reiserfs", "nilfs2", "bcachefs", "ntfs",  "ntfs3", "hfsplus",
    "overlay", "nfs",      "nfs4",   "cifs",     "smb3",  "ceph",  "fuse.sshfs"};

bool isNetworkFileSystem(std::string_view type) {
    constexpr std::string_view fusePrefix = "fuse.";
    // Only the part behind the prefix is looked up, so "fuse.sshfs" is found as "sshfs". A FUSE
    // type is not tried against kNetwork.
    if (type.starts_with(fusePrefix)) return isOneOf(type.substr(fusePrefix.size()), kNetworkFuse);
    return isOneOf(type, kNetwork);
}

// "<major>:<minor>" in decimal digits, so that it names a folder below the block
// device folder and nothing else.
bool isDeviceNumber(std::string_view device) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto colon = device.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view major = device.substr(0, colon);
    const std::string_view minor = device.substr(colon + 1);
    // all_of is true for an empty range, hence the separate tests for emptiness. A second colon
    // ends up in minor and fails the digit test, as in "8:1:2".
    return !major.empty() && !minor.empty() && std::all_of(major.begin(), major.end(), isDigit) &&
           std::all_of(minor.begin(), minor.end(), isDigit);
}

}  // namespace

TMountTableVolumes::TMountTableVolumes(std::string mountTable, std::string blockDevices)
    : FMountTable(std::move(mountTable)), FBlockDevices(std::move(blockDevices)) {}

bool TMountTableVolumes::listVolumes(std::vector<TVolume>& volumes, std::uint32_t& error) const {
    std::string table;
    if (!readFileContent(FMountTable, table, error)) return false;
    // Cleared only after the table was read, so a failed call leaves the caller's list as it was.
    volumes.clear();
    for (auto& entry : parseMountInfo(table)) {
        if (isPseudoFileSystem(entry.fileSystemType)) continue;
        TVolume volume;
        volume.root = withTrailingDelimiter(std::move(entry.mountPoint));
        // A view into entry.fileSystemType: that string may be moved away only after the last test
        // of type.
        const std::string_view type = entry.fileSystemType;
        // The type is tested before the source because an optical disc also comes from a path
        // below /dev/ and would otherwise count as a disk. When no branch applies, driveType keeps
        // its initial value.
        if (isOneOf(type, kRamDisks)) {
            volume.driveType = DRIVE_RAMDISK;
        } else if (isOneOf(type, kOptical)) {
            volume.driveType = DRIVE_CDROM;
        } else if (isNetworkFileSystem(type)) {
            volume.driveType = DRIVE_REMOTE;
        } else if (entry.source.starts_with("/dev/") || isOneOf(type, kDeviceless)) {
            // A device without a block device folder, such as 0:35 for btrfs, has no mark to read
            // and counts as fixed.
            volume.driveType = isRemovable(entry.device) ? DRIVE_REMOVABLE : DRIVE_FIXED;
        }
        volume.fileSystemType = std::move(entry.fileSystemType);
        volume.source = std::move(entry.source);
        volumes.push_back(std::move(volume));
    }
    return true;
}

bool TMountTableVolumes::getUniversalName(const TVolume& volume, std::string& universalName,
                                          std::string& connectionName, std::uint32_t& error) const {
    // A local volume and a remote one without a known source are both answered as not connected,
    // with the two names left unwritten.
    if (volume.driveType != DRIVE_REMOTE || volume.source.empty()) {
        error = windowsErrorFromErrno(ENOTCONN);
        return false;
    }
    universalName = volume.source;
    connectionName = volume.source;
    return true;
}

bool TMountTableVolumes::getVolumeInformation(const TVolume& volume, std::string& fileSystemName,
                                              std::uint32_t& fileSystemFlags,
                                              std::uint32_t& error) const {
    if (volume.driveType != DRIVE_REMOTE) {
        struct statvfs info;
        // Only the success of the call counts; the figures in info are not used.
        if (::statvfs(volume.root.c_str(), &info) != 0) {
            error = windowsErrorFromErrno(errno);
            return false;
        }
    }
    fileSystemName = volume.fileSystemType;
    // The whole type is compared here, so sshfs stands in kHardLinks as "fuse.sshfs", while
    // kNetworkFuse lists it without the prefix.
    fileSystemFlags =
        isOneOf(std::string_view(volume.fileSystemType), kHardLinks) ? FILE_SUPPORTS_HARD_LINKS : 0;
    return true;
}

bool TMountTableVolumes::listSystemMountPoints(std::vector<std::string>& roots,
                                               std::uint32_t& error) const {
    std::string table;
    if (!readFileContent(FMountTable, table, error)) return false;
    // Where volumes are mounted over each other, the last one is the one reached.
    std::map<std::string, bool> isSystem;
    for (const auto& entry : parseMountInfo(table)) {
        const std::string root = withTrailingDelimiter(entry.mountPoint);
        const std::string_view type = entry.fileSystemType;
        isSystem[root] = (isPseudoFileSystem(type) && type != "autofs") ||
                         (isOneOf(type, kRamDisks) && root.starts_with("/run/"));
    }
    roots.clear();
    for (const auto& [root, system] : isSystem) {
        if (system) roots.push_back(root);
    }
    return true;
}

bool TMountTableVolumes::isRemovable(const std::string& device) const {
    if (!isDeviceNumber(device)) return false;
    // In /sys/dev/block this name is a symbolic link, which the kernel follows before it applies
    // "..". For partition 8:1, "8:1/../removable" is therefore the file of the disk that holds it.
    const std::string folder = FBlockDevices + "/" + device;
    std::string content;
    std::uint32_t error = 0;
    // A mark that can be read decides, also when it says 0; the parent folder is tried only when
    // the read fails. The kernel ends the digit with a newline, hence the test of the first
    // character alone.
    if (readFileContent(folder + "/removable", content, error)) return content.starts_with('1');
    // Only whole disks carry the mark; a partition's folder lies inside its disk's.
    return readFileContent(folder + "/../removable", content, error) && content.starts_with('1');
}

}  // namespace Quendo::Platform::Posix

namespace Quendo::Platform {

std::shared_ptr<const IVolumes> systemVolumes() {
    // Built on the first call; threads that arrive meanwhile wait until it is complete.
    static const std::shared_ptr<const IVolumes> volumes =
        std::make_shared<const Posix::TMountTableVolumes>("/proc/self/mountinfo", "/sys/dev/block");
    return volumes;
}

}  // namespace Quendo::Platform
