#pragma once
// URL tables for the tests, signed with the build's verification secret (recovered
// here in memory, as the program does) or with another key.

#include <string>

#include "framework/security/Base64UrlEncoding.h"
#include "framework/security/HMAC.h"
#include "framework/security/JWT.h"
#include "framework/security/Password.h"

namespace URLTableTest {

inline std::string buildSecret() {
    return Quendo::Common::Utils::Encryption::Password::deobfuscatePassword(
        KUVO_URL_CONFIG_OBFUSCATED_SECRET, KUVO_URL_CONFIG_DERIVATION_TEXT_1,
        KUVO_URL_CONFIG_DERIVATION_TEXT_2);
}

// The token of payload (a JSON text), signed with key (the build's secret when empty).
inline std::string signedTable(const std::string& payload, const std::string& key = "") {
    using Quendo::System::Utils::Encryption::JWT::eJWT_ALGORITHM;
    return Quendo::System::Utils::Encryption::JWT::TJSONWebToken().buildJWTFromJSON(
        payload, eJWT_ALGORITHM::JWT_ALGORITHM_HS256, key.empty() ? buildSecret() : key);
}

// The same for a payload of any bytes (buildJWTFromJSON takes only UTF-8).
inline std::string signedRawTable(const std::string& payload) {
    using Quendo::System::Utils::Base64UrlEncoding::TBase64UrlEncoding;
    using Quendo::System::Utils::Encryption::HMAC::eHASH_ALGORITHM;
    using Quendo::System::Utils::Encryption::HMAC::TBytes;
    const auto bytes = [](const std::string& text) { return TBytes(text.begin(), text.end()); };
    const TBase64UrlEncoding base64Url;
    const std::string input = base64Url.base64UrlEncode(bytes(R"({"alg":"HS256"})")) + "." +
                              base64Url.base64UrlEncode(bytes(payload));
    return input + "." +
           base64Url.base64UrlEncode(
               Quendo::System::Utils::Encryption::HMAC::THMAC(eHASH_ALGORITHM::SHA256)
                   .sign(bytes(input), bytes(buildSecret())));
}

}  // namespace URLTableTest
