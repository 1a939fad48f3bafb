#pragma once
// Reading a whole file into memory.
//
// Stateless; may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quendo::Platform {

// Reads every byte of the file at path into content. Answers false and sets error
// (a Windows-numbered code, ErrorCodes.h) when the file cannot be opened or read; a
// folder cannot be read as a file (ERROR_ACCESS_DENIED). content is unspecified then.
bool readFileContent(const std::string& path, std::string& content, std::uint32_t& error);

// The same, but a file of more than maxSize bytes is refused with the code of EFBIG
// ("File too large") before it fills the memory. Unlike readSmallFile, waits for a
// pipe's writer.
bool readFileContent(const std::string& path, std::size_t maxSize, std::string& content,
                     std::uint32_t& error);

}  // namespace Quendo::Platform
