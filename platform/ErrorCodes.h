#pragma once
// Windows-numbered error codes as the framework reports them, and the one place
// where the operating system's errno becomes such a code.
//
// Mapping (POSIX errno -> code):
//   EACCES, EPERM -> 5        ENOENT -> 3           ENOTDIR -> 267
//   ENAMETOOLONG -> 206       ELOOP -> 1921         EMFILE, ENFILE -> 4
//   ENOMEM -> 8               EIO -> 1117           EBUSY -> 170
//   EINVAL -> 87              ENOSPC -> 112         EEXIST -> 183
//   EROFS -> 19               EXDEV -> 17           ENOTEMPTY -> 145
//   any other errno e -> 0x20000000 | e (the application-defined range), so its
//   text stays recoverable.
// ERROR_BAD_FILE_TYPE has no errno: the framework reports it for a file that must be
// a regular file and is not (a pipe, a device, a socket).

#include <cstdint>
#include <string>

namespace Quendo::Platform {

inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr std::uint32_t ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr std::uint32_t ERROR_NO_MORE_FILES = 18;
inline constexpr std::uint32_t ERROR_WRITE_PROTECT = 19;
inline constexpr std::uint32_t ERROR_NOT_SAME_DEVICE = 17;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_DISK_FULL = 112;
inline constexpr std::uint32_t ERROR_DIR_NOT_EMPTY = 145;
inline constexpr std::uint32_t ERROR_BUSY = 170;
inline constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;
inline constexpr std::uint32_t ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr std::uint32_t ERROR_BAD_FILE_TYPE = 222;
inline constexpr std::uint32_t ERROR_DIRECTORY = 267;
inline constexpr std::uint32_t ERROR_IO_DEVICE = 1117;
inline constexpr std::uint32_t ERROR_CANT_RESOLVE_FILENAME = 1921;
inline constexpr std::uint32_t ERROR_APPLICATION_DEFINED = 0x20000000;

// The code for an errno value (0 gives ERROR_SUCCESS).
std::uint32_t windowsErrorFromErrno(int err) noexcept;

// The errno a code stands for (the first where several share the code); 0 for
// ERROR_SUCCESS and for codes that stand for none.
int errnoFromWindowsError(std::uint32_t code) noexcept;

// The system's text for a code: strerror of the errno the code stands for.
std::string systemErrorMessage(std::uint32_t code);

// Makes code the calling thread's last system error, as a failed system call would
// leave it (SetLastError on Windows, errno of the code on POSIX).
void setLastSystemError(std::uint32_t code) noexcept;

}  // namespace Quendo::Platform
