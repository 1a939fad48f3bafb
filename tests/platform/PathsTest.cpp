// Absolute paths against the working folder, and which folders are drive roots.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/posix/MountInfo.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Platform::absolutePath;
using Quendo::Platform::isDriveRoot;
using Quendo::Testing::TTempDir;

// Makes folder the working folder for the scope.
class TWorkingFolder {
public:
    // The previous folder is stored in the initialiser list, before the body changes it; the other
    // way round the destructor would return to the new folder.
    explicit TWorkingFolder(const std::string& folder)
        : FPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // The working folder belongs to the whole process, so without this step later tests would
    // resolve relative paths against the folder of this one.
    ~TWorkingFolder() { std::filesystem::current_path(FPrevious); }

private:
    std::filesystem::path FPrevious;
};

TEST(AbsolutePathTest, ResolvesAgainstWorkingFolderAndNormalises) {
    TTempDir temp;
    temp.makeFolder("work/sub");
    const std::string work = temp / "work";
    // Declared after temp and therefore destroyed before it: the process has left the folder when
    // temp goes.
    const TWorkingFolder cwd(work);
    // A trailing slash in the input survives, and "." gives the working folder with one. Doubled
    // slashes and "." vanish, ".." removes the part before it and stops at the root. An empty path
    // stays empty and does not become the working folder. The byte FF is not valid UTF-8 and still
    // has to pass unchanged.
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

// What counts is the folder a path leads to, not its spelling: a doubled slash, a way back through
// ".." and a link to "/" are all the root. A missing or empty path is no drive root.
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

// Uses the mounts that the machine happens to have, so the number of checks varies. The root is
// left to the test above.
TEST(DriveRootTest, MountPointsOfStorageButNotOfPseudoFileSystems) {
    std::string table;
    std::uint32_t error = 0;
    ASSERT_TRUE(Quendo::Platform::readFileContent("/proc/self/mountinfo", table, error));
    bool checkedStorage = false;
    for (const auto& entry : Quendo::Platform::Posix::parseMountInfo(table)) {
        // A mount point can also be a single file, as is common in containers, or be out of reach
        // for this user; neither can be a drive root.
        if (entry.mountPoint == "/" || Quendo::Platform::getPathKind(entry.mountPoint) !=
                                           Quendo::Platform::ePathKind::FOLDER) {
            continue;
        }
        if (entry.fileSystemType == "proc") {
            // Of the pseudo file systems only proc is checked; other pseudo types fall through
            // both branches without a check.
            EXPECT_FALSE(isDriveRoot(entry.mountPoint)) << entry.mountPoint;
        } else if (!Quendo::Platform::Posix::isPseudoFileSystem(entry.fileSystemType)) {
            EXPECT_TRUE(isDriveRoot(entry.mountPoint)) << entry.mountPoint;
            EXPECT_TRUE(isDriveRoot(entry.mountPoint + "/")) << entry.mountPoint;
            checkedStorage = true;
        }
    }
    // With no suitable mount the main statement was never tried, so the test reports itself as
    // skipped instead of passed.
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
    // Mounting needs rights that a test run often lacks. The result is therefore asked for in the
    // table below, where "bound" is expected as a plain folder if the mount failed. The object has
    // to stay alive while the entries are described.
    const auto mount = Quendo::Testing::TScratchMount::bind(temp / "source", temp / "bound");
    // Links are described as themselves plus the kind of their target: a link to a folder has both
    // attributes, while a dangling one has only the reparse point and is still found. Only the
    // regular file has a size.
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
    // The target of "dangling" fails here, although the link to it was described above: the entry
    // itself has to exist.
    EXPECT_FALSE(systemFileSystem().describeEntry(temp / "missing", entry, error));
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    // Placed last so that the checks before it count even without the mount; a failure among them
    // still fails the test.
    if (!mount.isMounted()) GTEST_SKIP() << "no permission to mount here";
}

TEST(PathKindTest, KindReasonAndResolvedPath) {
    using namespace Quendo::Platform;
    TTempDir temp;
    temp.writeFile("real/file.txt");
    std::filesystem::create_directory_symlink(temp / "real", temp / "alias");
    // A pipe exists but is not a regular file, which the check further down tells apart.
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    std::uint32_t error = 0;
    EXPECT_EQ(getPathKind(temp / "alias/file.txt", error), ePathKind::FILE);
    EXPECT_EQ(getPathKind(temp / "alias/gone.txt", error), ePathKind::MISSING);
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    // The path goes on below a regular file. The kind is the same as for a missing name, so only
    // the error code tells the two reasons apart.
    EXPECT_EQ(getPathKind(temp / "real/file.txt/below", error), ePathKind::MISSING);
    EXPECT_EQ(error, ERROR_DIRECTORY);
    EXPECT_TRUE(isRegularFile(temp / "alias/file.txt"));
    EXPECT_FALSE(isRegularFile(temp / "alias"));
    EXPECT_FALSE(isRegularFile(temp / "pipe"));
    // The temporary folder may itself lie behind a link, so the expected side is resolved too
    // before the rest is appended.
    EXPECT_EQ(canonicalPath(temp / "alias/./file.txt"),
              canonicalPath(temp.path()) + "/real/file.txt");
    // A path that does not exist cannot be resolved and gives an empty string.
    EXPECT_EQ(canonicalPath(temp / "alias/gone.txt"), "");
}

TEST(PathTextTest, NameFolderAndNameWithoutExtension) {
    // Only the last dot of the last part starts an extension: "app.1.2.exe" becomes "app.1.2", and
    // the dot in "/opt/kuvo.d/app" is ignored. In "/.profile" that dot comes first, so nothing is
    // left before it. The folder of a name directly below the root keeps its slash, and a bare
    // name has an empty folder.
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
