// Reading the mount table: fields, optional fields, escapes, malformed lines and
// which file system types are pseudo file systems.

#include <gtest/gtest.h>

#include "platform/posix/MountInfo.h"

namespace {

using Quendo::Platform::Posix::isPseudoFileSystem;
using Quendo::Platform::Posix::parseMountInfo;

// A line has any number of optional fields, here two, one or none, between the mount options and
// the lone "-". The type therefore has to be found from that separator and not by a fixed
// position.
TEST(MountInfoTest, ReadsMountPointAndTypePastOptionalFields) {
    const std::string table =
        "28 1 254:0 / / rw,relatime shared:1 master:2 - ext4 /dev/vda rw\n"
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "\n"
        "40 28 0:50 /export /mnt/Daten\\040Archiv\\134x rw - nfs4 host:/export rw\n"
        "41 28 0:51 / /mnt/kurz\n"                         // no separator: passed over
        "42 28 0:52 / /mnt/ohne rw -\n"                    // no type after the separator
        "43 28\n"                                          // too few fields
        "44 28 0:53 / /media/usb rw - vfat /dev/sdb1 rw";  // last line without break
    const auto entries = parseMountInfo(table);
    // Of the seven lines with text, three are passed over and four remain. A malformed line costs
    // only itself: the entry after it is still read.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[0].fileSystemType, "ext4");
    EXPECT_EQ(entries[1].mountPoint, "/proc");
    EXPECT_EQ(entries[1].fileSystemType, "proc");
    // Escapes are a backslash with three octal digits: \040 is a space and \134 a backslash. The x
    // behind \134 is ordinary text again.
    EXPECT_EQ(entries[2].mountPoint, "/mnt/Daten Archiv\\x");
    EXPECT_EQ(entries[2].fileSystemType, "nfs4");
    EXPECT_EQ(entries[3].mountPoint, "/media/usb");
    EXPECT_EQ(entries[3].fileSystemType, "vfat");
}

TEST(MountInfoTest, ReadsSourceAndDevice) {
    const auto entries = parseMountInfo(
        "40 28 0:50 / /mnt/share rw - cifs //server/Daten\\040Archiv rw\n"
        "44 28 8:17 / /media/usb rw shared:3 - vfat /dev/sdb1 rw\n"
        "45 28 0:53 / /mnt/ohne rw - ext4\n");  // no source after the type
    // A missing source does not drop the line as a missing type does; the entry stays, with an
    // empty source.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].source, "//server/Daten Archiv");
    EXPECT_EQ(entries[0].device, "0:50");
    EXPECT_EQ(entries[1].source, "/dev/sdb1");
    EXPECT_EQ(entries[1].device, "8:17");
    EXPECT_EQ(entries[2].source, "");
}

// Only two octal digits follow the backslash before the field ends, so nothing is decoded and the
// text is kept.
TEST(MountInfoTest, IncompleteEscapeStaysAsWritten) {
    const auto entries = parseMountInfo("1 0 0:1 / /mnt/a\\04 rw - ext4 x rw\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mountPoint, "/mnt/a\\04");
}

// The memory file systems tmpfs and ramfs count as storage, and so does an unknown or empty type:
// only types known as pseudo file systems give true.
TEST(MountInfoTest, PseudoFileSystems) {
    const struct {
        const char* type;
        bool pseudo;
    } cases[] = {{"proc", true},   {"sysfs", true},    {"cgroup2", true}, {"devpts", true},
                 {"tmpfs", false}, {"ramfs", false},   {"ext4", false},   {"nfs4", false},
                 {"cifs", false},  {"overlay", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(isPseudoFileSystem(c.type), c.pseudo) << c.type;
}

}  // namespace
