// The drive table from a generated mount table and block-device folder: drive types,
// roots with escaped characters, network names and volume information.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/ErrorCodes.h"
#include "platform/posix/MountTableVolumes.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::Platform;
using Quendo::Platform::Posix::TMountTableVolumes;
using Quendo::Testing::TTempDir;

// Creates the parent folders first, so a test can name a file in a tree that does not exist yet.
// The temporary stream is closed at the end of its statement, so the text is in the file before
// anything reads it.
void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test its own mount table in FRoot and its own device tree in FSys, so the results do
// not depend on the machine's mounts or disks.
class MountTableVolumesTest : public ::testing::Test {
protected:
    MountTableVolumesTest() {
        // A removable stick (8:16) with its partition (8:17), a fixed disk (8:0) with
        // its partition (8:1), the partition folders inside their disks' as in sysfs.
        writeText(FSys / "devices/sdb/removable", "1\n");
        // The partition folder gets no "removable" file of its own; the flag for 8:17 can only
        // come from the disk's folder above it.
        FSys.makeFolder("devices/sdb/sdb1");
        writeText(FSys / "devices/sda/removable", "0\n");
        FSys.makeFolder("devices/sda/sda1");
        FSys.makeFolder("block");
        link("../devices/sdb", "8:16");
        link("../devices/sdb/sdb1", "8:17");
        link("../devices/sda/sda1", "8:1");
    }

    // The target is stored as given and resolved from the block folder, which is why the callers'
    // targets begin with "../".
    void link(const std::string& target, const std::string& name) {
        std::filesystem::create_directory_symlink(target, FSys / ("block/" + name));
    }

    // Each call overwrites the same mountinfo file, so a test has one table at a time.
    TMountTableVolumes volumes(const std::string& table) {
        writeText(FRoot / "mountinfo", table);
        return TMountTableVolumes(FRoot / "mountinfo", FSys / "block");
    }

    std::map<std::string, TVolume> list(const std::string& table) {
        std::vector<TVolume> listed;
        std::uint32_t error = 0;
        EXPECT_TRUE(volumes(table).listVolumes(listed, error));
        std::map<std::string, TVolume> byRoot;
        for (auto& v : listed) byRoot[v.root] = v;
        // The map would silently merge volumes with the same root; comparing the sizes brings a
        // repeated root to light.
        EXPECT_EQ(byRoot.size(), listed.size()) << "roots repeat";
        return byRoot;
    }

    TTempDir FRoot;
    TTempDir FSys;
};

// Seventeen rows give fifteen volumes, as proc and sysfs are left out. Row 4 as an example: device
// 8:17 leads through its link to devices/sdb/sdb1, the disk above it has "1" in its "removable"
// file, and the volume becomes DRIVE_REMOVABLE. Network, optical and memory file systems are told
// by their type, and a device without an entry, such as 8:99, counts as fixed.
TEST_F(MountTableVolumesTest, DriveTypesFromFileSystemsAndDevices) {
    const auto byRoot = list(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 0:21 / /proc rw - proc proc rw\n"
        "3 1 0:22 / /sys rw - sysfs sysfs rw\n"
        "4 1 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
        "5 1 8:16 / /media/stick rw - exfat /dev/sdb rw\n"
        "6 1 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
        "7 1 11:1 / /media/dvd ro - udf /dev/sr1 ro\n"
        "8 1 0:30 / /run rw - tmpfs tmpfs rw\n"
        "9 1 0:31 / /mnt/ram rw - ramfs ramfs rw\n"
        "10 1 0:40 / /mnt/nfs rw - nfs4 server:/export rw\n"
        "11 1 0:41 / /mnt/smb rw - cifs //server/share rw\n"
        "12 1 0:42 / /mnt/ssh rw - fuse.sshfs user@host:/home rw\n"
        "13 1 0:43 / /data rw - btrfs /dev/sda2 rw\n"
        "14 1 0:44 / /tank rw - zfs tank/data rw\n"
        "15 1 0:45 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
        "16 1 0:46 / /mnt/vm rw - 9p hostshare rw\n"
        "17 1 8:99 / /mnt/gone rw - ext4 /dev/sdz1 rw\n");  // no sysfs entry
    const std::map<std::string, std::uint32_t> expected = {
        {"/", DRIVE_FIXED},
        {"/media/usb/", DRIVE_REMOVABLE},
        {"/media/stick/", DRIVE_REMOVABLE},
        {"/media/cdrom/", DRIVE_CDROM},
        {"/media/dvd/", DRIVE_CDROM},
        {"/run/", DRIVE_RAMDISK},
        {"/mnt/ram/", DRIVE_RAMDISK},
        {"/mnt/nfs/", DRIVE_REMOTE},
        {"/mnt/smb/", DRIVE_REMOTE},
        {"/mnt/ssh/", DRIVE_REMOTE},
        {"/data/", DRIVE_FIXED},
        {"/tank/", DRIVE_FIXED},
        {"/run/user/1000/gvfs/", DRIVE_UNKNOWN},
        {"/mnt/vm/", DRIVE_UNKNOWN},
        {"/mnt/gone/", DRIVE_FIXED},
    };
    // Equal sizes together with the lookup of each expected root below rule out additional
    // volumes, so a pseudo file system that slipped in would fail here.
    ASSERT_EQ(byRoot.size(), expected.size());
    for (const auto& [root, type] : expected) {
        ASSERT_TRUE(byRoot.contains(root)) << root;
        EXPECT_EQ(byRoot.at(root).driveType, type) << root;
    }
    EXPECT_EQ(byRoot.at("/mnt/smb/").source, "//server/share");
    EXPECT_EQ(byRoot.at("/mnt/ssh/").fileSystemType, "fuse.sshfs");
}

// The table writes special characters as a backslash and three octal digits: \040 is 32, a space,
// \011 is 9, a tab, and \134 is 92, the backslash itself. Mount points and sources are both
// decoded, while the UTF-8 bytes of the third row pass through unchanged. The doubled backslashes
// are only C++ notation.
TEST_F(MountTableVolumesTest, EscapedCharactersInRootsAndSources) {
    const auto byRoot = list(
        "1 0 8:1 / /mnt/Daten\\040Archiv rw - ext4 /dev/sda1 rw\n"
        "2 0 0:40 / /mnt/tab\\011und\\134strich rw - cifs //srv/Gemeinsame\\040Dateien rw\n"
        "3 0 8:1 / /mnt/M\xc3\xbcller rw - ext4 /dev/sda1 rw\n");
    EXPECT_TRUE(byRoot.contains("/mnt/Daten Archiv/"));
    ASSERT_TRUE(byRoot.contains("/mnt/tab\tund\\strich/"));
    EXPECT_EQ(byRoot.at("/mnt/tab\tund\\strich/").source, "//srv/Gemeinsame Dateien");
    EXPECT_TRUE(byRoot.contains("/mnt/M\xc3\xbcller/"));
}

TEST_F(MountTableVolumesTest, DeviceNumbersThatAreNoNumbersNeverLeaveTheDeviceFolder) {
    // "1" in the file that the device field ".." would reach.
    writeText(FSys / "removable", "1\n");
    // Appended to the block folder, ".." would lead to FSys itself, and the "1" written there
    // would make the volume removable. DRIVE_FIXED shows that the file was not used.
    const auto byRoot = list("1 0 .. / /mnt/x rw - ext4 /dev/sdc1 rw\n");
    EXPECT_EQ(byRoot.at("/mnt/x/").driveType, DRIVE_FIXED);
}

TEST_F(MountTableVolumesTest, UnreadableTableFails) {
    // Constructing with a missing table is no error yet; the failure comes with the listing.
    const TMountTableVolumes missing(FRoot / "none", FSys / "block");
    std::vector<TVolume> listed;
    std::uint32_t error = 0;
    EXPECT_FALSE(missing.listVolumes(listed, error));
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
}

TEST_F(MountTableVolumesTest, UniversalNamesOfRemoteVolumesOnly) {
    // An empty table is enough, since the volume asked about is passed in by the caller.
    const auto table = volumes("");
    std::string universal;
    std::string connection;
    std::uint32_t error = 0;
    ASSERT_TRUE(table.getUniversalName({"/mnt/smb/", DRIVE_REMOTE, "cifs", "//srv/share"},
                                       universal, connection, error));
    EXPECT_EQ(universal, "//srv/share");
    EXPECT_EQ(connection, "//srv/share");
    // A remote volume without a source has no name to give, and a fixed volume is refused even
    // though its source is filled.
    EXPECT_FALSE(table.getUniversalName({"/mnt/smb/", DRIVE_REMOTE, "cifs", ""}, universal,
                                        connection, error));
    EXPECT_NE(error, ERROR_SUCCESS);
    EXPECT_FALSE(table.getUniversalName({"/", DRIVE_FIXED, "ext4", "/dev/sda1"}, universal,
                                        connection, error));
}

// The name given back is the file-system type, and the flags follow from that type: ext4 and nfs4
// have hard links, vfat and fuse.rclone do not. A fixed volume must also exist, so its missing
// root fails with ERROR_PATH_NOT_FOUND, while a remote one with the same missing root is still
// answered.
TEST_F(MountTableVolumesTest, VolumeInformation) {
    const auto table = volumes("");
    const struct {
        TVolume volume;
        bool answered;
        std::uint32_t flags;
    } cases[] = {
        {{FRoot.path() + "/", DRIVE_FIXED, "ext4", "/dev/sda1"}, true, FILE_SUPPORTS_HARD_LINKS},
        {{FRoot.path() + "/", DRIVE_FIXED, "vfat", "/dev/sda1"}, true, 0},
        {{FRoot / "missing/", DRIVE_FIXED, "ext4", "/dev/sda1"}, false, 0},
        // The table's answer, without touching the server.
        {{FRoot / "missing/", DRIVE_REMOTE, "nfs4", "srv:/x"}, true, FILE_SUPPORTS_HARD_LINKS},
        {{FRoot / "missing/", DRIVE_REMOTE, "fuse.rclone", "remote:"}, true, 0},
    };
    for (const auto& c : cases) {
        std::string name;
        std::uint32_t flags = 0;
        std::uint32_t error = 0;
        // Stops the test on a mismatch, because which outputs are checked next depends on whether
        // the call answered.
        ASSERT_EQ(table.getVolumeInformation(c.volume, name, flags, error), c.answered)
            << c.volume.root << " " << c.volume.fileSystemType;
        if (c.answered) {
            EXPECT_EQ(name, c.volume.fileSystemType);
            EXPECT_EQ(flags, c.flags) << c.volume.fileSystemType;
        } else {
            EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
        }
    }
}

// The system's own mounts by their file-system type, whatever their names; a stick
// below /run and a disk mounted over a pseudo file system are storage.
TEST_F(MountTableVolumesTest, SystemMountPointsByFileSystemType) {
    // Builds one row of the table. The id also serves as the minor device number, so line(20, ...)
    // gets device 0:20, and the mount point must already be in its escaped form.
    const auto line = [](int id, const char* point, const char* type, const char* source) {
        return std::to_string(id) + " 1 0:" + std::to_string(id) + " / " + point + " rw - " + type +
               " " + source + " rw\n";
    };
    // The type alone does not decide: /run and /tmp are both tmpfs, but only /run is expected
    // among the system's mounts. The autofs mount is left out too. /srv/x appears twice, and the
    // later ext4 row covers the debugfs one, so it counts as storage.
    const std::string table =
        line(20, "/", "ext4", "/dev/sda1") + line(21, "/proc", "proc", "proc") +
        line(22, "/sys", "sysfs", "sysfs") + line(23, "/dev", "devtmpfs", "udev") +
        line(24, "/dev/pts", "devpts", "devpts") +
        line(25, "/sys/fs/cgroup", "cgroup2", "cgroup2") + line(26, "/run", "tmpfs", "tmpfs") +
        line(27, "/run/user/1000", "tmpfs", "tmpfs") +
        line(28, "/run/media/anna/STICK", "vfat", "/dev/sdb1") +
        line(29, "/tmp", "tmpfs", "tmpfs") +
        line(30, "/Daten\\040alt", "securityfs", "securityfs") +
        line(31, "/mnt/nas", "autofs", "systemd-1") + line(32, "/srv/x", "debugfs", "debugfs") +
        line(33, "/srv/x", "ext4", "/dev/sda2");
    std::vector<std::string> roots;
    std::uint32_t error = 0;
    ASSERT_TRUE(volumes(table).listSystemMountPoints(roots, error));
    // The comparison includes the order: the roots come sorted by name, not in table order, where
    // /proc stands before /dev.
    EXPECT_EQ(roots,
              (std::vector<std::string>{"/Daten alt/", "/dev/", "/dev/pts/", "/proc/", "/run/",
                                        "/run/user/1000/", "/sys/", "/sys/fs/cgroup/"}));
    TMountTableVolumes missing(FRoot / "fehlt", FSys / "block");
    // Only the return value is checked, as roots was already filled by the successful call above.
    EXPECT_FALSE(missing.listSystemMountPoints(roots, error));
}

}  // namespace
