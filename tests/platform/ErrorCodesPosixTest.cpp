// The codes' texts on POSIX: the C library's text of the errno a code stands for.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/ErrorCodes.h"

namespace Quendo::Platform {
namespace {

TEST(ErrorCodesTest, CodesShowTheTextOfTheirErrno) {
    EXPECT_EQ(windowsErrorFromErrno(ESTALE), ERROR_APPLICATION_DEFINED | ESTALE);
    EXPECT_EQ(errnoFromWindowsError(windowsErrorFromErrno(ESTALE)), ESTALE);
    EXPECT_EQ(systemErrorMessage(ERROR_ACCESS_DENIED), std::strerror(EACCES));
    EXPECT_EQ(systemErrorMessage(ERROR_PATH_NOT_FOUND), "No such file or directory");
    EXPECT_EQ(systemErrorMessage(windowsErrorFromErrno(ESTALE)), std::strerror(ESTALE));
    EXPECT_EQ(systemErrorMessage(0xDEAD), "Unknown error 57005");
}

}  // namespace
}  // namespace Quendo::Platform
