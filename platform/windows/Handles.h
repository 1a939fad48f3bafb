#pragma once
// Owners of Win32 handles: a kernel handle closed with CloseHandle, and a search
// handle of FindFirstFileExW closed with FindClose. Move-only.

#include <utility>

#include "platform/windows/Win32.h"

namespace Quendo::Platform::Windows {

template <BOOL(WINAPI* Close)(HANDLE)>
class TOwnedHandle {
public:
    TOwnedHandle() noexcept = default;
    explicit TOwnedHandle(HANDLE handle) noexcept : FHandle(handle) {}
    ~TOwnedHandle() { reset(); }
    TOwnedHandle(TOwnedHandle&& other) noexcept : FHandle(other.release()) {}
    TOwnedHandle& operator=(TOwnedHandle&& other) noexcept {
        if (this != &other) {
            reset();
            FHandle = other.release();
        }
        return *this;
    }
    TOwnedHandle(const TOwnedHandle&) = delete;
    TOwnedHandle& operator=(const TOwnedHandle&) = delete;

    HANDLE get() const noexcept { return FHandle; }
    bool isValid() const noexcept { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
    HANDLE release() noexcept { return std::exchange(FHandle, INVALID_HANDLE_VALUE); }
    // Closes the handle; false when the system refused.
    bool reset() noexcept {
        const HANDLE handle = release();
        return handle == INVALID_HANDLE_VALUE || handle == nullptr || Close(handle) != 0;
    }

private:
    HANDLE FHandle = INVALID_HANDLE_VALUE;
};

using TScopedHandle = TOwnedHandle<&::CloseHandle>;
using TSearchHandle = TOwnedHandle<&::FindClose>;

}  // namespace Quendo::Platform::Windows
