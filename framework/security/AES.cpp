#include "framework/security/AES.h"

namespace Quendo::System::Utils::Encryption::AES {

std::uint32_t TAESEncryption::getLegacyBlockSize() const {
    return 16;
}

bool TAESEncryption::isValidKeySize(std::size_t length) const {
    return length == 16 || length == 24 || length == 32;
}

std::string TAESEncryption::getAlgorithmName() const {
    return "AES";
}

// Nothing to prepare here or in legacyInitialize: the cipher gets its state through setMode and
// init.
void TAESEncryption::afterInitialize() {}

void TAESEncryption::legacyInitialize() {}

}  // namespace Quendo::System::Utils::Encryption::AES
