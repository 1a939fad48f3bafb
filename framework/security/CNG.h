#pragma once
// Helpers of the CNG paths (Windows only): the provider name, algorithm names
// as wide text, and opened algorithms that close themselves.
//
// Stateless helpers; a TCNGAlgorithm is owned by one object and used by one
// thread at a time, like its owner.

#include <windows.h>
// windows.h first: it defines the types the others use.
#include <bcrypt.h>

#include <cstddef>
#include <string>

#include "framework/security/WindowsErrorText.h"

namespace Quendo::System::Utils::CNG {

inline constexpr const wchar_t* PRIMITIVE_PROVIDER = L"Microsoft Primitive Provider";

// The most bytes one CNG call takes (lengths are ULONG).
inline constexpr std::size_t MAX_LENGTH = 0xFFFFFFFFu;

inline bool succeeded(NTSTATUS status) noexcept {
    return status >= 0;
}

// step followed by the system's description of status.
inline std::string describe(const std::string& step, NTSTATUS status) {
    return step + WindowsErrorText::getStatusText(status);
}

// An ASCII name as CNG takes it.
inline std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// An algorithm opened from the primitive provider, closed when the object goes.
class TCNGAlgorithm final {
public:
    TCNGAlgorithm() = default;
    ~TCNGAlgorithm() {
        if (FHandle != nullptr) BCryptCloseAlgorithmProvider(FHandle, 0);
    }
    TCNGAlgorithm(const TCNGAlgorithm&) = delete;
    TCNGAlgorithm& operator=(const TCNGAlgorithm&) = delete;

    // Opens name with flags; on failure nothing is kept and the status is answered.
    NTSTATUS open(const std::string& name, ULONG flags) {
        BCRYPT_ALG_HANDLE handle = nullptr;
        const NTSTATUS status =
            BCryptOpenAlgorithmProvider(&handle, wide(name).c_str(), PRIMITIVE_PROVIDER, flags);
        if (succeeded(status)) FHandle = handle;
        return status;
    }
    bool isOpen() const noexcept { return FHandle != nullptr; }
    BCRYPT_ALG_HANDLE get() const noexcept { return FHandle; }

    // A 32-bit property of the algorithm into value.
    NTSTATUS getProperty(const wchar_t* property, DWORD& value) const {
        ULONG written = 0;
        return BCryptGetProperty(FHandle, property, reinterpret_cast<PUCHAR>(&value), sizeof(value),
                                 &written, 0);
    }

private:
    BCRYPT_ALG_HANDLE FHandle = nullptr;
};

}  // namespace Quendo::System::Utils::CNG
