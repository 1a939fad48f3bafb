/*
 * Checks the translation of errno values into Windows error codes, the way back, and the text
 * shown for a code. The first test runs a table of pairs through windowsErrorFromErrno; the second
 * takes single codes back through errnoFromWindowsError. The way back cannot be exact for every
 * errno, because some share a code.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/ErrorCodes.h"

namespace Quendo::Platform {
namespace {

TEST(ErrorCodesTest, ErrnoBecomesItsWindowsCodeAndKeepsItsText) {
    struct TCase {
        int err;
        std::uint32_t code;
    };
    // EACCES and EPERM share a code, as do EMFILE and ENFILE. EDOM shows what becomes of an errno
    // without a counterpart: its number is kept, combined with ERROR_APPLICATION_DEFINED.
    const TCase cases[] = {
        {0, ERROR_SUCCESS},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {ENOENT, ERROR_PATH_NOT_FOUND},
        {ENOTDIR, ERROR_DIRECTORY},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EIO, ERROR_IO_DEVICE},
        {EBUSY, ERROR_BUSY},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {ENOSPC, ERROR_DISK_FULL},
        {EEXIST, ERROR_ALREADY_EXISTS},
        {EROFS, ERROR_WRITE_PROTECT},
        {EXDEV, ERROR_NOT_SAME_DEVICE},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {EDOM, ERROR_APPLICATION_DEFINED | EDOM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(windowsErrorFromErrno(c.err), c.code);
    }
    // A code of the application-defined range keeps the text of its errno.
    EXPECT_EQ(systemErrorMessage(windowsErrorFromErrno(EDOM)), std::strerror(EDOM));
}

// Back from a code: the first errno of those that share it, none for codes of no errno.
TEST(ErrorCodesTest, CodeLeadsBackToItsErrno) {
    EXPECT_EQ(errnoFromWindowsError(ERROR_ACCESS_DENIED), EACCES);
    EXPECT_EQ(errnoFromWindowsError(ERROR_TOO_MANY_OPEN_FILES), EMFILE);
    EXPECT_EQ(errnoFromWindowsError(ERROR_FILENAME_EXCED_RANGE), ENAMETOOLONG);
    EXPECT_EQ(errnoFromWindowsError(windowsErrorFromErrno(EDOM)), EDOM);
    // Success and a code without an errno both give 0, so a result of 0 does not tell them apart.
    EXPECT_EQ(errnoFromWindowsError(ERROR_SUCCESS), 0);
    EXPECT_EQ(errnoFromWindowsError(ERROR_NO_MORE_FILES), 0);
}

}  // namespace
}  // namespace Quendo::Platform
