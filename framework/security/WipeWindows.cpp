#include <windows.h>

#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Encryption::Wipe {

// The whole capacity: an earlier, longer content may still lie beyond the size.
void wipeBytes(std::vector<std::uint8_t>& bytes) noexcept {
    bytes.resize(bytes.capacity());
    if (!bytes.empty()) SecureZeroMemory(bytes.data(), bytes.size());
    bytes.clear();
}

void wipeText(std::string& text) noexcept {
    text.resize(text.capacity());
    if (!text.empty()) SecureZeroMemory(text.data(), text.size());
    text.clear();
}

// Every byte is read through volatile pointers, so the loop cannot stop early.
bool equalInConstantTime(const void* a, const void* b, std::size_t length) noexcept {
    const volatile auto* left = static_cast<const volatile std::uint8_t*>(a);
    const volatile auto* right = static_cast<const volatile std::uint8_t*>(b);
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < length; ++i) difference |= left[i] ^ right[i];
    return difference == 0;
}

}  // namespace Quendo::System::Utils::Encryption::Wipe
