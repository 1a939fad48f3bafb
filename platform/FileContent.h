#pragma once
// Reading a whole file into memory, and writing one from memory.
//
// Stateless; may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quendo::Platform {

// The most a document of the program (a filter document, a configuration file) may
// hold: far more than any real one, and little enough to hold in memory.
inline constexpr std::size_t MAX_DOCUMENT_SIZE = std::size_t{64} * 1024 * 1024;

// Reads every byte of the file at path into content. Answers false and sets error
// (a Windows-numbered code, ErrorCodes.h) when the file cannot be opened or read; a
// folder cannot be read as a file (ERROR_ACCESS_DENIED). content is unspecified then.
[[nodiscard]] bool readFileContent(const std::string& path, std::string& content,
                                   std::uint32_t& error);

// The same for a document the user names, which may also be a pipe (a shell's
// process substitution): a file of more than maxSize bytes is refused with the code
// of EFBIG ("File too large") before it fills the memory, and a device or socket
// with ERROR_BAD_FILE_TYPE. Opening never waits: a pipe without a writer reads as
// empty; reading waits for a pipe's writer to write or to close it.
[[nodiscard]] bool readFileContent(const std::string& path, std::size_t maxSize,
                                   std::string& content, std::uint32_t& error);

// Reads a regular file of at most maxSize bytes (EFBIG otherwise). Anything else
// (a folder: ERROR_ACCESS_DENIED; a pipe, device or socket: ERROR_BAD_FILE_TYPE) is
// refused without waiting and without reading from it.
[[nodiscard]] bool readRegularFile(const std::string& path, std::size_t maxSize,
                                   std::string& content, std::uint32_t& error);

// Creates the file at path, or empties the existing one, and writes every byte of
// content. Answers false and sets error when it cannot be created or written, or
// when the system reports an error as the file is closed; the file may then hold
// part of content.
[[nodiscard]] bool writeFileContent(const std::string& path, std::string_view content,
                                    std::uint32_t& error);

}  // namespace Quendo::Platform
