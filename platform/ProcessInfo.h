#pragma once
// Identity of the running process, its threads and the modules loaded into it.
//
// Stateless; safe from any thread. Failures are answered as false with a
// Windows-numbered code (ErrorCodes.h); the out values are unspecified then.

#include <cstdint>
#include <string>

namespace Quendo::Platform {

// The module holding a code address is not loaded (no executable or shared object
// maps it).
inline constexpr std::uint32_t ERROR_MOD_NOT_FOUND = 126;

// The system's number of the process.
std::uint32_t currentProcessId() noexcept;
// The system's number of the calling thread, unique among the live threads of the
// system.
std::uint32_t currentThreadId() noexcept;
// The number of the thread that started the process.
std::uint32_t mainThreadId() noexcept;
// The processor cores the process may run on (its affinity, as `taskset` sets it),
// at least 1.
unsigned usableCores() noexcept;

// When the process was started, as a file time: 100-nanosecond intervals since
// 1601-01-01 00:00 UTC. The system keeps it to a hundredth of a second.
bool processCreationTime(std::uint64_t& fileTime, std::uint32_t& error);

// The full path of the module (the program's executable or a shared object) whose
// code or data contains address. The executable's path is the one the system
// reports for the running program, not the name it was started by.
bool moduleFilePath(const void* address, std::string& path, std::uint32_t& error);

}  // namespace Quendo::Platform
