#include "framework/security/Wipe.h"

#include <openssl/crypto.h>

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

}  // namespace Quendo::System::Utils::Encryption::Wipe
