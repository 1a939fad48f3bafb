// Process and thread numbers, the process's affinity and start, and the module
// that holds an address (GetModuleHandleExW).

#include "platform/ProcessInfo.h"

#include <bit>
#include <vector>

#include "platform/ErrorCodes.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

// Static initialisation runs on the thread that starts the process.
const DWORD gMainThreadId = ::GetCurrentThreadId();

}  // namespace

std::uint32_t currentProcessId() noexcept {
    return ::GetCurrentProcessId();
}

std::uint32_t currentThreadId() noexcept {
    return ::GetCurrentThreadId();
}

std::uint32_t mainThreadId() noexcept {
    return gMainThreadId;
}

unsigned usableCores() noexcept {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) == 0 || process == 0) {
        return 1;
    }
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
}

bool processCreationTime(std::uint64_t& fileTime, std::uint32_t& error) {
    FILETIME creation, exit, kernel, user;
    if (::GetProcessTimes(::GetCurrentProcess(), &creation, &exit, &kernel, &user) == 0) {
        error = ::GetLastError();
        return false;
    }
    fileTime = (static_cast<std::uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
    return true;
}

bool moduleFilePath(const void* address, std::string& path, std::uint32_t& error) {
    HMODULE module = nullptr;
    // No module holds address 0; the system would answer the program for it.
    if (address == nullptr) {
        error = ERROR_MOD_NOT_FOUND;
        return false;
    }
    if (::GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &module) == 0) {
        error = ERROR_MOD_NOT_FOUND;
        return false;
    }
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            error = ::GetLastError();
            return false;
        }
        if (length < buffer.size()) {
            path = Windows::toUtf8(
                Windows::withoutLongPathPrefix(std::wstring(buffer.data(), length)));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace Quendo::Platform
