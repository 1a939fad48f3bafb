#pragma once
// Base64url (the URL- and file-name-safe alphabet, as in JSON web tokens) on top of
// standard Base64.
//
// base64UrlEncode: standard Base64, every trailing "=" removed, "+" -> "-" and
// "/" -> "_". base64UrlDecode: "-" -> "+" and "_" -> "/", "=" appended up to a
// multiple of four characters, then standard Base64 decoding; so padded and
// unpadded text both decode, while text whose length leaves a remainder of 1
// modulo 4 cannot and raises EBinaryEncodeException like any malformed text
// (see Base64.h).
//
// Thread safety: no state; one instance may be used by several threads at once.

#include <string>
#include <string_view>

#include "framework/security/Base64.h"

namespace Quendo::System::Utils::Base64UrlEncoding {

using BinaryEncode::TBytes;

class TBase64UrlEncoding {
public:
    std::string base64UrlEncode(const TBytes& data) const;
    TBytes base64UrlDecode(std::string_view text) const;

private:
    Base64::TBase64Encoding FBase64Encoding;
};

}  // namespace Quendo::System::Utils::Base64UrlEncoding
