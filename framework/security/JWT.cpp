/*
 * Builds, checks and decodes JSON web tokens. The methods that take a token split it with explode
 * before they read a part, so later steps can count on at least two parts. verify compares the
 * header's algorithm with the caller's and, for HS256, signs the received text again and compares
 * signatures; buildJWTFromJSON uses the same sign, which keeps both directions consistent.
 * Failures of the hashing and encoding classes are rethrown as EJSONWebTokenException with the
 * original as inner exception.
 */
#include "framework/security/JWT.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "framework/lang/AsciiText.h"
#include "framework/lang/Utf8.h"
#include "framework/security/HMAC.h"
#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Encryption::JWT {

namespace {

using BinaryEncode::EBinaryEncodeException;
using BinaryEncode::TBytes;

constexpr const char* MALFORMED = "JWT token is malformed";
constexpr const char* NOT_SUPPORTED = "Algorithm not supported";

TBytes bytesOf(const std::string& text) {
    return TBytes(text.begin(), text.end());
}

void requireUtf8(std::string_view text) {
    const std::size_t invalid = Utf8::findInvalidUtf8(text);
    if (invalid != std::string::npos) {
        throw EJWTEncodingException("invalid UTF-8 sequence at byte offset " +
                                    std::to_string(invalid));
    }
}

// The algorithm a header names.
eJWT_ALGORITHM headerAlgorithm(const nlohmann::json& header) {
    // A missing or non-string alg becomes an empty name and ends in the exception below. Case is
    // ignored, so Hs256 becomes hs256 and is accepted.
    const auto alg = header.find("alg");
    const std::string name = alg != header.end() && alg->is_string()
                                 ? AsciiText::lowerAsciiText(alg->get<std::string>())
                                 : std::string();
    if (name == "none") return eJWT_ALGORITHM::JWT_ALGORITHM_NONE;
    if (name == "hs256") return eJWT_ALGORITHM::JWT_ALGORITHM_HS256;
    throw EJSONWebTokenException("JWT header is missing valid algorithm type");
}

}  // namespace

// Inside brackets the dot is a literal character and not the regular expression wildcard.
TJSONWebToken::TJSONWebToken() : FExplodeTokenRegEx("[.]") {}

std::vector<std::string> TJSONWebToken::explode(const std::string& token) const {
    std::vector<std::string> parts;
    try {
        parts = FExplodeTokenRegEx.split(token);
    } catch (const RegularExpressions::ERegularExpressionError&) {
        // Taken as a token without parts.
    }
    // a.b has two parts and passes; a.b.c.d has four and is refused. After a failed split the
    // count is 0, so that ends here too.
    if (parts.size() != 2 && parts.size() != 3) throw EJSONWebTokenException(MALFORMED);
    return parts;
}

std::string TJSONWebToken::decodePart(const std::string& part) const {
    TBytes bytes;
    try {
        bytes = FBase64UrlEncoding.base64UrlDecode(part);
    } catch (const EBinaryEncodeException& e) {
        throw EJSONWebTokenException(e.getMessage(), std::current_exception());
    }
    std::string text(bytes.begin(), bytes.end());
    requireUtf8(text);
    return text;
}

std::string TJSONWebToken::sign(const std::string& signingInput, const std::string& key) const {
    try {
        HMAC::THMAC hmac(Hash::eHASH_ALGORITHM::SHA256);
        return FBase64UrlEncoding.base64UrlEncode(hmac.sign(bytesOf(signingInput), bytesOf(key)));
    } catch (const Hash::EHashException& e) {  // EHMACException included
        throw EJSONWebTokenException(e.getMessage(), std::current_exception());
    } catch (const EBinaryEncodeException& e) {
        throw EJSONWebTokenException(e.getMessage(), std::current_exception());
    }
}

bool TJSONWebToken::verify(const std::string& token, eJWT_ALGORITHM algorithm,
                           const std::string& key) const {
    if (algorithm == eJWT_ALGORITHM::JWT_ALGORITHM_UNKNOWN) {
        throw EJSONWebTokenException("Missing verification algorithm");
    }
    const std::vector<std::string> parts = explode(token);
    // A token of two parts gets an empty signature, which cannot equal the 43 characters of an
    // HS256 one.
    const std::string signature = parts.size() == 3 ? parts[2] : std::string();

    nlohmann::json header;
    try {
        header = nlohmann::json::parse(decodePart(parts[0]));
    } catch (const EJSONWebTokenException& e) {
        // EJWTEncodingException is caught here too, being a derived type, so a header that is not
        // UTF-8 leaves verify as a plain EJSONWebTokenException.
        throw EJSONWebTokenException("Failed to parse JWT header: \r\n" + e.getMessage(),
                                     std::current_exception());
    } catch (const nlohmann::json::exception& e) {
        throw EJSONWebTokenException("Failed to parse JWT header: \r\n" + std::string(e.what()),
                                     std::current_exception());
    }
    if (!header.is_object()) throw EJSONWebTokenException(MALFORMED);

    const eJWT_ALGORITHM headerAlg = headerAlgorithm(header);
    // The token may not pick its own algorithm: one whose header says none is refused when the
    // caller asked for HS256, before any signature is computed.
    if (headerAlg != algorithm) {
        throw EJSONWebTokenException(
            "Desired verification algorithm and algorithm specified in JWT header do not match");
    }
    switch (algorithm) {
        case eJWT_ALGORITHM::JWT_ALGORITHM_NONE:
            return key.empty();
        case eJWT_ALGORITHM::JWT_ALGORITHM_HS256: {
            // Signs the parts exactly as received. Decoding and encoding them again could change
            // the text and so the signature.
            const std::string expected = sign(parts[0] + "." + parts[1], key);
            // The lengths are compared first because the comparison reads expected.size() bytes
            // from both texts.
            return expected.size() == signature.size() &&
                   Wipe::equalInConstantTime(expected.data(), signature.data(), expected.size());
        }
        case eJWT_ALGORITHM::JWT_ALGORITHM_UNKNOWN:
            break;
    }
    throw EJSONWebTokenException(NOT_SUPPORTED);
}

std::string TJSONWebToken::getHeaderAsJSON(const std::string& token) const {
    return decodePart(explode(token)[0]);
}

std::string TJSONWebToken::getClaimsAsJSON(const std::string& token) const {
    return decodePart(explode(token)[1]);
}

std::string TJSONWebToken::buildJWTFromJSON(const std::string& json, eJWT_ALGORITHM algorithm,
                                            const std::string& key) const {
    if (algorithm != eJWT_ALGORITHM::JWT_ALGORITHM_HS256)
        throw EJSONWebTokenException(NOT_SUPPORTED);
    if (json.empty() || key.empty()) throw EJSONWebTokenException("Given json and/or key is empty");
    // Only the encoding is checked; the text is not parsed as JSON before it is signed.
    requireUtf8(json);
    try {
        // The 30 header bytes encode to exactly 40 characters, as three bytes give four.
        const std::string signingInput =
            FBase64UrlEncoding.base64UrlEncode(bytesOf(JWT_HS256_HEADER)) + "." +
            FBase64UrlEncoding.base64UrlEncode(bytesOf(json));
        return signingInput + "." + sign(signingInput, key);
    } catch (const EBinaryEncodeException& e) {
        // Covers the two encodings above; sign has already converted its own failures.
        throw EJSONWebTokenException(e.getMessage(), std::current_exception());
    }
}

}  // namespace Quendo::System::Utils::Encryption::JWT
