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
        {EIO, ERROR_IO_DEVICE},
        {ESTALE, ERROR_APPLICATION_DEFINED | ESTALE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(windowsErrorFromErrno(c.err), c.code);
    }
    // The text is the system's text of the errno the code stands for.
    EXPECT_EQ(systemErrorMessage(ERROR_ACCESS_DENIED), std::strerror(EACCES));
    EXPECT_EQ(systemErrorMessage(ERROR_PATH_NOT_FOUND), "No such file or directory");
    EXPECT_EQ(systemErrorMessage(windowsErrorFromErrno(ESTALE)), std::strerror(ESTALE));
    EXPECT_EQ(systemErrorMessage(0xDEAD), "Unknown error 57005");
}

}  // namespace
}  // namespace Quendo::Platform
