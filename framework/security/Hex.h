#pragma once
// Hexadecimal text: two lower-case digits per byte ("0123456789abcdef"), no
// separators; decoding accepts upper and lower case.
//
// encode and decode use the platform codec (OpenSSL; on Windows CryptoAPI encodes,
// and checked text is decoded here, as CryptoAPI skips white space). Text of odd length or with a
// character other than 0-9, A-F, a-f raises EBinaryEncodeException
// "Failed to query size of decoded output: " + the reason.
// The own codec (legacyEncode / legacyDecode, used only where isLegacy answers
// true) raises EBinaryEncodeException "Invalid hexadecimal string" for odd length
// and "Invalid character in hexadecimal string" for any other character.
//
// Thread safety: no state; see BinaryEncode.h.

#include "framework/security/BinaryEncode.h"

namespace Quendo::System::Utils::Hex {

using BinaryEncode::TBytes;

class THexEncoding : public BinaryEncode::TBinaryEncode {
protected:
    bool isLegacy() const override;
    std::uint32_t getFormatFlags() const override;
    std::string legacyEncode(const TBytes& data) const override;
    TBytes legacyDecode(std::string_view text) const override;
};

}  // namespace Quendo::System::Utils::Hex
