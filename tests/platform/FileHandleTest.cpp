// Log-file handles: new files never replace existing ones, writes that append and
// are cut back, sizes, only regular files opened, folders with their parents,
// deletion, and the failures of each.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "platform/ErrorCodes.h"
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "tests/support/Links.h"
#include "tests/support/SystemNames.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitingPipe.h"

namespace {

using namespace Quendo::Platform;
using Quendo::Testing::TTempDir;

// Reads through a stream of its own, so the tests compare what reached the file rather than what
// the handle reports. The binary mode keeps the bytes unchanged. A path that cannot be opened
// gives an empty string, just as an empty file does.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes append whatever the offset, so that no writer of a file overwrites
// another's bytes; a write that failed half-way is cut back.
TEST(FileHandleTest, NewFileAppendsAndIsCutBack) {
    const TTempDir dir;
    TFileHandle handle;
    std::uint32_t error = 0;
    ASSERT_TRUE(createNewFile(dir / "a.log", handle, error));
    ASSERT_TRUE(handle.isValid());
    std::uint64_t size = 99;
    ASSERT_TRUE(handle.getSize(size, error));
    EXPECT_EQ(size, 0U);

    ASSERT_TRUE(handle.writeAt("hello", 5, 0, error));
    ASSERT_TRUE(handle.writeAt("HE", 2, 0, error));
    ASSERT_TRUE(handle.getSize(size, error));
    EXPECT_EQ(size, 7U);
    EXPECT_EQ(readAll(dir / "a.log"), "helloHE");
    ASSERT_TRUE(handle.truncate(5, error));
    ASSERT_TRUE(handle.append("!", 1, error));
    EXPECT_EQ(readAll(dir / "a.log"), "hello!");
}

TEST(FileHandleTest, CreateNewFileNeverOpensAnExistingName) {
    const TTempDir dir;
    { std::ofstream(dir / "taken.log") << "keep"; }
    dir.makeFolder("folder");
    // A folder of that name blocks the creation just like a file and gives the same error code. In
    // both cases the handle has to stay invalid.
    for (const char* name : {"taken.log", "folder"}) {
        TFileHandle handle;
        std::uint32_t error = 0;
        EXPECT_FALSE(createNewFile(dir / name, handle, error)) << name;
        EXPECT_EQ(error, ERROR_ALREADY_EXISTS) << name;
        EXPECT_FALSE(handle.isValid()) << name;
    }
    EXPECT_EQ(readAll(dir / "taken.log"), "keep");
}

TEST(FileHandleTest, OpenOrCreateTellsWhetherItCreatedTheFile) {
    const TTempDir dir;
    TFileHandle handle;
    bool created = false;
    std::uint32_t error = 0;
    ASSERT_TRUE(openOrCreateFile(dir / "a.log", handle, created, error));
    EXPECT_TRUE(created);
    ASSERT_TRUE(handle.writeAt("abc", 3, 0, error));
    handle.close();
    EXPECT_FALSE(handle.isValid());

    // The variable still holds true from the first call, so the check after this one shows that
    // created is also written when the file was already there.
    ASSERT_TRUE(openOrCreateFile(dir / "a.log", handle, created, error));
    EXPECT_FALSE(created);
    std::uint64_t size = 0;
    ASSERT_TRUE(handle.getSize(size, error));
    EXPECT_EQ(size, 3U);  // opened, not truncated
    EXPECT_EQ(readAll(dir / "a.log"), "abc");
}

// Several programs may log into one file: each opening appends after what the
// others wrote, whatever offset its writer tracks.
TEST(FileHandleTest, WritersOfOneFileAppendAfterEachOther) {
    const TTempDir dir;
    TFileHandle first;
    TFileHandle second;
    bool created = false;
    std::uint32_t error = 0;
    ASSERT_TRUE(openOrCreateFile(dir / "shared.log", first, created, error));
    ASSERT_TRUE(openOrCreateFile(dir / "shared.log", second, created, error)) << error;
    EXPECT_FALSE(created);
    ASSERT_TRUE(first.writeAt("one,", 4, 0, error));
    ASSERT_TRUE(second.writeAt("two,", 4, 0, error));
    ASSERT_TRUE(first.append("three", 5, error));
    EXPECT_EQ(readAll(dir / "shared.log"), "one,two,three");
}

TEST(FileHandleTest, MovingHandsOverTheFileAndClosesTheReplacedOne) {
    const TTempDir dir;
    TFileHandle first;
    TFileHandle second;
    std::uint32_t error = 0;
    ASSERT_TRUE(createNewFile(dir / "1.log", first, error));
    ASSERT_TRUE(createNewFile(dir / "2.log", second, error));
    // Before this, second holds 2.log. Afterwards it writes to 1.log, and 2.log stays empty, which
    // proves that the write went through the file handed over and not through the replaced one.
    second = std::move(first);
    EXPECT_FALSE(first.isValid());  // NOLINT(bugprone-use-after-move): the moved-from state
    ASSERT_TRUE(second.isValid());
    ASSERT_TRUE(second.writeAt("x", 1, 0, error));
    EXPECT_EQ(readAll(dir / "1.log"), "x");
    EXPECT_EQ(readAll(dir / "2.log"), "");
    // Move construction has to leave its source invalid just as the assignment above does, so that
    // two handles never own the same file.
    const TFileHandle third(std::move(second));
    EXPECT_TRUE(third.isValid());
    EXPECT_FALSE(second.isValid());  // NOLINT(bugprone-use-after-move)
}

TEST(FileHandleTest, TheInvalidHandleRefusesEveryOperation) {
    TFileHandle handle;
    std::uint32_t error = 0;
    std::uint64_t size = 0;
    EXPECT_FALSE(handle.writeAt("x", 1, 0, error));
    EXPECT_EQ(error, ERROR_INVALID_HANDLE);
    // Cleared because writeAt has already left the expected code here; otherwise the next check
    // could pass without getSize setting anything.
    error = 0;
    EXPECT_FALSE(handle.getSize(size, error));
    EXPECT_EQ(error, ERROR_INVALID_HANDLE);
    // Closing a handle that holds no file is allowed and changes nothing.
    handle.close();
    EXPECT_FALSE(handle.isValid());
}

// Neither a link in the file's place is followed nor anything opened that is no
// regular file; a pipe is refused without waiting for the other end.
TEST(FileHandleTest, OnlyARegularFileIsOpenedForAppending) {
    const TTempDir dir;
    dir.writeFile("target.log");
    dir.makeFolder("folder");
    const Quendo::Testing::TWaitingPipe pipe(dir.path());
    // A link to a folder where the system cannot make one to a file that its file
    // functions tell from the file (wine).
    if (!Quendo::Testing::makeFileLink(dir / "target.log", dir / "link.log")) {
        Quendo::Testing::makeFolderLink(dir / "folder", dir / "link.log");
    }
    struct TCase {
        std::string path;
        std::uint32_t error;
    };
    const TCase cases[] = {
        {Quendo::Testing::SYSTEM_DEVICE, ERROR_BAD_FILE_TYPE},
        {pipe.path(), ERROR_BAD_FILE_TYPE},
        {dir / "folder", ERROR_BAD_FILE_TYPE},
        {dir / "link.log", ERROR_CANT_RESOLVE_FILENAME},
    };
    for (const auto& c : cases) {
        TFileHandle handle;
        bool created = true;
        std::uint32_t error = 0;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(openOrCreateFile(c.path, handle, created, error)) << c.path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_FALSE(handle.isValid()) << c.path;
        EXPECT_FALSE(created) << c.path;
    }
    EXPECT_EQ(readAll(dir / "target.log"), "");
}

TEST(FileHandleTest, CreateFoldersMakesEveryMissingParent) {
    const TTempDir dir;
    std::uint32_t error = 0;
    // None of the three folders exists yet, and the trailing slash must not count as a further,
    // nameless folder.
    ASSERT_TRUE(createFolders(dir / "a/b/c/", error));
    EXPECT_EQ(getPathKind(dir / "a/b/c"), ePathKind::FOLDER);
    EXPECT_TRUE(createFolders(dir / "a/b", error));  // existing is fine
}

TEST(FileHandleTest, DeleteFileRemovesTheFileAndReportsAMissingOne) {
    const TTempDir dir;
    dir.writeFile("a.log");
    std::uint32_t error = 0;
    ASSERT_TRUE(deleteFile(dir / "a.log", error));
    EXPECT_EQ(getPathKind(dir / "a.log"), ePathKind::MISSING);
    // Deleting the same path again is a failure with its own code, so a caller can tell a removed
    // file from one that was not there.
    EXPECT_FALSE(deleteFile(dir / "a.log", error));
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
}

}  // namespace
