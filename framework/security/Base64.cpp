/*
 * Binds the shared binary encoder to Base64: isLegacy answers false, so the base class sends
 * non-empty input to the platform codec with the format flag given here.
 */
#include "framework/security/Base64.h"

namespace Quendo::System::Utils::Base64 {

// Base64 has no own codec.
bool TBase64Encoding::isLegacy() const {
    return false;
}

std::uint32_t TBase64Encoding::getFormatFlags() const {
    return BinaryEncode::FORMAT_BASE64;
}

std::string TBase64Encoding::legacyEncode(const TBytes& /*data*/) const {
    throw ENoConstructException("legacy implementation not supported");
}

TBytes TBase64Encoding::legacyDecode(std::string_view /*text*/) const {
    throw ENoConstructException("legacy implementation not supported");
}

}  // namespace Quendo::System::Utils::Base64
