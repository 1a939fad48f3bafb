// Whole-file reads: exact bytes, and the error codes of files that cannot be read.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Platform::readFileContent;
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

}  // namespace
