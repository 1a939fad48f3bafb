#pragma once
// JSON web tokens in compact form (RFC 7519, signatures per RFC 7515) with the
// algorithms HS256 and "none". No claim (expiry, issuer, audience) is interpreted.
//
// A token is two or three parts separated by ".": the Base64url form of the UTF-8
// JSON header, that of the UTF-8 JSON payload (the claims) and, optionally, that of
// the signature. Empty parts count as parts.
//
// verify answers true when the token is genuine for the algorithm the caller
// insists on and the key, false when the signature (or, for "none", the key) does
// not fit; every other problem raises EJSONWebTokenException:
//   "Missing verification algorithm"              JWT_ALGORITHM_UNKNOWN requested
//   "JWT token is malformed"                      not 2 or 3 parts; header not an object
//   "Failed to parse JWT header: \r\n" + cause    header not Base64url, UTF-8 or JSON
//   "JWT header is missing valid algorithm type"  "alg" missing or not none/HS256 (any case)
//   "Desired verification algorithm and algorithm specified in JWT header do not match"
//   "Algorithm not supported"                     any other requested algorithm
//   the cause's message                           HMAC or encoding failure (an empty
//                                                 HS256 key: "Failed to create signature:
//                                                 missing secret")
// The HS256 signature is compared as its Base64url text, in constant time: any
// other spelling of the same bytes (padding, standard Base64 letters) fails.
//
// getHeaderAsJSON / getClaimsAsJSON decode a part without checking the signature;
// callers verify first. A part whose bytes are not UTF-8 raises
// EJWTEncodingException (an EJSONWebTokenException); other decoding failures raise
// EJSONWebTokenException with the cause's message.
//
// buildJWTFromJSON signs a payload text with HS256 under the header
// {"alg": "HS256", "typ": "JWT"}; the payload is taken as it is. Other algorithms:
// "Algorithm not supported"; empty JSON or key: "Given json and/or key is empty".
//
// Every exception carries its cause as inner exception where there is one.
// Thread safety: an instance is for one thread at a time.

#include <string>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/lang/RegularExpression.h"
#include "framework/security/Base64UrlEncoding.h"

namespace Quendo::System::Utils::Encryption::JWT {

QUENDO_DECLARE_EXCEPTION(EJSONWebTokenException, Quendo::System::Exception);
// A token part whose bytes are not well-formed UTF-8.
QUENDO_DECLARE_EXCEPTION(EJWTEncodingException, EJSONWebTokenException);

enum class eJWT_ALGORITHM { JWT_ALGORITHM_UNKNOWN, JWT_ALGORITHM_NONE, JWT_ALGORITHM_HS256 };

// The header buildJWTFromJSON writes (30 bytes).
inline constexpr const char* JWT_HS256_HEADER = R"({"alg": "HS256", "typ": "JWT"})";

class TJSONWebToken {
public:
    TJSONWebToken();

    bool verify(const std::string& token, eJWT_ALGORITHM algorithm, const std::string& key) const;
    std::string getHeaderAsJSON(const std::string& token) const;
    std::string getClaimsAsJSON(const std::string& token) const;
    std::string buildJWTFromJSON(const std::string& json, eJWT_ALGORITHM algorithm,
                                 const std::string& key) const;

private:
    // The token's parts; raises "JWT token is malformed" unless there are 2 or 3.
    std::vector<std::string> explode(const std::string& token) const;
    // The UTF-8 text of a Base64url part.
    std::string decodePart(const std::string& part) const;
    // The Base64url text of the HS256 signature of signingInput.
    std::string sign(const std::string& signingInput, const std::string& key) const;

    Base64UrlEncoding::TBase64UrlEncoding FBase64UrlEncoding;
    RegularExpressions::TRegularExpression FExplodeTokenRegEx;
};

}  // namespace Quendo::System::Utils::Encryption::JWT
