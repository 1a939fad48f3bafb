// Mount points as drive roots, and entries as their folder's listing shows them,
// with the mount table, bind mounts and dangling links of POSIX.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "platform/FileSystem.h"
#include "platform/posix/MountInfo.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Platform::isDriveRoot;
using Quendo::Testing::TTempDir;

TEST(DriveRootTest, MountPointsOfStorageButNotOfPseudoFileSystems) {
    std::string table;
    std::uint32_t error = 0;
    ASSERT_TRUE(Quendo::Platform::readFileContent("/proc/self/mountinfo", table, error));
    bool checkedStorage = false;
    for (const auto& entry : Quendo::Platform::Posix::parseMountInfo(table)) {
        if (entry.mountPoint == "/" || Quendo::Platform::getPathKind(entry.mountPoint) !=
                                           Quendo::Platform::ePathKind::FOLDER) {
            continue;
        }
        if (entry.fileSystemType == "proc") {
            EXPECT_FALSE(isDriveRoot(entry.mountPoint)) << entry.mountPoint;
        } else if (!Quendo::Platform::Posix::isPseudoFileSystem(entry.fileSystemType)) {
            EXPECT_TRUE(isDriveRoot(entry.mountPoint)) << entry.mountPoint;
            EXPECT_TRUE(isDriveRoot(entry.mountPoint + "/")) << entry.mountPoint;
            checkedStorage = true;
        }
    }
    if (!checkedStorage) GTEST_SKIP() << "no mounted storage besides the root";
}

}  // namespace

// One entry looked at as the listing of its folder shows it. A folder bound to a
// second place on the same file system is a mount point there, although its device
// is that of its parent: the mount table decides, not a changed device.
TEST(DescribeEntryTest, EntryAsItsFolderListsIt) {
    using namespace Quendo::Platform;
    TTempDir temp;
    temp.writeFile("file.txt", 1234);
    temp.makeFolder("folder");
    temp.makeFolder("source");
    temp.makeFolder("bound");
    std::filesystem::create_directory_symlink(temp / "folder", temp / "folder-link");
    std::filesystem::create_symlink(temp / "missing", temp / "dangling");
    const auto mount = Quendo::Testing::TScratchMount::bind(temp / "source", temp / "bound");
    const struct {
        std::string name;
        std::uint32_t attributes;
        std::uint64_t size;
    } cases[] = {
        {"file.txt", 0, 1234},
        {"folder", FILE_ATTRIBUTE_DIRECTORY, 0},
        {"folder-link", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, 0},
        {"dangling", FILE_ATTRIBUTE_REPARSE_POINT, 0},
        {"bound",
         FILE_ATTRIBUTE_DIRECTORY | (mount.isMounted() ? FILE_ATTRIBUTE_REPARSE_POINT : 0u), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFindEntry entry;
        std::uint32_t error = 0;
        ASSERT_TRUE(systemFileSystem().describeEntry(temp / c.name, entry, error));
        EXPECT_EQ(entry.name, c.name);
        EXPECT_EQ(entry.attributes, c.attributes);
        EXPECT_EQ(entry.size, c.size);
    }
    TFindEntry entry;
    std::uint32_t error = 0;
    EXPECT_FALSE(systemFileSystem().describeEntry(temp / "missing", entry, error));
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    if (!mount.isMounted()) GTEST_SKIP() << "no permission to mount here";
}
