// Whole-file reads over CreateFileW, sharing everything with other processes (a log
// being written stays readable); whole-file writes.

#include <cerrno>
#include <limits>

#include "platform/ErrorCodes.h"
#include "platform/FileContent.h"
#include "platform/SmallFile.h"
#include "platform/windows/Handles.h"
#include "platform/windows/LastError.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

using Windows::lastError;
using Windows::TScopedHandle;

// Which kinds of file a read accepts besides regular files.
struct TReadRules {
    // Pipes as GetFileType reports them; sockets come under the same type.
    bool pipes;
    // Anything that is neither a disk file nor a pipe, such as a console, and also a handle whose
    // type the system cannot tell.
    bool devices;
};

constexpr TReadRules ANY_FILE{true, true};
constexpr TReadRules DOCUMENT{true, false};
constexpr TReadRules REGULAR_FILE{false, false};
constexpr TReadRules SMALL_FILE{true, true};

// Reads to the end of the file and answers true only when that end was reached. After a failure
// content may be empty, partly filled or still hold what the caller passed in, so use it only on
// true; error is set only on false.
bool readWholeFile(const std::string& path, const TReadRules& rules, std::size_t maxSize,
                   std::string& content, std::uint32_t& error) {
    const TScopedHandle file(
        ::CreateFileW(Windows::longPath(path).c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.isValid()) {
        error = lastError();  // a folder is refused with ERROR_ACCESS_DENIED
        return false;
    }
    const DWORD type = ::GetFileType(file.get());
    const bool regular = type == FILE_TYPE_DISK;
    // Regular files pass whatever the rules say. The type is known only from the open handle, so
    // this check follows the opening.
    if (!regular && !(type == FILE_TYPE_PIPE ? rules.pipes : rules.devices)) {
        error = ERROR_BAD_FILE_TYPE;
        return false;
    }
    content.clear();
    if (regular) {
        LARGE_INTEGER size;
        if (::GetFileSizeEx(file.get(), &size) == 0) {
            error = lastError();
            return false;
        }
        // Refuses a file that is too big before any memory is reserved for it. The limit is
        // inclusive: a file of exactly maxSize bytes is read.
        if (static_cast<std::uint64_t>(size.QuadPart) > maxSize) {
            error = windowsErrorFromErrno(EFBIG);
            return false;
        }
        // Only spares reallocations; the loop below goes by what ReadFile delivers, not by this
        // size.
        content.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr) == 0) {
            // A pipe whose writing end is closed fails with this code instead of delivering zero
            // bytes, so it counts as the normal end.
            if (::GetLastError() == ERROR_BROKEN_PIPE) return true;  // the writer closed it
            error = lastError();
            return false;
        }
        if (n == 0) return true;
        // The size may have changed meanwhile, and other kinds of file tell none.
        if (n > maxSize - content.size()) {
            error = windowsErrorFromErrno(EFBIG);
            return false;
        }
        // The check above keeps content.size() at or below maxSize, so its subtraction cannot
        // wrap. With maxSize 100000 and 65536 bytes read, 34464 more are accepted.
        content.append(buffer, n);
    }
}

}  // namespace

bool readFileContent(const std::string& path, std::string& content, std::uint32_t& error) {
    return readWholeFile(path, ANY_FILE, std::numeric_limits<std::size_t>::max(), content, error);
}

bool readFileContent(const std::string& path, std::size_t maxSize, std::string& content,
                     std::uint32_t& error) {
    return readWholeFile(path, DOCUMENT, maxSize, content, error);
}

bool readRegularFile(const std::string& path, std::size_t maxSize, std::string& content,
                     std::uint32_t& error) {
    return readWholeFile(path, REGULAR_FILE, maxSize, content, error);
}

bool readSmallFile(const std::string& path, std::size_t maxSize, std::string& content,
                   std::uint32_t& error) {
    return readWholeFile(path, SMALL_FILE, maxSize, content, error);
}

bool writeFileContent(const std::string& path, std::string_view content, std::uint32_t& error) {
    // CREATE_ALWAYS empties an existing file at once, so a write that fails later leaves the old
    // content lost. Other processes may read meanwhile, but not write.
    TScopedHandle file(::CreateFileW(Windows::longPath(path).c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                     nullptr));
    if (!file.isValid()) {
        error = lastError();
        return false;
    }
    while (!content.empty()) {
        // WriteFile takes a 32-bit length, so the content goes out in pieces of at most 1 GiB: 2.5
        // GiB take writes of 1, 1 and 0.5 GiB.
        const DWORD chunk =
            content.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(content.size());
        DWORD written = 0;
        if (::WriteFile(file.get(), content.data(), chunk, &written, nullptr) == 0 ||
            written == 0) {
            // A write that succeeds without taking a byte would keep the loop running for ever, so
            // it ends as a failure, reported as a full disk when the system gives no code.
            error =
                written == 0 && ::GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : lastError();
            return false;
        }
        content.remove_prefix(written);
    }
    // Closed here rather than by the destructor, so that a failure on closing still reaches the
    // caller.
    if (!file.reset()) {
        error = lastError();
        return false;
    }
    return true;
}

}  // namespace Quendo::Platform
