#pragma once
// Files that loggers write: a move-only handle that closes its file when destroyed,
// creating files (new ones only, or new-or-existing for appending), writing at an
// offset or at the end, the file's size, creating folders with their parents and
// deleting files.
//
// Sharing modes have no counterpart here: other processes may open the files as
// their permissions allow. A file several processes write to is therefore opened
// for appending, so that no writer overwrites another's bytes.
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
    // On a handle opened for appending the bytes go to the end all the same.
    [[nodiscard]] bool writeAt(const void* data, std::size_t size, std::uint64_t offset,
                               std::uint32_t& error) const noexcept;
    // Writes all size bytes of data at the current end of a file opened for
    // appending, continuing after partial writes; errors as for writeAt.
    [[nodiscard]] bool append(const void* data, std::size_t size,
                              std::uint32_t& error) const noexcept;
    // The file's size in bytes (0 for devices).
    [[nodiscard]] bool getSize(std::uint64_t& size, std::uint32_t& error) const noexcept;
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
// ERROR_ALREADY_EXISTS when anything exists under that name (never overwrites).
[[nodiscard]] bool createNewFile(const std::string& path, TFileHandle& handle,
                                 std::uint32_t& error) noexcept;

// Opens path for appending, creating it when it does not exist. created tells
// whether this call created the file.
[[nodiscard]] bool openOrCreateFile(const std::string& path, TFileHandle& handle, bool& created,
                                    std::uint32_t& error) noexcept;

// Creates folder and every missing parent; true when it exists as a folder afterwards.
[[nodiscard]] bool createFolders(const std::string& folder, std::uint32_t& error) noexcept;

// Deletes the file at path.
[[nodiscard]] bool deleteFile(const std::string& path, std::uint32_t& error) noexcept;

}  // namespace Quendo::Platform
