// Absolute paths against the working folder, and which folders are drive roots.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/FileContent.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/posix/MountInfo.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Platform::absolutePath;
using Quendo::Platform::isDriveRoot;
using Quendo::Testing::TTempDir;

// Makes folder the working folder for the scope.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const std::string& folder)
        : FPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~TWorkingFolder() { std::filesystem::current_path(FPrevious); }

private:
    std::filesystem::path FPrevious;
};

TEST(AbsolutePathTest, ResolvesAgainstWorkingFolderAndNormalises) {
    TTempDir temp;
    temp.makeFolder("work/sub");
    const std::string work = temp / "work";
    const TWorkingFolder cwd(work);
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"Quendo", work + "/Quendo"},
        {"Quendo/", work + "/Quendo/"},
        {".", work + "/"},
        {"./sub/../Quendo", work + "/Quendo"},
        {"../x", temp.path() + "/x"},
        {"/srv//quendo/./daten/", "/srv/quendo/daten/"},
        {"/srv/quendo/../Quendo", "/srv/Quendo"},
        {"/..", "/"},
        {"/srv/Gro\xC3\x9F/\xFF", "/srv/Gro\xC3\x9F/\xFF"},  // bytes kept as they are
    };
    for (const auto& c : cases) EXPECT_EQ(absolutePath(c.path), c.expected) << c.path;
}

TEST(DriveRootTest, RootAndItsSpellingsAndLinks) {
    TTempDir temp;
    std::filesystem::create_directory_symlink("/", temp / "wurzel");
    temp.makeFolder("Quendo");
    EXPECT_TRUE(isDriveRoot("/"));
    EXPECT_TRUE(isDriveRoot("//"));
    EXPECT_TRUE(isDriveRoot("/tmp/.."));
    EXPECT_TRUE(isDriveRoot(temp / "wurzel"));
    EXPECT_FALSE(isDriveRoot(temp / "Quendo"));
    EXPECT_FALSE(isDriveRoot(temp / "fehlt"));
    EXPECT_FALSE(isDriveRoot(""));
}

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

TEST(PathTextTest, NameFolderAndNameWithoutExtension) {
    const struct {
        const char* path;
        const char* name;
        const char* folder;
        const char* stem;
    } cases[] = {
        {"/opt/kuvo/kuvo-online-check", "kuvo-online-check", "/opt/kuvo", "kuvo-online-check"},
        {"/opt/kuvo/app.1.2.exe", "app.1.2.exe", "/opt/kuvo", "app.1.2"},
        {"/opt/kuvo.d/app", "app", "/opt/kuvo.d", "app"},
        {"/.profile", ".profile", "/", ""},
        {"name", "name", "", "name"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Quendo::Platform::nameOfPath(c.path), c.name) << c.path;
        EXPECT_EQ(Quendo::Platform::folderOfPath(c.path), c.folder) << c.path;
        EXPECT_EQ(Quendo::Platform::nameWithoutExtension(c.path), c.stem) << c.path;
    }
}
