// File handles over descriptors opened with O_APPEND | O_CLOEXEC | O_NOFOLLOW; pwrite
// on such a descriptor appends as write does. Existing files are opened with
// O_NONBLOCK, so that a pipe without reader answers at once, and are checked with
// fstat before the flag is cleared.

#include "platform/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>

#include "platform/ErrorCodes.h"

namespace Quendo::Platform {
namespace {

// For the current user alone; the process's umask may narrow them further.
constexpr mode_t FILE_MODE = 0600;
constexpr mode_t FOLDER_MODE = 0700;
constexpr int LOG_FILE_FLAGS = O_APPEND | O_CLOEXEC | O_NOFOLLOW;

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

// text as a terminated path in path, without allocating.
bool copyPath(std::string_view text, char (&path)[PATH_MAX], std::uint32_t& error) noexcept {
    if (text.size() >= PATH_MAX) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    text.copy(path, text.size());
    path[text.size()] = '\0';
    return true;
}

// stat of path, which must be a folder (links followed).
bool statFolder(const char* path, struct stat& st, std::uint32_t& error) noexcept {
    if (::stat(path, &st) != 0) return failWithErrno(error);
    if (S_ISDIR(st.st_mode)) return true;
    error = ERROR_DIRECTORY;
    return false;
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

bool TFileHandle::truncate(std::uint64_t size, std::uint32_t& error) const noexcept {
    if (!isValid()) {
        error = ERROR_INVALID_HANDLE;
        return false;
    }
    while (::ftruncate(FDescriptor, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) return failWithErrno(error);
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
    const int fd = openRetrying(path, O_RDWR | O_CREAT | O_EXCL | LOG_FILE_FLAGS);
    if (fd < 0) return failWithErrno(error);
    handle = TFileHandle(fd);
    return true;
}

bool openOrCreateFile(const std::string& path, TFileHandle& handle, bool& created,
                      std::uint32_t& error) noexcept {
    // Creating first tells reliably whether this call made the file, even when
    // another process creates it at the same moment.
    int fd = openRetrying(path, O_WRONLY | O_CREAT | O_EXCL | LOG_FILE_FLAGS);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = openRetrying(path, O_WRONLY | O_NONBLOCK | LOG_FILE_FLAGS);
    if (fd < 0) {
        // ENXIO: a pipe without reader; EISDIR: a folder.
        if (errno == ENXIO || errno == EISDIR) {
            error = ERROR_BAD_FILE_TYPE;
            return false;
        }
        return failWithErrno(error);
    }
    TFileHandle opened(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) return failWithErrno(error);
    if (!S_ISREG(st.st_mode)) {
        error = ERROR_BAD_FILE_TYPE;
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return failWithErrno(error);
    handle = std::move(opened);
    return true;
}

bool createFolders(const std::string& folder, std::uint32_t& error) noexcept {
    if (folder.empty()) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    // Each missing folder from the top down; a name that exists already (a folder, a
    // link to one, or a file, which stat below reports) is passed over.
    char path[PATH_MAX];
    if (!copyPath(folder, path, error)) return false;
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && path[end] != '/') continue;
        const char kept = path[end];
        path[end] = '\0';
        const bool made = ::mkdir(path, FOLDER_MODE) == 0 || errno == EEXIST;
        const int err = errno;
        path[end] = kept;
        if (made) continue;
        // ENOTDIR: a file in the way above; anything else ends the attempt.
        error = err == ENOTDIR ? ERROR_DIRECTORY : windowsErrorFromErrno(err);
        return false;
    }
    struct stat st;
    return statFolder(path, st, error);
}

bool isOwnFolder(const std::string& folder, std::uint32_t& error) noexcept {
    const uid_t user = ::geteuid();
    const auto trusted = [user](const struct stat& st) {
        return st.st_uid == user || st.st_uid == 0;
    };
    // The folder's own name without the trailing delimiter, so that lstat sees a link.
    std::string_view name(folder);
    while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
    char path[PATH_MAX];
    if (!copyPath(name, path, error)) return false;
    struct stat link;
    struct stat target;
    if (::lstat(path, &link) != 0) return failWithErrno(error);
    if (!statFolder(path, target, error)) return false;
    if (!trusted(link) || !trusted(target)) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

bool deleteFile(const std::string& path, std::uint32_t& error) noexcept {
    // Unlinking removes the name only; handles still open on the file keep working.
    if (::unlink(path.c_str()) != 0) return failWithErrno(error);
    return true;
}

}  // namespace Quendo::Platform
