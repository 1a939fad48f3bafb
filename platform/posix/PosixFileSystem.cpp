// Folder listing with opendir/readdir and fstatat on the folder's descriptor;
// files are never opened.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"

namespace Quendo::Platform {
namespace {

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

class TPosixDirectoryListing final : public IDirectoryListing {
public:
    TPosixDirectoryListing(DIR* dir, const struct stat& folder)
        : FDir(dir), FFd(::dirfd(dir)), FIdentity{folder.st_dev, folder.st_ino} {}
    ~TPosixDirectoryListing() override {
        if (FDir != nullptr) ::closedir(FDir);
    }
    TPosixDirectoryListing(const TPosixDirectoryListing&) = delete;
    TPosixDirectoryListing& operator=(const TPosixDirectoryListing&) = delete;

    TFolderIdentity getIdentity() const override { return FIdentity; }

    eListResult next(TFindEntry& entry, std::uint32_t& error) override {
        for (;;) {
            errno = 0;
            const dirent* d = ::readdir(FDir);
            if (d == nullptr) {
                if (errno == 0) return eListResult::END;
                error = windowsErrorFromErrno(errno);
                return eListResult::FAILED;
            }
            if (isDotOrDotDot(d->d_name)) continue;

            entry.name.assign(d->d_name);
            struct stat st;
            if (::fstatat(FFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) continue;  // vanished since the listing was read
                error = windowsErrorFromErrno(errno);
                return eListResult::ENTRY_FAILED;
            }
            describe(d->d_name, st, entry);
            return eListResult::ENTRY;
        }
    }

    bool close() override {
        DIR* dir = FDir;
        FDir = nullptr;
        return dir == nullptr || ::closedir(dir) == 0;
    }

private:
    // Links are reparse points: a link to a folder lists as a folder (bit taken
    // from the target), any other or a dangling link as a file of size 0. A folder
    // on another device than the listed one is a mount point, also a reparse point.
    void describe(const char* name, const struct stat& st, TFindEntry& entry) const {
        std::uint32_t attributes = 0;
        std::uint64_t size = 0;
        if (S_ISLNK(st.st_mode)) {
            attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
            struct stat target;
            if (::fstatat(FFd, name, &target, 0) == 0 && S_ISDIR(target.st_mode)) {
                attributes |= FILE_ATTRIBUTE_DIRECTORY;
            }
        } else if (S_ISDIR(st.st_mode)) {
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
            if (st.st_dev != FIdentity.device) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        } else {
            size = static_cast<std::uint64_t>(st.st_size);
        }
        if (name[0] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            attributes |= FILE_ATTRIBUTE_READONLY;
        entry.attributes = attributes;
        entry.size = size;
    }

    DIR* FDir;
    int FFd;
    TFolderIdentity FIdentity;
};

class TPosixFileSystem final : public IFileSystem {
public:
    std::unique_ptr<IDirectoryListing> openListing(const std::string& folder,
                                                   std::uint32_t& error) const override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = windowsErrorFromErrno(errno);
            return nullptr;
        }
        struct stat st;
        DIR* dir = nullptr;
        if (::fstat(fd, &st) != 0 || (dir = ::fdopendir(fd)) == nullptr) {
            error = windowsErrorFromErrno(errno);
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<TPosixDirectoryListing>(dir, st);
    }
};

}  // namespace

ePathKind getPathKind(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return ePathKind::MISSING;
    return S_ISDIR(st.st_mode) ? ePathKind::FOLDER : ePathKind::FILE;
}

const IFileSystem& systemFileSystem() {
    static const TPosixFileSystem instance;
    return instance;
}

}  // namespace Quendo::Platform
