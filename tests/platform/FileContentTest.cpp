// Whole-file reads and writes: exact bytes, and the error codes of files that cannot
// be read or written.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "tests/platform/BoundedReadCases.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Platform::readFileContent;
using Quendo::Platform::readRegularFile;
using Quendo::Platform::writeFileContent;
using Quendo::Testing::TTempDir;

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FileContentTest, ReadsEveryByte) {
    const TTempDir dir;
    std::string bytes("\xEF\xBB\xBF{\0}\xFF", 6);
    bytes += std::string(200000, 'x');  // more than one read
    writeBytes(dir / "a.json", bytes);
    writeBytes(dir / "empty.json", "");

    std::string content = "stale";
    std::uint32_t error = 0;
    ASSERT_TRUE(readFileContent(dir / "a.json", content, error));
    EXPECT_EQ(content, bytes);
    ASSERT_TRUE(readFileContent(dir / "empty.json", content, error));
    EXPECT_EQ(content, "");
}

TEST(FileContentTest, ReportsWhyAFileCannotBeRead) {
    const TTempDir dir;
    dir.makeFolder("folder");
    struct TCase {
        std::string path;
        std::uint32_t error;
    };
    const TCase cases[] = {
        {dir / "missing.json", Quendo::Platform::ERROR_PATH_NOT_FOUND},
        {dir / "folder", Quendo::Platform::ERROR_ACCESS_DENIED},
        {dir / "missing/below.json", Quendo::Platform::ERROR_PATH_NOT_FOUND},
    };
    for (const TCase& c : cases) {
        std::string content;
        std::uint32_t error = 0;
        EXPECT_FALSE(readFileContent(c.path, content, error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

// A document the user names may be a pipe; a configuration file found beside the
// program must be a regular file (pipes and devices: FileContentPosixTest.cpp).
TEST(FileContentTest, BoundedReadsRefuseWhatIsNoFileWithoutWaiting) {
    using namespace Quendo::Platform;
    const TTempDir dir;
    dir.makeFolder("folder");
    writeBytes(dir / "small.json", "{}");
    writeBytes(dir / "large.json", std::string(11, 'x'));
    const std::uint32_t tooLarge = windowsErrorFromErrno(EFBIG);
    Quendo::Testing::expectBoundedReads({
        {dir / "small.json", 0, 0},
        {dir / "large.json", tooLarge, tooLarge},
        {dir / "folder", ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {dir / "missing.json", ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
    });
    EXPECT_EQ(systemErrorMessage(ERROR_BAD_FILE_TYPE), "Not a regular file");
}

// A write replaces what the file held (a longer old content leaves no tail) and
// creates no folders on the way.
TEST(FileContentTest, WritesEveryByteAndReportsWhyItCannot) {
    const TTempDir dir;
    dir.makeFolder("folder");
    writeBytes(dir / "old.ini", std::string(300000, 'o'));
    std::string bytes("\xEF\xBB\xBF[a]\0\xFF", 7);
    bytes += std::string(200000, 'x');
    std::uint32_t error = 0;
    for (const std::string& path : {dir / "new.ini", dir / "old.ini"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(writeFileContent(path, bytes, error));
        std::string content;
        ASSERT_TRUE(readFileContent(path, content, error));
        EXPECT_EQ(content, bytes);
    }
    ASSERT_TRUE(writeFileContent(dir / "old.ini", "", error));
    std::string content = "stale";
    ASSERT_TRUE(readFileContent(dir / "old.ini", content, error));
    EXPECT_EQ(content, "");

    error = 0;
    EXPECT_FALSE(writeFileContent(dir / "missing/below.ini", "x", error));
    EXPECT_EQ(error, Quendo::Platform::ERROR_PATH_NOT_FOUND);
}

}  // namespace
