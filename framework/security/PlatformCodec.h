#pragma once
// The platform's conversions behind TBinaryEncode: OpenSSL on Linux
// (BinaryEncodeOpenSSL.cpp), the CryptoAPI string codecs on Windows
// (BinaryEncodeCryptoAPI.cpp). BinaryEncode.cpp picks the format and has checked
// Base64 text to be canonical before decodeBase64 sees it.
//
// Failures raise EBinaryEncodeException with one of the step texts below followed
// by the platform's reason. Stateless; safe from any thread.

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/security/BinaryEncode.h"

namespace Quendo::System::Utils::BinaryEncode::PlatformCodec {

inline constexpr const char* ENCODED_SIZE_FAILED = "Failed to query size of encoded output: ";
inline constexpr const char* ENCODE_FAILED = "Failed to encode data: ";
inline constexpr const char* DECODED_SIZE_FAILED = "Failed to query size of decoded output: ";
inline constexpr const char* DECODE_FAILED = "Failed to decode data: ";

// Padded Base64 without line breaks, of non-empty data.
std::string encodeBase64(const TBytes& data);
// The size bytes that canonical, non-empty Base64 text stands for.
TBytes decodeBase64(std::string_view text, std::size_t size);
// Two lower-case digits per byte, of non-empty data.
std::string encodeHex(const TBytes& data);
// Bytes of non-empty hexadecimal text; anything but pairs of hexadecimal digits is
// refused with DECODED_SIZE_FAILED.
TBytes decodeHex(std::string_view text);

}  // namespace Quendo::System::Utils::BinaryEncode::PlatformCodec
