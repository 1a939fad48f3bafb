// File handles over descriptors: open with O_CLOEXEC; pwrite at an offset, or write
// on a descriptor opened with O_APPEND.

#include "platform/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/ErrorCodes.h"

namespace Quendo::Platform {
namespace {

// Regular permissions; the process's umask narrows them.
constexpr mode_t FILE_MODE = 0666;

// Call it directly after the failed system call, since any call in between may overwrite errno.
bool failWithErrno(std::uint32_t& error) noexcept {
    error = windowsErrorFromErrno(errno);
    return false;
}

// Repeats an open that a signal interrupted. FILE_MODE matters only when flags contain O_CREAT.
int openRetrying(const std::string& path, int flags) noexcept {
    for (;;) {
        const int fd = ::open(path.c_str(), flags, FILE_MODE);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

}  // namespace

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    // Without this test a self-move would close the descriptor and leave the handle empty.
    if (this != &other) {
        close();
        FDescriptor = other.release();
    }
    return *this;
}

int TFileHandle::release() noexcept {
    const int descriptor = FDescriptor;
    FDescriptor = -1;
    return descriptor;
}

// release() clears FDescriptor before the system call, so closing twice is harmless and the
// number, which the system may reuse, is not closed again.
void TFileHandle::close() noexcept {
    // Not retried on EINTR: the descriptor is released either way on Linux.
    if (FDescriptor >= 0) ::close(release());
}

// Needs a descriptor opened without O_APPEND, as createNewFile does: on Linux pwrite ignores the
// offset on an appending one.
bool TFileHandle::writeAt(const void* data, std::size_t size, std::uint64_t offset,
                          std::uint32_t& error) const noexcept {
    return writeAll(data, size, &offset, error);
}

bool TFileHandle::append(const void* data, std::size_t size, std::uint32_t& error) const noexcept {
    return writeAll(data, size, nullptr, error);
}

// One call may write only a part, so the loop continues behind it: with size 10 at offset 100 and
// 4 bytes written, 6 remain for offset 104. After a failure the parts already written stay in the
// file. Size 0 succeeds without a system call.
bool TFileHandle::writeAll(const void* data, std::size_t size, std::uint64_t* offset,
                           std::uint32_t& error) const noexcept {
    if (!isValid()) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written =
            offset != nullptr ? ::pwrite(FDescriptor, bytes, size, static_cast<off_t>(*offset))
                              : ::write(FDescriptor, bytes, size);
        if (written < 0) {
            // Nothing was written when EINTR is reported, so the same range is tried again.
            if (errno == EINTR) continue;
            return failWithErrno(error);
        }
        if (written == 0) {  // no progress and no error: report it as a full device
            error = ERROR_DISK_FULL;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        if (offset != nullptr) *offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool TFileHandle::getSize(std::uint64_t& size, std::uint32_t& error) const noexcept {
    if (!isValid()) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    struct stat st;
    if (::fstat(FDescriptor, &st) != 0) return failWithErrno(error);
    // st_size is a byte count of content only for regular files; a device or pipe reports 0.
    size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    return true;
}

bool createNewFile(const std::string& path, TFileHandle& handle, std::uint32_t& error) noexcept {
    // O_EXCL makes an existing name fail with ERROR_ALREADY_EXISTS, leaving its content and the
    // caller's handle untouched.
    const int fd = openRetrying(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC);
    if (fd < 0) return failWithErrno(error);
    handle = TFileHandle(fd);
    return true;
}

bool openOrCreateFile(const std::string& path, TFileHandle& handle, bool& created,
                      std::uint32_t& error) noexcept {
    // Creating first tells reliably whether this call made the file, even when
    // another process creates it at the same moment.
    int fd = openRetrying(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC);
    created = fd >= 0;
    // Without O_CREAT, a file deleted between the two opens gives ERROR_PATH_NOT_FOUND instead of
    // being created with created still false.
    if (fd < 0 && errno == EEXIST) fd = openRetrying(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return failWithErrno(error);
    handle = TFileHandle(fd);
    return true;
}

bool createFolders(const std::string& folder, std::uint32_t& error) noexcept {
    std::error_code ec;
    try {
        std::filesystem::create_directories(folder, ec);
        // The second check ensures that the path really is a folder; if it is something else and
        // ec is clear, ERROR_DIRECTORY is reported below.
        if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    } catch (const std::bad_alloc&) {
        // The error_code overloads can still throw bad_alloc, which would end the process if it
        // left this noexcept function.
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    error = ec ? windowsErrorFromErrno(ec.value()) : ERROR_DIRECTORY;
    return false;
}

bool deleteFile(const std::string& path, std::uint32_t& error) noexcept {
    // Unlinking removes the name only; handles still open on the file keep working.
    if (::unlink(path.c_str()) != 0) return failWithErrno(error);
    return true;
}

}  // namespace Quendo::Platform
