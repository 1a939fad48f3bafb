#pragma once
// The volumes of a POSIX system, read from its mount table.
//
// Every mounted file system except pseudo file systems (proc, sysfs and the like) is a
// volume; its root is the mount point. Drive types:
//   DRIVE_RAMDISK    tmpfs, ramfs
//   DRIVE_CDROM      iso9660, udf
//   DRIVE_REMOTE     network file systems (nfs, nfs4, cifs, smb3, ceph and the like) and
//                    FUSE network file systems (sshfs, rclone, s3fs and the like)
//   DRIVE_REMOVABLE  a file system on a block device that the kernel marks removable
//   DRIVE_FIXED      any other file system on a block device, and the disk file
//                    systems that need none (btrfs subvolumes, zfs, overlay)
//   DRIVE_UNKNOWN    anything else (other FUSE file systems, virtual machine shares)
// The universal and the connection name of a remote volume are both its mount source.
// Volume information of a fixed volume needs its root to be reachable (statvfs); that
// of a remote volume comes from the table alone, since asking a network file system
// whose server is gone can block for as long as it is gone.
//
// Stateless apart from the two paths it reads; safe from any thread.

#include <string>

#include "platform/Volumes.h"

namespace Quendo::Platform::Posix {

class TMountTableVolumes final : public IVolumes {
public:
    // mountTable: a file in the format of /proc/self/mountinfo. blockDevices: a folder
    // in the layout of /sys/dev/block ("<major>:<minor>/removable").
    TMountTableVolumes(std::string mountTable, std::string blockDevices);

    bool listVolumes(std::vector<TVolume>& volumes, std::uint32_t& error) const override;
    bool getUniversalName(const TVolume& volume, std::string& universalName,
                          std::string& connectionName, std::uint32_t& error) const override;
    bool getVolumeInformation(const TVolume& volume, std::string& fileSystemName,
                              std::uint32_t& fileSystemFlags, std::uint32_t& error) const override;
    // The mount points whose last mount is a pseudo file system (autofs aside: a real
    // one is mounted over it on access), or a tmpfs or ramfs at or below /run.
    bool listSystemMountPoints(std::vector<std::string>& roots,
                               std::uint32_t& error) const override;

private:
    bool isRemovable(const std::string& device) const;

    const std::string FMountTable;
    const std::string FBlockDevices;
};

}  // namespace Quendo::Platform::Posix
