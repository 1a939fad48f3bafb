#pragma once
// Files that loggers write: a move-only handle that closes its file when destroyed,
// creating files (new ones only, or new-or-existing for appending), writing at an
// offset or at the end, the file's size, cutting a file back after a failed write,
// creating folders with their parents, whether a folder is the user's own, and
// deleting files.
//
// Log files are regular files only: a link in the file's own place is never
// followed, and a pipe, a device or a folder is refused, without waiting for a
// reader. Files and folders are created for the current user alone (files 0600,
// folders 0700 before the umask). Every handle writes at the file's end, so that no
// writer overwrites another's bytes; the handle is not inherited by programs the
// process starts.
//
// Sharing modes have no counterpart here: other processes may open the files as
// their permissions allow.
//
// Errors: operations answer false and set a Windows-numbered code (ErrorCodes.h);
// nothing raises. Thread safety: the free functions are stateless; one handle is
// used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quendo::Platform {

class TFileHandle {
public:
    // The invalid handle.
    TFileHandle() noexcept = default;
    ~TFileHandle() { close(); }
    TFileHandle(TFileHandle&& other) noexcept : FDescriptor(other.release()) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    bool isValid() const noexcept { return FDescriptor >= 0; }

    // Writes all size bytes of data starting at offset, continuing after partial
    // writes. False when any byte could not be written; the bytes before it may be
    // in the file then. ERROR_INVALID_HANDLE on the invalid handle.
    // Every handle appends: the bytes go to the end all the same, and offset only
    // tells the caller where it expects them.
    [[nodiscard]] bool writeAt(const void* data, std::size_t size, std::uint64_t offset,
                               std::uint32_t& error) const noexcept;
    // Writes all size bytes of data at the current end of a file opened for
    // appending, continuing after partial writes; errors as for writeAt.
    [[nodiscard]] bool append(const void* data, std::size_t size,
                              std::uint32_t& error) const noexcept;
    // The file's size in bytes (0 for devices).
    [[nodiscard]] bool getSize(std::uint64_t& size, std::uint32_t& error) const noexcept;
    // Cuts the file back to size bytes, so that a write that failed half-way leaves
    // nothing of itself.
    [[nodiscard]] bool truncate(std::uint64_t size, std::uint32_t& error) const noexcept;
    // Closes the file; the handle becomes invalid. Nothing for the invalid handle.
    void close() noexcept;

private:
    friend bool createNewFile(const std::string&, TFileHandle&, std::uint32_t&) noexcept;
    friend bool openOrCreateFile(const std::string&, TFileHandle&, bool&, std::uint32_t&) noexcept;
    explicit TFileHandle(int descriptor) noexcept : FDescriptor(descriptor) {}
    int release() noexcept;
    // offset: where to write, advanced as bytes are written; null: at the end.
    bool writeAll(const void* data, std::size_t size, std::uint64_t* offset,
                  std::uint32_t& error) const noexcept;

    int FDescriptor = -1;
};

// ERROR_INVALID_HANDLE: an operation on the invalid handle.
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;

// Creates path as a new file for reading and writing; fails with
// ERROR_ALREADY_EXISTS when anything exists under that name, a link included
// (never overwrites).
[[nodiscard]] bool createNewFile(const std::string& path, TFileHandle& handle,
                                 std::uint32_t& error) noexcept;

// Opens path for appending, creating it when it does not exist. created tells
// whether this call created the file. ERROR_BAD_FILE_TYPE when path is no regular
// file (a pipe, a device, a folder), ERROR_CANT_RESOLVE_FILENAME when it is a link.
[[nodiscard]] bool openOrCreateFile(const std::string& path, TFileHandle& handle, bool& created,
                                    std::uint32_t& error) noexcept;

// Creates folder and every missing parent; true when it exists as a folder afterwards.
[[nodiscard]] bool createFolders(const std::string& folder, std::uint32_t& error) noexcept;

// Whether folder belongs to the current user or to the administrator, so that no
// other user can have placed or changed what is in it. A link in the folder's own
// place must belong to them as well as its target. ERROR_ACCESS_DENIED when it
// belongs to another user.
[[nodiscard]] bool isOwnFolder(const std::string& folder, std::uint32_t& error) noexcept;

// Deletes the file at path.
[[nodiscard]] bool deleteFile(const std::string& path, std::uint32_t& error) noexcept;

}  // namespace Quendo::Platform
