#pragma once
// Standard Base64 (padded with "=", no line breaks) through the platform codec.
//
// Decoding accepts only the canonical form: a multiple of four characters from the
// standard alphabet, with "=" or "==" only at the very end, and zero in the last
// digit's bits that belong to no byte ("QQ==", never "QR=="). Anything else raises
// EBinaryEncodeException "Failed to query size of decoded output: " + the reason.
// There is no own codec: the legacy slots raise ENoConstructException
// "legacy implementation not supported".
//
// Thread safety: no state; see BinaryEncode.h.

#include "framework/security/BinaryEncode.h"

namespace Quendo::System::Utils::Base64 {

using BinaryEncode::TBytes;

class TBase64Encoding : public BinaryEncode::TBinaryEncode {
protected:
    bool isLegacy() const override;
    std::uint32_t getFormatFlags() const override;
    std::string legacyEncode(const TBytes& data) const override;
    TBytes legacyDecode(std::string_view text) const override;
};

}  // namespace Quendo::System::Utils::Base64
