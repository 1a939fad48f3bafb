// The system's message texts in the user's language (FormatMessageW); the codes
// that stand for an errno show the C library's text.

#include "platform/ErrorCodes.h"

#include <cstring>

#include "platform/windows/LastError.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {

namespace Windows {

// Turns Win32 failures into the codes and texts that the rest of the program uses. A message comes
// from one of three sources, tried in order: a fixed text, the C library for codes with the
// application bit set, and the system's message table.
std::uint32_t lastError() noexcept {
    const DWORD code = ::GetLastError();
    return code == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : code;
}

}  // namespace Windows

std::string systemErrorMessage(std::uint32_t code) {
    if (code == ERROR_BAD_FILE_TYPE) return "Not a regular file";
    if ((code & ERROR_APPLICATION_DEFINED) != 0) {
        return std::strerror(errnoFromWindowsError(code));
    }
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer in buffer, hence the cast of its address;
    // LocalFree releases it after the copy.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) return "Unknown error " + std::to_string(code);
    std::wstring text(buffer, length);
    ::LocalFree(buffer);
    // System messages usually end in a line break, which would split a caller's line.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return Windows::toUtf8(text);
}

void setLastSystemError(std::uint32_t code) noexcept {
    ::SetLastError(code);
}

}  // namespace Quendo::Platform
