// JSON web tokens: signing and verifying each other's output, the bad tokens the
// check must answer with its own errors, and the "none" algorithm.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/security/Base64UrlEncoding.h"
#include "framework/security/HMAC.h"
#include "framework/security/JWT.h"
#include "tests/framework/security/Bytes.h"

namespace {

using Quendo::System::Utils::Base64UrlEncoding::TBase64UrlEncoding;
using Quendo::System::Utils::Encryption::HMAC::eHASH_ALGORITHM;
using Quendo::System::Utils::Encryption::HMAC::THMAC;
using Quendo::System::Utils::Encryption::JWT::EJSONWebTokenException;
using Quendo::System::Utils::Encryption::JWT::eJWT_ALGORITHM;
using Quendo::System::Utils::Encryption::JWT::EJWTEncodingException;
using Quendo::System::Utils::Encryption::JWT::TJSONWebToken;
using SecurityTest::bytesOf;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

constexpr auto HS256 = eJWT_ALGORITHM::JWT_ALGORITHM_HS256;
constexpr auto NONE = eJWT_ALGORITHM::JWT_ALGORITHM_NONE;
const std::string KEY = "a key of this test";
// An array with a space after each colon. The first test expects exactly this text back, so claims
// have to travel through a token unchanged and not be parsed and written anew.
const std::string CLAIMS =
    R"([{"URL.Stage.Name": ""}, {"KundenKuvoOnline": "https://x.example/k"}])";

// Turns plain text into one token part, also text that is no valid JSON or no valid UTF-8, which
// the error tests depend on.
std::string part(const std::string& text) {
    return TBase64UrlEncoding().base64UrlEncode(bytesOf(text));
}

// A token with a header of our choosing, signed with HS256 under key.
std::string signedToken(const std::string& header, const std::string& claims,
                        const std::string& key) {
    // The signature covers the encoded parts with the dot between them, not the JSON. The same
    // string is signed and put into the token, so the two cannot drift apart.
    const std::string input = part(header) + "." + part(claims);
    return input + "." +
           TBase64UrlEncoding().base64UrlEncode(
               THMAC(eHASH_ALGORITHM::SHA256).sign(bytesOf(input), bytesOf(key)));
}

TEST(JWTTest, BuiltTokensVerifyAndGiveTheirClaimsBack) {
    const TJSONWebToken jwt;
    const std::string token = jwt.buildJWTFromJSON(CLAIMS, HS256, KEY);
    // The header is 30 bytes, which Base64 turns into 40 characters; with the dot that makes 41.
    EXPECT_EQ(token.substr(0, 41), part(R"({"alg": "HS256", "typ": "JWT"})") + ".");
    // Padded Base64 would end the 32-byte signature with one '=', because 32 leaves a remainder of
    // 2 when divided by 3. Its absence shows that the padding is dropped.
    EXPECT_EQ(token.find('='), std::string::npos);
    EXPECT_TRUE(jwt.verify(token, HS256, KEY));
    // A wrong key is an ordinary answer of false, not an exception.
    EXPECT_FALSE(jwt.verify(token, HS256, KEY + "!"));
    // The two readers take no key, so what they return says nothing about the signature; that is
    // the task of verify.
    EXPECT_EQ(jwt.getClaimsAsJSON(token), CLAIMS);
    EXPECT_EQ(jwt.getHeaderAsJSON(token), R"({"alg": "HS256", "typ": "JWT"})");
}

TEST(JWTTest, TokensSignedElsewhereVerify) {
    const TJSONWebToken jwt;
    // Only "alg" is read, in any letter case; the signature is over the parts as written.
    for (const std::string header : {R"({"alg":"HS256"})", R"({"typ":"JWT","alg":"hs256"})"}) {
        // These headers have no spaces, unlike the one buildJWTFromJSON writes, so a check that
        // rebuilt the header before signing would fail here.
        EXPECT_TRUE(jwt.verify(signedToken(header, CLAIMS, KEY), HS256, KEY)) << header;
    }
}

TEST(JWTTest, SignaturesThatDoNotFitAreFalse) {
    const TJSONWebToken jwt;
    const std::string token = jwt.buildJWTFromJSON(CLAIMS, HS256, KEY);
    // The fifth character of the payload, well inside it. The last character of a part could carry
    // bits that decoding ignores.
    const std::size_t payloadAt = token.find('.') + 5;
    std::string tampered = token;
    // Swaps in another letter of the alphabet, so the part stays decodable and only the signature
    // can give the change away.
    tampered[payloadAt] = tampered[payloadAt] == 'A' ? 'B' : 'A';
    // Cuts off the signature together with its dot.
    const std::string twoParts = token.substr(0, token.rfind('.'));
    // A missing or empty signature and one with extra characters at the end are all answered with
    // false. The trailing '=' and line break show that the signature must match to the last
    // character, even where a lenient decoder would skip them.
    const std::string cases[] = {tampered, token + "\n", token + "=", twoParts, twoParts + "."};
    for (const std::string& bad : cases) EXPECT_FALSE(jwt.verify(bad, HS256, KEY)) << bad;
}

TEST(JWTTest, BadTokensRaiseTheirOwnErrors) {
    const TJSONWebToken jwt;
    const std::string token = jwt.buildJWTFromJSON(CLAIMS, HS256, KEY);
    const std::string payload = part(CLAIMS);
    struct TCase {
        std::string token;
        eJWT_ALGORITHM algorithm;
        // Compared as a prefix, since the parse errors append their cause after the line break.
        std::string message;
    };
    // Many of these tokens end in a dot, that is, with an empty signature. They must raise their
    // error all the same, so the header is examined before the signature is compared; otherwise
    // verify would return false. "[1]" is valid JSON but no object and counts as malformed,
    // whereas "{alg" fails to parse.
    const TCase cases[] = {
        {token, eJWT_ALGORITHM::JWT_ALGORITHM_UNKNOWN, "Missing verification algorithm"},
        {token + ".x", HS256, "JWT token is malformed"},
        {"onlyone", HS256, "JWT token is malformed"},
        {part("[1]") + "." + payload + ".", HS256, "JWT token is malformed"},
        {"!!." + payload + ".", HS256, "Failed to parse JWT header: \r\n"},
        {part("{alg") + "." + payload + ".", HS256, "Failed to parse JWT header: \r\n"},
        {part("{\"alg\":\"\xFF\"}") + "." + payload + ".", HS256,
         "Failed to parse JWT header: \r\n"},
        {part(R"({"alg":"HS512"})") + "." + payload + ".", HS256,
         "JWT header is missing valid algorithm type"},
        {part(R"({"typ":"JWT"})") + "." + payload + ".", HS256,
         "JWT header is missing valid algorithm type"},
        {token, NONE,
         "Desired verification algorithm and algorithm specified in JWT header do not match"},
        {part(R"({"alg":"none"})") + "." + payload + ".", HS256,
         "Desired verification algorithm and algorithm specified in JWT header do not match"},
    };
    for (const TCase& c : cases) {
        // The algorithm is the caller's choice and the header only has to agree with it. The last
        // two cases check a disagreement in both directions, so a token cannot switch itself to
        // "none".
        EXPECT_THAT([&] { jwt.verify(c.token, c.algorithm, KEY); },
                    ThrowsMessage<EJSONWebTokenException>(StartsWith(c.message)))
            << c.token;
    }
    // The text is the one THMAC raises for an empty key, but it must arrive as
    // EJSONWebTokenException, so callers of verify need to handle one type.
    EXPECT_THAT(
        [&] { jwt.verify(token, HS256, ""); },
        ThrowsMessage<EJSONWebTokenException>(StrEq("Failed to create signature: missing secret")));
}

TEST(JWTTest, UnsignedTokensVerifyOnlyWithoutKey) {
    const TJSONWebToken jwt;
    // The closing dot leaves an empty third part, the form of an unsigned token. "None" is written
    // with a capital to show that letter case does not matter here either.
    const std::string token = part(R"({"alg":"None"})") + "." + part(CLAIMS) + ".";
    EXPECT_TRUE(jwt.verify(token, NONE, ""));
    // Giving a key means a signature is expected, so the unsigned token is answered with false and
    // not with an error.
    EXPECT_FALSE(jwt.verify(token, NONE, KEY));
}

TEST(JWTTest, BuildingAndReadingRefuse) {
    const TJSONWebToken jwt;
    // "none" can be verified but not built, even when a key is given.
    EXPECT_THAT([&] { jwt.buildJWTFromJSON(CLAIMS, NONE, KEY); },
                ThrowsMessage<EJSONWebTokenException>(StrEq("Algorithm not supported")));
    // Empty claims and an empty key share one message, so it does not tell which of the two was
    // missing.
    EXPECT_THAT([&] { jwt.buildJWTFromJSON("", HS256, KEY); },
                ThrowsMessage<EJSONWebTokenException>(StrEq("Given json and/or key is empty")));
    EXPECT_THAT([&] { jwt.buildJWTFromJSON(CLAIMS, HS256, ""); },
                ThrowsMessage<EJSONWebTokenException>(StrEq("Given json and/or key is empty")));
    // Two parts are enough for reading. C3 opens a two-byte sequence and "(" cannot continue it,
    // so the payload decodes from Base64 but is no UTF-8, which has its own exception type.
    EXPECT_THROW(jwt.getClaimsAsJSON(part("{}") + "." + part("\xC3(")), EJWTEncodingException);
    EXPECT_THAT([&] { jwt.getClaimsAsJSON("a.b.c.d"); },
                ThrowsMessage<EJSONWebTokenException>(StrEq("JWT token is malformed")));
}

}  // namespace
