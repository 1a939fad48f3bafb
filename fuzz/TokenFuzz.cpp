// JSON web tokens. The input is tried as a token: checking it, and reading its
// header and claims, either succeeds or raises the token's own errors. It is also
// tried as claims: a token built from them verifies with its key and no other, and
// gives the claims back.

#include <optional>

#include "framework/security/JWT.h"
#include "fuzz/FuzzCheck.h"

namespace {

using namespace Quendo::System::Utils::Encryption::JWT;
constexpr const char* KEY = "fuzz key";

// The token's own errors, and those of the encodings below it.
template <typename Call>
void tolerateTokenErrors(Call call) {
    try {
        call();
    } catch (const Quendo::System::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(Quendo::Fuzzing::asText(data, size));
    const TJSONWebToken jwt;
    tolerateTokenErrors([&] { jwt.verify(input, eJWT_ALGORITHM::JWT_ALGORITHM_HS256, KEY); });
    tolerateTokenErrors([&] { jwt.getHeaderAsJSON(input); });
    tolerateTokenErrors([&] { jwt.getClaimsAsJSON(input); });

    std::string token;
    tolerateTokenErrors(
        [&] { token = jwt.buildJWTFromJSON(input, eJWT_ALGORITHM::JWT_ALGORITHM_HS256, KEY); });
    if (token.empty()) return 0;
    FUZZ_CHECK(jwt.verify(token, eJWT_ALGORITHM::JWT_ALGORITHM_HS256, KEY));
    FUZZ_CHECK(!jwt.verify(token, eJWT_ALGORITHM::JWT_ALGORITHM_HS256, "another key"));
    // The payload is signed as it is; read back, it is the same text (when UTF-8).
    std::optional<std::string> claims;
    tolerateTokenErrors([&] { claims = jwt.getClaimsAsJSON(token); });
    FUZZ_CHECK(!claims || *claims == input);
    return 0;
}
