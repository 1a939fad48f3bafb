#pragma once
// The one place where Win32's GetLastError becomes the framework's code.

#include <cstdint>

namespace Quendo::Platform::Windows {

// GetLastError of the calling thread. ERROR_FILE_NOT_FOUND becomes
// ERROR_PATH_NOT_FOUND: callers tell only "nothing is there", as on POSIX.
std::uint32_t lastError() noexcept;

}  // namespace Quendo::Platform::Windows
