// Key derivation: RFC 6070 (PBKDF2-HMAC-SHA1, software form) and RFC 7914 (PBKDF2-
// HMAC-SHA256, both forms), the refused arguments; secure random bytes; and the
// recovery of obfuscated secrets.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/security/PBKDF2.h"
#include "framework/security/Password.h"
#include "framework/security/Random.h"
#include "tests/framework/security/Bytes.h"

namespace {

using Quendo::Common::Utils::Encryption::Password::deobfuscatePassword;
using Quendo::Common::Utils::Encryption::Password::EPasswordUtilsException;
using Quendo::Common::Utils::Encryption::Password::obfuscatePassword;
using Quendo::System::Utils::Encryption::PBKDF2::eHASH_ALGORITHM;
using Quendo::System::Utils::Encryption::PBKDF2::EKeyDerivationException;
using Quendo::System::Utils::Encryption::PBKDF2::IPseudoRandomFunction;
using Quendo::System::Utils::Encryption::PBKDF2::TPBKDF2;
using Quendo::System::Utils::Encryption::PBKDF2::TPBKDF2Legacy;
using Quendo::System::Utils::Encryption::Random::TSecureRandom;
using SecurityTest::bytesOf;
using SecurityTest::TBytes;
using SecurityTest::toHex;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

struct TVector {
    // A std::string with an explicit length where needed: the last SHA-1 vector has a NUL inside,
    // and a plain literal would be cut off after "pass".
    std::string password;
    std::string salt;
    std::uint64_t iterations;
    const char* derived;
};

// RFC 6070, section 2 (the 16777216-iteration case left out for its run time).
const TVector SHA1_VECTORS[] = {
    {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
    {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
    {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
     "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096,
     "56fa6aa75548099dcc37d7f03425e0c3"},
};

// RFC 7914, section 11.
const TVector SHA256_VECTORS[] = {
    {"passwd", "salt", 1,
     "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
     "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    {"Password", "NaCl", 80000,
     "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
     "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
};

// The length to ask for follows from the expected text, two digits per byte: 40 digits give 20
// bytes and 50 give 25.
std::uint32_t lengthOf(const char* hex) {
    return static_cast<std::uint32_t>(std::string(hex).size() / 2);
}

TEST(PBKDF2Test, AgreesWithThePublishedVectors) {
    TPBKDF2Legacy sha1(eHASH_ALGORITHM::SHA1);
    // SHA-1 yields 20 bytes per block. The 25-byte vector therefore needs a second block that is
    // cut short, and the 16-byte one uses only part of the first.
    for (const TVector& v : SHA1_VECTORS) {
        EXPECT_EQ(toHex(sha1.deriveKey(bytesOf(v.password), bytesOf(v.salt), lengthOf(v.derived),
                                       v.iterations)),
                  v.derived);
    }
    TPBKDF2Legacy sha256(eHASH_ALGORITHM::SHA256);
    for (const TVector& v : SHA256_VECTORS) {
        const TBytes password = bytesOf(v.password);
        const TBytes salt = bytesOf(v.salt);
        // No algorithm is passed, and the expected values are those of HMAC-SHA256, so that is the
        // default callers rely on. Both vectors ask for 64 bytes, two blocks of 32.
        EXPECT_EQ(
            toHex(TPBKDF2::deriveKeyStatic(password, salt, lengthOf(v.derived), v.iterations)),
            v.derived);
        // The software form gets only the vector with one iteration. For the other one, 80000
        // iterations over two blocks would mean 160000 calls of the pseudo-random function.
        if (v.iterations == 1) {
            EXPECT_EQ(toHex(sha256.deriveKey(password, salt, lengthOf(v.derived), 1)), v.derived);
        }
    }
}

TEST(PBKDF2Test, RefusedArgumentsAndEmptyOutput) {
    const TPBKDF2 kdf;
    TPBKDF2Legacy legacy(eHASH_ALGORITHM::SHA256);
    // Asking for no bytes is allowed and gives an empty key in both forms.
    EXPECT_TRUE(kdf.deriveKey(bytesOf("p"), bytesOf("s"), 0, 1).empty());
    EXPECT_TRUE(legacy.deriveKey(bytesOf("p"), bytesOf("s"), 0, 1).empty());
    // An empty salt here and an empty password below lead to the same message, whichever form is
    // asked.
    EXPECT_THAT([&] { kdf.deriveKey(bytesOf("p"), TBytes{}, 32, 1); },
                ThrowsMessage<EKeyDerivationException>(StrEq("password and/or salt are empty")));
    EXPECT_THAT([&] { legacy.deriveKey(TBytes{}, bytesOf("s"), 32, 1); },
                ThrowsMessage<EKeyDerivationException>(StrEq("password and/or salt are empty")));
    EXPECT_THAT([&] { legacy.deriveKey(bytesOf("p"), bytesOf("s"), 32, 0); },
                ThrowsMessage<EKeyDerivationException>(StrEq("zero iterations are not allowed")));
    // The platform form also refuses zero iterations, but with its own text, of which only the
    // start is fixed.
    EXPECT_THAT([&] { kdf.deriveKey(bytesOf("p"), bytesOf("s"), 32, 0); },
                ThrowsMessage<EKeyDerivationException>(StartsWith("Failed to derive key: ")));
}

// A pseudo-random function that breaks its contract.
class TFaultyPRF final : public IPseudoRandomFunction {
public:
    // The announced size and the number of bytes really returned are set separately, so that they
    // can contradict each other.
    explicit TFaultyPRF(std::uint32_t size, std::size_t answered)
        : FSize(size), FAnswered(answered) {}
    std::uint32_t getOutputSize() const override { return FSize; }
    TBytes invoke(const TBytes&, const TBytes&) override { return TBytes(FAnswered, 1); }

private:
    std::uint32_t FSize;
    std::size_t FAnswered;
};

TEST(PBKDF2Test, SoftwareFormChecksItsPseudoRandomFunction) {
    const TBytes p = bytesOf("p");
    // The output size divides the requested length to give the number of blocks, so zero has to be
    // caught before that.
    EXPECT_THAT([&] { TPBKDF2Legacy(std::make_shared<TFaultyPRF>(0, 0)).deriveKey(p, p, 8, 1); },
                ThrowsMessage<EKeyDerivationException>(StrEq("PRF output size is zero")));
    // 20 bytes would be enough for the 8 requested, and the mismatch with the announced 32 is
    // refused nevertheless.
    EXPECT_THAT([&] { TPBKDF2Legacy(std::make_shared<TFaultyPRF>(32, 20)).deriveKey(p, p, 8, 1); },
                ThrowsMessage<EKeyDerivationException>(
                    StrEq("returned block size is not equal to defined output size")));
}

TEST(SecureRandomTest, AnswersTheAskedNumberOfBytes) {
    const TSecureRandom random;
    // Zero bytes is a valid request with an empty answer.
    EXPECT_TRUE(random.genRandom(0).empty());
    const TBytes a = random.genRandom(16);
    EXPECT_EQ(a.size(), 16u);
    // Two independent draws of 16 bytes agree with a chance of 1 in 2^128, so a failure here means
    // that the source repeats itself.
    EXPECT_NE(a, TSecureRandom::getStaticRandom(16));
}

TEST(PasswordTest, ObfuscatedSecretsComeBack) {
    // The second text mixes characters of one to four UTF-8 bytes. The last one lies above U+FFFF
    // and needs two UTF-16 units, so a conversion that handles single units only would damage it.
    const std::string texts[] = {"s3cr3t", "Grüße, 秘密 \xF0\x9F\x94\x91"};
    for (const std::string& secret : texts) {
        // Both derivation strings go in here and have to be given again, in the same order, to get
        // the secret back.
        const std::string obfuscated =
            obfuscatePassword(secret, "first derivation...", "second derivation..");
        EXPECT_EQ(deobfuscatePassword(obfuscated, "first derivation...", "second derivation.."),
                  secret);
    }
    // 15 UTF-16 units fill 30 bytes, which padding makes two blocks: 64 digits.
    EXPECT_EQ(obfuscatePassword("fifteen-letters", "a", "b").size(), 64u);
}

TEST(PasswordTest, FailuresNameTheirCause) {
    const std::string obfuscated = obfuscatePassword("secret", "one", "two");
    // Every error keeps the same first line and puts the cause after the line break, so callers
    // see one exception type whatever step failed.
    EXPECT_THAT([] { deobfuscatePassword("", "one", "two"); },
                ThrowsMessage<EPasswordUtilsException>(
                    StrEq("Failed to deobfuscate password: \r\nInput data is missing")));
    // A wrong derivation string cannot be recognised as such; it shows up as a failed decryption.
    EXPECT_THAT([&] { deobfuscatePassword(obfuscated, "one", "three"); },
                ThrowsMessage<EPasswordUtilsException>(StartsWith(
                    "Failed to deobfuscate password: \r\nFailed to decrypt ciphertext: ")));
    // "zz" holds no hex digit, so it fails before there is any ciphertext to decrypt.
    EXPECT_THAT(
        [] { deobfuscatePassword("zz", "one", "two"); },
        ThrowsMessage<EPasswordUtilsException>(StartsWith("Failed to deobfuscate password: \r\n")));
    // The cause is the key derivation's own text, passed on unchanged.
    EXPECT_THAT([&] { deobfuscatePassword(obfuscated, "", "two"); },
                ThrowsMessage<EPasswordUtilsException>(
                    StrEq("Failed to deobfuscate password: \r\npassword and/or salt are empty")));
    // FF does not occur in UTF-8, so a derivation string that contains it is refused and not
    // silently replaced.
    EXPECT_THAT(
        [&] { deobfuscatePassword(obfuscated, "one\xFF", "two"); },
        ThrowsMessage<EPasswordUtilsException>(StartsWith("Failed to deobfuscate password: \r\n")));
}

}  // namespace
