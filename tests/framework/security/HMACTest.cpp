// HMAC: the published test vectors in both modes, output sizes, the algorithms
// without a legacy form, and the refused arguments.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/security/HMAC.h"
#include "tests/framework/security/Bytes.h"
#include "tests/framework/security/PlatformCases.h"

namespace {

using Quendo::System::Utils::Encryption::HMAC::eHASH_ALGORITHM;
using Quendo::System::Utils::Encryption::HMAC::eHASH_MODE;
using Quendo::System::Utils::Encryption::HMAC::EHMACException;
using Quendo::System::Utils::Encryption::HMAC::THMAC;
using Quendo::System::Utils::Hash::EHashException;
using Quendo::System::Utils::Hash::getAlgorithmName;
using SecurityTest::bytesOf;
using SecurityTest::fromHex;
using SecurityTest::repeated;
using SecurityTest::TBytes;
using SecurityTest::toHex;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

// Tests that loop over this list expect the same signatures, sizes or refusals from both modes.
const std::vector<eHASH_MODE> MODES = {eHASH_MODE::NEXT_GEN, eHASH_MODE::LEGACY};

// Names a mode in failure messages. Any value but NEXT_GEN reads as "LEGACY", so it suits only the
// two modes listed above.
const char* modeName(eHASH_MODE mode) {
    return mode == eHASH_MODE::NEXT_GEN ? "NEXT_GEN" : "LEGACY";
}

// One key and one text with the signatures that three algorithms give for them. The digests are
// hex text, compared with what toHex returns.
struct TVector {
    const char* name;
    TBytes key;
    TBytes data;
    // May be shorter than the full signature, as in test case 5; expectSignature then compares
    // only the start.
    const char* sha256;
    const char* sha384;
    const char* sha512;
};

// RFC 4231, section 4. Test case 5 publishes only the first 128 bits.
const std::vector<TVector>& rfc4231() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The 131-byte keys of cases 6 and 7 exceed the block of each algorithm here (64 bytes
    // for SHA-256, 128 for the other two), which forces the step that hashes the key first.
    static const std::vector<TVector> vectors = {
        {"test case 1", repeated(0x0b, 20), bytesOf("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59c"
         "faea9ea9076ede7f4af152e8b2fa9cb6",
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
         "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
        {"test case 2", bytesOf("Jefe"), bytesOf("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e"
         "8e2240ca5e69e2c78b3239ecfab21649",
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
         "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
        {"test case 3", repeated(0xaa, 20), repeated(0xdd, 50),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe",
         "88062608d3e6ad8a0aa2ace014c8a86f0aa635d947ac9febe83ef4e55966144b"
         "2a5ab39dc13814b94e3ab6e101a34f27",
         "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39"
         "bf3e848279a722c806b485a47e67c807b946a337bee8942674278859e13292fb"},
        {"test case 4", fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"),
         repeated(0xcd, 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b",
         "3e8a69b7783c25851933ab6290af6ca77a9981480850009cc5577c6e1f573b4e"
         "6801dd23c4a7d679ccf8a386c674cffb",
         "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3db"
         "a91ca5c11aa25eb4d679275cc5788063a5f19741120c4f2de2adebeb10a298dd"},
        {"test case 5", repeated(0x0c, 20), bytesOf("Test With Truncation"),
         "a3b6167473100ee06e0c796c2955552b", "3abf34c3503b2a23a46efc619baef897",
         "415fad6271580a531d4179bc891d87a6"},
        {"test case 6", repeated(0xaa, 131),
         bytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54",
         "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c6"
         "0c2ef6ab4030fe8296248df163f44952",
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f352"
         "6b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598"},
        {"test case 7", repeated(0xaa, 131),
         bytesOf("This is a test using a larger than block-size key and a larger than "
                 "block-size data. The key needs to be hashed before being used by the "
                 "HMAC algorithm."),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2",
         "6617178e941f020d351e2f254e8fd32c602420feb0b8fb9adccebb82461e99c5"
         "a678cc31e799176d3860e6110c46523e",
         "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944"
         "b6022cac3c4982b10d5eeb55c3e4de15134676fb6de0446065c97440fa8c6a58"},
    };
    return vectors;
}

// The published digest is the whole signature or, for truncated cases, its start.
void expectSignature(const TBytes& signature, const std::string& published,
                     std::size_t fullLength) {
    // The length is checked separately because the comparison below would accept a cut-off
    // signature in test case 5: 32 published digits cover 16 bytes, but SHA-256 must still return
    // 32. A failed ASSERT leaves only this helper; the calling loop goes on.
    ASSERT_EQ(signature.size(), fullLength);
    EXPECT_EQ(toHex(signature).substr(0, published.size()), published);
}

// The cases run through the same three objects one after another, so short and long keys alternate
// on one instance.
TEST(HMACTest, Rfc4231VectorsInBothModes) {
    for (const eHASH_MODE mode : MODES) {
        SCOPED_TRACE(modeName(mode));
        // One instance per algorithm signs every case, so no state may carry over.
        THMAC sha256(eHASH_ALGORITHM::SHA256);
        THMAC sha384(eHASH_ALGORITHM::SHA384);
        THMAC sha512(eHASH_ALGORITHM::SHA512);
        for (const auto& v : rfc4231()) {
            SCOPED_TRACE(v.name);
            // sign takes the data before the key, while the vector lists the key first. Both are
            // TBytes, so swapped arguments would compile and show only as wrong signatures.
            expectSignature(sha256.sign(v.data, v.key, mode), v.sha256, 32);
            expectSignature(sha384.sign(v.data, v.key, mode), v.sha384, 48);
            expectSignature(sha512.sign(v.data, v.key, mode), v.sha512, 64);
            // The static form makes no use of the objects above and must give the same bytes. It
            // takes the algorithm before the mode.
            expectSignature(THMAC::staticSign(v.data, v.key, eHASH_ALGORITHM::SHA256, mode),
                            v.sha256, 32);
        }
    }
}

// Covers MD5 and SHA-1, which the table above does not hold, and data of length 0.
TEST(HMACTest, Rfc2202VectorsAndEmptyDataInBothModes) {
    // Each row has its own algorithm and key, because the first case uses 16 bytes of 0x0b for MD5
    // but 20 for SHA-1, so a table with one key for several algorithms would not fit.
    struct TCase {
        eHASH_ALGORITHM algorithm;
        TBytes key;
        TBytes data;
        const char* signature;
    };
    const std::vector<TCase> cases = {
        // RFC 2202, test cases 1 and 2
        {eHASH_ALGORITHM::MD5, repeated(0x0b, 16), bytesOf("Hi There"),
         "9294727a3638bb1c13f48ef8158bfc9d"},
        {eHASH_ALGORITHM::MD5, bytesOf("Jefe"), bytesOf("what do ya want for nothing?"),
         "750c783e6ab0b503eaa86e310a5db738"},
        {eHASH_ALGORITHM::SHA1, repeated(0x0b, 20), bytesOf("Hi There"),
         "b617318655057264e28bc0b6fb378c8ef146be00"},
        {eHASH_ALGORITHM::SHA1, bytesOf("Jefe"), bytesOf("what do ya want for nothing?"),
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        // empty data is allowed
        {eHASH_ALGORITHM::SHA256, bytesOf("key"), bytesOf(""),
         "5d5d139563c95b5967b9bd9a8c9b233a9dedb45072794cd232dc1b74832607d0"},
    };
    for (const eHASH_MODE mode : MODES) {
        SCOPED_TRACE(modeName(mode));
        for (const auto& c : cases) {
            // The rows have no name; the expected signature identifies the failing one.
            SCOPED_TRACE(c.signature);
            // A new object for each row, unlike the test above, which reuses its instances.
            EXPECT_EQ(toHex(THMAC(c.algorithm).sign(c.data, c.key, mode)), c.signature);
        }
    }
    // Leaves out the mode argument. Whatever mode is the default, the result has to be the
    // published one.
    THMAC defaultMode(eHASH_ALGORITHM::SHA1);
    EXPECT_EQ(toHex(defaultMode.sign(bytesOf("Hi There"), repeated(0x0b, 20))),
              "b617318655057264e28bc0b6fb378c8ef146be00");
}

// Sizes are in bytes, not in bits or hex digits: SHA-256 gives 32.
TEST(HMACTest, OutputSizes) {
    const std::vector<std::pair<eHASH_ALGORITHM, std::uint32_t>> sizes = {
        {eHASH_ALGORITHM::MD5, 16},    {eHASH_ALGORITHM::SHA1, 20},   {eHASH_ALGORITHM::SHA256, 32},
        {eHASH_ALGORITHM::SHA384, 48}, {eHASH_ALGORITHM::SHA512, 64},
    };
    for (const auto& [algorithm, size] : sizes) {
        SCOPED_TRACE(getAlgorithmName(algorithm));
        THMAC hmac(algorithm);
        // First without a mode, then with each one: the size depends on the algorithm alone.
        EXPECT_EQ(hmac.getOutputSize(), size);
        for (const eHASH_MODE mode : MODES) EXPECT_EQ(hmac.getOutputSize(mode), size);
    }
}

// CNG signs with MD2 and MD4, OpenSSL refuses them; the legacy form has neither.
TEST(HMACTest, Md2AndMd4OnThePlatformOnly) {
    for (const eHASH_ALGORITHM algorithm : {eHASH_ALGORITHM::MD2, eHASH_ALGORITHM::MD4}) {
        SCOPED_TRACE(getAlgorithmName(algorithm));
        THMAC hmac(algorithm);
        // The platform decides which half runs, so one machine never checks both.
        if (SecurityTest::platformHashesMd2AndMd4()) {
            // No published digest is compared here. The test settles for the length and for proof
            // that the key matters: another key with the same data must change the signature.
            const TBytes signature = hmac.sign(bytesOf("data"), bytesOf("key"));
            EXPECT_EQ(signature.size(), 16u);
            EXPECT_NE(hmac.sign(bytesOf("data"), bytesOf("other key")), signature);
            EXPECT_EQ(hmac.getOutputSize(eHASH_MODE::NEXT_GEN), 16u);
        } else {
            // Neither a failed sign nor a failed size query leaves a half-opened
            // algorithm.
            for (int attempt = 0; attempt < 2; ++attempt) {
                // The second attempt is the point of the loop: it has to fail with the same
                // message as the first. Only the start is compared, since the rest is the
                // platform's own error text.
                EXPECT_THAT([&] { hmac.sign(bytesOf("data"), bytesOf("key")); },
                            ThrowsMessage<EHashException>(
                                StartsWith("Failed to load a CNG provider: error:")));
                // Asking for the size also needs the provider, so it fails in the same way as
                // signing.
                EXPECT_THAT([&] { hmac.getOutputSize(eHASH_MODE::NEXT_GEN); },
                            ThrowsMessage<EHashException>(
                                StartsWith("Failed to load a CNG provider: error:")));
            }
        }
        // Outside the branch above, because the legacy form refuses these algorithms on each
        // platform. The exception type differs as well: EHMACException here, EHashException for a
        // missing provider.
        EXPECT_THAT([&] { hmac.sign(bytesOf("data"), bytesOf("key"), eHASH_MODE::LEGACY); },
                    ThrowsMessage<EHMACException>(
                        StrEq("Algorithm not supported by legacy implementation")));
        EXPECT_THAT([&] { hmac.getOutputSize(eHASH_MODE::LEGACY); },
                    ThrowsMessage<EHMACException>(
                        StrEq("Algorithm not supported by legacy implementation")));
    }
}

// The key is checked before anything else. MD4 proves it: with LEGACY it would otherwise report an
// unsupported algorithm, and on a platform without MD4 a provider that failed to load. Moving the
// check behind either step breaks this test.
TEST(HMACTest, AnEmptyKeyIsRefusedWhateverTheDataAndMode) {
    for (const eHASH_ALGORITHM algorithm :
         {eHASH_ALGORITHM::SHA256, eHASH_ALGORITHM::SHA512, eHASH_ALGORITHM::MD4}) {
        THMAC hmac(algorithm);
        for (const eHASH_MODE mode : MODES) {
            // Empty data is allowed by itself, so the refusal must name the secret in both rounds.
            for (const TBytes& data : {TBytes{}, bytesOf("data")}) {
                // Gives algorithm, mode and data length, for example 0 or 4 at the end, to tell
                // the twelve combinations apart.
                SCOPED_TRACE(getAlgorithmName(algorithm) + " " + modeName(mode) + " " +
                             std::to_string(data.size()));
                EXPECT_THAT([&] { hmac.sign(data, {}, mode); },
                            ThrowsMessage<EHMACException>(
                                StrEq("Failed to create signature: missing secret")));
            }
        }
        // The static form has to refuse as well, even with data and key both empty.
        EXPECT_THAT(
            [&] { THMAC::staticSign({}, {}, algorithm, eHASH_MODE::NEXT_GEN); },
            ThrowsMessage<EHMACException>(StrEq("Failed to create signature: missing secret")));
    }
}

// The three ways in, sign, getOutputSize and staticSign, must each refuse the mode and not fall
// back to one of the two known ones.
TEST(HMACTest, AnUnknownModeIsRefused) {
    // 2 is not one of the modes in MODES; the cast makes a value the compiler would otherwise not
    // let through.
    const auto unknown = static_cast<eHASH_MODE>(2);
    THMAC hmac(eHASH_ALGORITHM::SHA256);
    // The key is not empty, otherwise the missing secret would be reported first. An unknown mode
    // raises EHashException, while a missing secret raises EHMACException, so a caller that wants
    // both has to catch both types.
    EXPECT_THAT([&] { hmac.sign(bytesOf("data"), bytesOf("key"), unknown); },
                ThrowsMessage<EHashException>(StrEq("Unknown hash mode")));
    EXPECT_THAT([&] { hmac.getOutputSize(unknown); },
                ThrowsMessage<EHashException>(StrEq("Unknown hash mode")));
    EXPECT_THAT(
        [&] { THMAC::staticSign(bytesOf("data"), bytesOf("key"), eHASH_ALGORITHM::SHA1, unknown); },
        ThrowsMessage<EHashException>(StrEq("Unknown hash mode")));
}

}  // namespace
