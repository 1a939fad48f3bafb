#pragma once
// The file system: folder listings, entries, kinds and resolved paths of paths,
// as an interface (IFileSystem) that walks and calculations take, and as free
// functions for callers that always mean the real one.
//
// The real implementation lives in platform/<os>/; tests substitute their own
// (in-memory trees, injected failures). Implementations are stateless and may be
// shared between threads; one listing is used by one thread.

#include <cstdint>
#include <memory>
#include <string>

namespace Quendo::Platform {

// Attribute bits of a listed entry (Windows numbering).
inline constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
// A symbolic link, or a folder that is the root of a mounted file system (as the
// system's mount table knows it; a folder whose device merely differs from its
// parent's, such as a btrfs sub-volume, is an ordinary folder).
inline constexpr std::uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
// A file whose data is kept elsewhere (offline storage); the calculation passes it over.
inline constexpr std::uint32_t FILE_ATTRIBUTE_OFFLINE = 0x1000;

// Identifies a folder (or a file) independently of the path it was reached by.
struct TFolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const TFolderIdentity&) const = default;
};
using TFileIdentity = TFolderIdentity;

// One raw entry of a listing. Names are the bytes the system reports (not
// necessarily valid UTF-8); size is meaningful for files only.
struct TFindEntry {
    std::string name;
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    // Optional, for files that are neither folders nor links, where the listing
    // tells it without further cost (POSIX): the number of hard links to the file
    // and the file's identity, which is the same for all of them. 0: not known (a
    // listing that cannot tell leaves it so); each such entry is a file of its own.
    std::uint32_t linkCount = 0;
    TFileIdentity identity{};
};

enum class ePathKind { MISSING, FOLDER, FILE };

enum class eListResult {
    ENTRY,         // entry holds the next entry
    END,           // no entry left (ERROR_NO_MORE_FILES)
    ENTRY_FAILED,  // entry.name holds an entry whose details could not be read; error is set
    FAILED,        // the listing broke down; error is set
};

class IDirectoryListing {
public:
    virtual ~IDirectoryListing() = default;
    // The listed folder's identity.
    virtual TFolderIdentity getIdentity() const = 0;
    // Reads the next entry. "." and ".." are never delivered; entries that vanish
    // between the listing and the reading of their details are passed over.
    // `entry` is reused by the caller, so implementations overwrite every field.
    virtual eListResult next(TFindEntry& entry, std::uint32_t& error) = 0;
    // Ends the listing; false when the system refused. Called at most once; the
    // destructor closes a listing that was not closed.
    virtual bool close() = 0;
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Starts listing `folder` (written with a trailing delimiter). Answers null and
    // sets `error` when the folder cannot be listed.
    virtual std::unique_ptr<IDirectoryListing> openListing(const std::string& folder,
                                                           std::uint32_t& error) const = 0;
    // The entry at path (written without a trailing delimiter) as the listing of its
    // folder reports it; entry.name is path's last component. False with error set
    // when it cannot be examined.
    virtual bool describeEntry(const std::string& path, TFindEntry& entry,
                               std::uint32_t& error) const = 0;
    // As getPathKind and canonicalPath below, in this file system.
    virtual ePathKind pathKind(const std::string& path) const = 0;
    virtual std::string canonicalPath(const std::string& path) const = 0;
};

// The operating system's file system.
const IFileSystem& systemFileSystem();

// What path names, following links; MISSING also when it cannot be examined.
ePathKind getPathKind(const std::string& path);
// The same, with the reason for MISSING in error (ERROR_PATH_NOT_FOUND when nothing is
// there, ERROR_ACCESS_DENIED when a folder on the way may not be searched, ...).
ePathKind getPathKind(const std::string& path, std::uint32_t& error);
// Whether path names a regular file, following links (not a folder, pipe or device).
bool isRegularFile(const std::string& path);

// path with every link and "." or ".." resolved (an absolute path); empty when it
// cannot be resolved.
std::string canonicalPath(const std::string& path);

// The native path delimiter.
#ifdef _WIN32
inline constexpr char PATH_DELIMITER = '\\';
#else
inline constexpr char PATH_DELIMITER = '/';
#endif
// Whether names that differ in letter case only name the same file (Windows).
inline constexpr bool NAMES_IGNORE_CASE = PATH_DELIMITER == '\\';
// Whether a name may hold "\\" (POSIX); on Windows it is only the delimiter.
inline constexpr bool BACKSLASH_IN_NAMES = PATH_DELIMITER != '\\';
// Whether a name may hold any byte but "/" and NUL (POSIX: control characters, bytes
// that are no UTF-8). A Windows name is UTF-16 text without the control characters
// below space and without < > : " / \\ | ? *.
inline constexpr bool ANY_BYTE_IN_NAMES = PATH_DELIMITER != '\\';
// Whether a listing tells each file's hard links (TFindEntry::linkCount, POSIX). The
// Windows listing does not: there each link is a file of its own.
inline constexpr bool LISTING_TELLS_LINK_COUNT = PATH_DELIMITER != '\\';

// path made absolute against the current working folder and lexically normalised:
// doubled delimiters and "." components dropped, ".." taking away the component
// before it (as a shell's "cd" does, so ".." after a link leads back out of the
// link). A trailing delimiter stays. An empty path stays empty; a relative path
// stays relative when the working folder cannot be read.
std::string absolutePath(const std::string& path);

// Whether path names the root of a drive: "/" or the mount point of a mounted
// file system (pseudo file systems such as proc or sysfs left out), links
// followed; on Windows a drive letter with its colon ("C:", "C:\\") and the root of
// a volume. False when the path cannot be resolved.
bool isDriveRoot(const std::string& path);

}  // namespace Quendo::Platform
