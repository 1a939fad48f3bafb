#include "platform/ErrorCodes.h"

#include <cerrno>
#include <cstring>

namespace Quendo::Platform {
namespace {

std::string errnoText(int err) {
    char buffer[256];
    // GNU strerror_r answers a pointer that may or may not be the buffer.
    return ::strerror_r(err, buffer, sizeof buffer);
}

}  // namespace

std::string systemErrorMessage(std::uint32_t code) {
    if (code == ERROR_SUCCESS) return errnoText(0);
    if (code == ERROR_NO_MORE_FILES) return "There are no more files.";
    if (code == ERROR_BAD_FILE_TYPE) return "Not a regular file";
    // Zero means that no row matched; success was answered above.
    if (const int err = errnoFromWindowsError(code); err != 0) return errnoText(err);
    return "Unknown error " + std::to_string(code);
}

void setLastSystemError(std::uint32_t code) noexcept {
    errno = errnoFromWindowsError(code);
}

}  // namespace Quendo::Platform
