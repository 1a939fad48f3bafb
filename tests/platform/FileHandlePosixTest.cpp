// Log-file handles on POSIX: files and folders for the user alone, and which
// folders' owners are trusted.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/ErrorCodes.h"
#include "platform/FileHandle.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::Platform;
using Quendo::Testing::TTempDir;

mode_t permissionsOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// New files, files created for appending and every folder made on the way.
TEST(FileHandleTest, FilesAndFoldersAreForTheUserAlone) {
    const TTempDir dir;
    TFileHandle handle;
    bool created = false;
    std::uint32_t error = 0;
    ASSERT_TRUE(createNewFile(dir / "new.log", handle, error));
    ASSERT_TRUE(openOrCreateFile(dir / "appended.log", handle, created, error));
    ASSERT_TRUE(created);
    ASSERT_TRUE(createFolders(dir / "a/b/c/", error));
    for (const char* made : {"new.log", "appended.log", "a", "a/b", "a/b/c"}) {
        EXPECT_EQ(permissionsOf(dir / made) & 077, 0U) << made;
    }
}

// A folder, or a link in its place, that another user owns could hold what that
// user put there; the user's own and the administrator's are trusted.
TEST(FileHandleTest, OnlyOwnFoldersAreTrusted) {
    const TTempDir dir;
    dir.makeFolder("own");
    std::uint32_t error = 0;
    EXPECT_TRUE(isOwnFolder(dir / "own", error));
    EXPECT_TRUE(isOwnFolder(dir / "own/", error));
    EXPECT_TRUE(isOwnFolder("/", error));
    EXPECT_FALSE(isOwnFolder(dir / "missing", error));
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    constexpr uid_t OTHER = 65534;
    dir.makeFolder("foreign");
    ASSERT_EQ(::chown((dir / "foreign").c_str(), OTHER, OTHER), 0);
    std::filesystem::create_symlink(dir / "own", dir / "foreign-link");
    ASSERT_EQ(::lchown((dir / "foreign-link").c_str(), OTHER, OTHER), 0);
    for (const char* name : {"foreign", "foreign-link"}) {
        error = 0;
        EXPECT_FALSE(isOwnFolder(dir / name, error)) << name;
        EXPECT_EQ(error, ERROR_ACCESS_DENIED) << name;
    }
}

}  // namespace
