// Folder listing with getdents64 and statx on the folder's descriptor; files are
// never opened. Folders deeper than the system's path limit open step by step.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/posix/FileDescriptor.h"
#include "platform/posix/MountInfo.h"

namespace Quendo::Platform {
namespace {

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Whether the folder described by stx is the root of a mount. The kernel says so
// itself (Linux 5.8 and later); a device that differs from the parent's is no proof
// of it (btrfs sub-volumes have devices of their own), so older kernels are asked
// through the mount table, and only for folders on another device.
bool isMountRoot(const struct statx& stx, std::uint64_t folderDevice, const std::string& path) {
    if ((stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
    if (makedev(stx.stx_dev_major, stx.stx_dev_minor) == folderDevice) return false;
    return Posix::isMountPoint(canonicalPath(path), false);
}

// Describes the entry `name` of the folder open as dirFd (folderPath, with a trailing
// delimiter, on folderDevice). Links are reparse points: a link to a folder lists as
// a folder (bit taken from the target), any other or a dangling link as a file of
// size 0. A mount point is a reparse point too. Other files carry their link count
// and identity, which statx tells with the size. Answers 0, or the errno of statx.
int describe(int dirFd, const char* name, std::uint64_t folderDevice, const std::string& folderPath,
             TFindEntry& entry) {
    struct statx stx;
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_NLINK | STATX_INO, &stx) != 0) {
        return errno;
    }
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    entry.linkCount = 0;
    entry.identity = {};
    if (S_ISLNK(stx.stx_mode)) {
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat target;
        if (::fstatat(dirFd, name, &target, 0) == 0 && S_ISDIR(target.st_mode)) {
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
        }
    } else if (S_ISDIR(stx.stx_mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (isMountRoot(stx, folderDevice, folderPath + name)) {
            attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        }
    } else {
        size = stx.stx_size;
        if ((stx.stx_mask & (STATX_NLINK | STATX_INO)) == (STATX_NLINK | STATX_INO)) {
            entry.linkCount = stx.stx_nlink;
            entry.identity = {makedev(stx.stx_dev_major, stx.stx_dev_minor), stx.stx_ino};
        }
    }
    if (name[0] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
    if ((stx.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
    entry.name.assign(name);
    entry.attributes = attributes;
    entry.size = size;
    return 0;
}

// Opens the folder at path (flags as for open), also when path is longer than the
// system takes in one call (PATH_MAX): then step by step, each step as long as the
// system takes and ending at a delimiter, relative to the folder the step before
// opened. Depth is thus bounded by memory, never more than two descriptors are open
// at a time, and the steps resolve the path as one call would. Answers the
// descriptor, or -1 with errno set.
int openFolder(const std::string& path, int flags) {
    constexpr std::size_t LONGEST = PATH_MAX - 1;
    if (path.size() <= LONGEST) return ::open(path.c_str(), flags);
    std::size_t start = 0;
    std::string step;
    int at = AT_FDCWD;
    const auto fail = [&at](int error) {
        if (at != AT_FDCWD) ::close(at);
        errno = error;
        return -1;
    };
    while (path.size() - start > LONGEST) {
        const std::size_t cut = path.rfind(PATH_DELIMITER, start + LONGEST - 1);
        if (cut == std::string::npos || cut < start) return fail(ENAMETOOLONG);
        step.assign(path, start, cut + 1 - start);
        const int next = ::openat(at, step.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) return fail(errno);
        if (at != AT_FDCWD) ::close(at);
        at = next;
        // A doubled delimiter must not make the next step absolute.
        for (start = cut + 1; start < path.size() && path[start] == PATH_DELIMITER;) ++start;
    }
    const int fd = ::openat(at, path.c_str() + start, flags);
    const int error = errno;
    ::close(at);
    errno = error;
    return fd;
}

// Reads the folder with getdents64 straight into a buffer of its own: a DIR stream
// would cost three more system calls per folder (fdopendir's checks) and a copy.
class TPosixDirectoryListing final : public IDirectoryListing {
public:
    TPosixDirectoryListing(int fd, const struct stat& folder, std::string folderPath)
        : FFd(fd),
          FIdentity{folder.st_dev, folder.st_ino},
          FFolderPath(std::move(folderPath)),
          FBuffer(std::make_unique_for_overwrite<char[]>(BUFFER_SIZE)) {}
    ~TPosixDirectoryListing() override {
        if (FFd >= 0) ::close(FFd);
    }
    TPosixDirectoryListing(const TPosixDirectoryListing&) = delete;
    TPosixDirectoryListing& operator=(const TPosixDirectoryListing&) = delete;

    TFolderIdentity getIdentity() const override { return FIdentity; }
    // Linux's readdir refuses to report an empty name or one holding "/" (the
    // file system is then corrupt: EUCLEAN), and d_name ends at its NUL.
    bool deliversPlainNames() const override { return true; }

    eListResult next(TFindEntry& entry, std::uint32_t& error) override {
        for (;;) {
            if (FOffset == FLength) {
                const long length = ::syscall(SYS_getdents64, FFd, FBuffer.get(), BUFFER_SIZE);
                if (length < 0) {
                    error = windowsErrorFromErrno(errno);
                    return eListResult::FAILED;
                }
                if (length == 0) return eListResult::END;
                FOffset = 0;
                FLength = static_cast<std::size_t>(length);
            }
            // glibc's dirent64 has the layout the kernel writes.
            const auto* d = reinterpret_cast<const dirent64*>(FBuffer.get() + FOffset);
            FOffset += d->d_reclen;
            if (isDotOrDotDot(d->d_name)) continue;

            const int failure = describe(FFd, d->d_name, FIdentity.device, FFolderPath, entry);
            if (failure == 0) return eListResult::ENTRY;
            if (failure == ENOENT) continue;  // vanished since the listing was read
            entry.name.assign(d->d_name);
            error = windowsErrorFromErrno(failure);
            return eListResult::ENTRY_FAILED;
        }
    }

    bool close() override {
        const int fd = FFd;
        FFd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    static constexpr std::size_t BUFFER_SIZE = 32768;

    int FFd;
    TFolderIdentity FIdentity;
    std::string FFolderPath;
    std::unique_ptr<char[]> FBuffer;
    std::size_t FOffset = 0;
    std::size_t FLength = 0;
};

class TPosixFileSystem final : public IFileSystem {
public:
    std::unique_ptr<IDirectoryListing> openListing(const std::string& folder,
                                                   std::uint32_t& error) const override {
        const int fd = openFolder(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = windowsErrorFromErrno(errno);
            return nullptr;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            error = windowsErrorFromErrno(errno);
            ::close(fd);
            return nullptr;
        }
        try {
            return std::make_unique<TPosixDirectoryListing>(fd, st, withTrailingDelimiter(folder));
        } catch (...) {
            ::close(fd);
            throw;
        }
    }

    bool describeEntry(const std::string& path, TFindEntry& entry,
                       std::uint32_t& error) const override {
        std::string folder(folderWithDelimiter(path));
        const std::string name(nameOfPath(path));
        if (name.empty()) {
            error = ERROR_INVALID_PARAMETER;
            return false;
        }
        const Posix::TFileDescriptor fd(
            openFolder(folder.empty() ? "." : folder, O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st;
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
            error = windowsErrorFromErrno(errno);
            return false;
        }
        if (const int failure = describe(fd.get(), name.c_str(), st.st_dev, folder, entry)) {
            error = windowsErrorFromErrno(failure);
            return false;
        }
        return true;
    }

    ePathKind pathKind(const std::string& path) const override { return getPathKind(path); }

    std::string canonicalPath(const std::string& path) const override {
        return Platform::canonicalPath(path);
    }
};

}  // namespace

ePathKind getPathKind(const std::string& path, std::uint32_t& error) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        error = windowsErrorFromErrno(errno);
        return ePathKind::MISSING;
    }
    return S_ISDIR(st.st_mode) ? ePathKind::FOLDER : ePathKind::FILE;
}

ePathKind getPathKind(const std::string& path) {
    std::uint32_t error = 0;
    return getPathKind(path, error);
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const IFileSystem& systemFileSystem() {
    static const TPosixFileSystem instance;
    return instance;
}

}  // namespace Quendo::Platform
