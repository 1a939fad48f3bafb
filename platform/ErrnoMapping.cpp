// The errno values and the Windows-numbered codes they become (ErrorCodes.h), the
// same on every system whose C library has errno.

#include <cerrno>

#include "platform/ErrorCodes.h"

namespace Quendo::Platform {
namespace {

struct TMapping {
    int err;
    std::uint32_t code;
};

// The first row for a code is the errno whose text the code shows.
constexpr TMapping kMappings[] = {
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
};

}  // namespace

std::uint32_t windowsErrorFromErrno(int err) noexcept {
    if (err == 0) return ERROR_SUCCESS;
    for (const auto& m : kMappings) {
        if (m.err == err) return m.code;
    }
    return ERROR_APPLICATION_DEFINED | static_cast<std::uint32_t>(err);
}

int errnoFromWindowsError(std::uint32_t code) noexcept {
    if ((code & ERROR_APPLICATION_DEFINED) != 0) {
        return static_cast<int>(code & ~ERROR_APPLICATION_DEFINED);
    }
    for (const auto& m : kMappings) {
        if (m.code == code) return m.err;
    }
    return 0;
}

}  // namespace Quendo::Platform
