// Whole-file reads and writes of what POSIX has besides files and folders: FIFOs,
// endless and full devices, and its own code for writing over a folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "tests/platform/BoundedReadCases.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::Platform;
using Quendo::Testing::TTempDir;

// Neither read waits for a pipe without a writer (opening one blocks, with every
// interrupt request blocked) or reads an endless device into memory.
TEST(FileContentTest, PipesAndDevicesAreRefusedOrReadWithoutWaiting) {
    const TTempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    Quendo::Testing::expectBoundedReads({
        {dir / "pipe", ERROR_BAD_FILE_TYPE, 0},  // no writer: empty
        {"/dev/zero", ERROR_BAD_FILE_TYPE, ERROR_BAD_FILE_TYPE},
    });
}

TEST(FileContentTest, WritesOverAFolderOrToAFullDeviceReportWhy) {
    const TTempDir dir;
    dir.makeFolder("folder");
    struct TCase {
        std::string path;
        std::uint32_t error;
    };
    const TCase cases[] = {
        {dir / "folder", windowsErrorFromErrno(EISDIR)},
        {"/dev/full", ERROR_DISK_FULL},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::uint32_t error = 0;
        EXPECT_FALSE(writeFileContent(c.path, "x", error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
