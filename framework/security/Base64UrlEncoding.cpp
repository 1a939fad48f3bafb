/*
 * Converts between base64url and standard Base64 text, leaving the codec work and all validation
 * to the Base64 member.
 */
#include "framework/security/Base64UrlEncoding.h"

#include <algorithm>

namespace Quendo::System::Utils::Base64UrlEncoding {

std::string TBase64UrlEncoding::base64UrlEncode(const TBytes& data) const {
    std::string text = FBase64Encoding.encode(data);
    // For empty text the search gives npos, and adding 1 wraps to 0, so nothing is erased.
    text.erase(text.find_last_not_of('=') + 1);
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

TBytes TBase64UrlEncoding::base64UrlDecode(std::string_view text) const {
    std::string standard(text);
    std::replace(standard.begin(), standard.end(), '-', '+');
    std::replace(standard.begin(), standard.end(), '_', '/');
    // Lengths 2, 3 and 4 get 2, 1 and 0 signs; the outer modulo turns 4 into 0.
    standard.append((4 - standard.size() % 4) % 4, '=');
    return FBase64Encoding.decode(standard);
}

}  // namespace Quendo::System::Utils::Base64UrlEncoding
