// Standard handles at start. Windows ends no process for a write to a pipe whose
// reader has gone (the write fails with ERROR_NO_DATA) and has no file size limit,
// so those requests have nothing to change.

#include "platform/ProgramStart.h"

#include <cstdlib>
#include <initializer_list>

#include "platform/windows/Win32.h"

namespace Quendo::Platform {

bool ensureStandardDescriptors() noexcept {
    bool outputClosed = false;
    for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = ::GetStdHandle(which);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
        if (which == STD_OUTPUT_HANDLE) outputClosed = true;
        const HANDLE nullDevice =
            ::CreateFileW(L"NUL", which == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (nullDevice != INVALID_HANDLE_VALUE) ::SetStdHandle(which, nullDevice);
    }
    return outputClosed;
}

bool deferBrokenPipeSignal() noexcept {
    return false;
}

void endByBrokenPipe() noexcept {
    std::_Exit(1);
}

void reportFileSizeLimitAsError() noexcept {}

}  // namespace Quendo::Platform
