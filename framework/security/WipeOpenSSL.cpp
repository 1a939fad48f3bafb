#include <openssl/crypto.h>

#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Encryption::Wipe {

// The whole capacity: an earlier, longer content may still lie beyond the size.
void wipeBytes(std::vector<std::uint8_t>& bytes) noexcept {
    bytes.resize(bytes.capacity());
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

void wipeText(std::string& text) noexcept {
    text.resize(text.capacity());
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

bool equalInConstantTime(const void* a, const void* b, std::size_t length) noexcept {
    return CRYPTO_memcmp(a, b, length) == 0;
}

}  // namespace Quendo::System::Utils::Encryption::Wipe
