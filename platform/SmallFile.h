#pragma once
// Reading a whole file that is expected to be small (a settings file), with a limit
// so that a huge or endless file (a device, a pipe) cannot exhaust the memory.
//
// Stateless; may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quendo::Platform {

// Reads every byte of the file at path into content. Answers false and sets error
// (a Windows-numbered code, ErrorCodes.h) when the file cannot be opened or read, when
// it is a folder (ERROR_ACCESS_DENIED), and when it holds more than maxSize bytes (the
// code of EFBIG, "File too large"); content is unspecified then. Never waits for
// input: a pipe without a writer reads as empty, one whose writer has not written yet
// fails.
bool readSmallFile(const std::string& path, std::size_t maxSize, std::string& content,
                   std::uint32_t& error);

}  // namespace Quendo::Platform
