// Folders for log files on every system: a file in the way and an empty name.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/ErrorCodes.h"
#include "platform/FileHandle.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::Platform;
using Quendo::Testing::TTempDir;

TEST(FileHandleTest, CreateFoldersFailsWhereAFileIsInTheWay) {
    const TTempDir dir;
    dir.writeFile("file");
    struct TCase {
        std::string folder;
        std::uint32_t error;
    };
    const TCase cases[] = {
        {dir / "file", ERROR_DIRECTORY},
        {dir / "file/sub", ERROR_DIRECTORY},
        {"", ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        std::uint32_t error = 0;
        EXPECT_FALSE(createFolders(c.folder, error)) << c.folder;
        EXPECT_EQ(error, c.error) << c.folder;
    }
}

}  // namespace
