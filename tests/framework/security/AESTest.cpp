// AES: the NIST SP 800-38A vectors in ECB, CBC and CFB8 for 128- and 256-bit keys on
// both paths, padding, IVs, the refused arguments, and the software path's own
// padding helpers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/security/AES.h"
#include "tests/framework/security/Bytes.h"
#include "tests/framework/security/PlatformCases.h"

namespace {

using Quendo::System::Utils::Encryption::AES::TAESEncryption;
using Quendo::System::Utils::Encryption::BlockCipherBase::eBLOCK_CIPHER_CHAINING_MODE;
using Quendo::System::Utils::Encryption::BlockCipherBase::eBLOCK_CIPHER_ENCRYPTION_MODE;
using Quendo::System::Utils::Encryption::BlockCipherBase::EBlockCipherEncryptionException;
using Quendo::System::Utils::Encryption::BlockCipherBase::padPKCS7;
using Quendo::System::Utils::Encryption::BlockCipherBase::TBlockCipherEncryptionBase;
using Quendo::System::Utils::Encryption::BlockCipherBase::unpadPKCS7;
using SecurityTest::fromHex;
using SecurityTest::repeated;
using SecurityTest::TBytes;
using SecurityTest::toHex;
using testing::AnyOf;
using testing::HasSubstr;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

using eChaining = eBLOCK_CIPHER_CHAINING_MODE;
using eMode = eBLOCK_CIPHER_ENCRYPTION_MODE;

// LEGACY is the software path, NEXT_GEN the one that uses the platform's cryptography. Tests that
// loop over this list demand the same results of both.
const std::vector<eMode> MODES = {eMode::NEXT_GEN, eMode::LEGACY};

// 32 hex digits, 16 bytes: the key length selects AES-128.
const char* const KEY128 = "2b7e151628aed2a6abf7158809cf4f3c";
// 64 hex digits, 32 bytes, which selects AES-256.
const char* const KEY256 = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
// 16 bytes, exactly one block, as AES requires of an IV whatever the key size.
const char* const IV = "000102030405060708090a0b0c0d0e0f";
// 64 bytes, four whole blocks, so it can be encrypted without padding and the chaining from block
// to block shows in the result.
const char* const PLAIN =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

// Keys and data are hex text. The digits must be in the form toHex returns, because results are
// compared as strings.
struct TVector {
    const char* name;
    // Chaining belongs to the object and goes to the constructor, whereas the path is chosen anew
    // with each call.
    eChaining chaining;
    const char* key;
    // Whole blocks for ECB and CBC. The CFB8 rows have 18 bytes, which work without padding
    // because CFB8 goes byte by byte.
    const char* plain;
    const char* cipher;
};

// NIST SP 800-38A, F.1.1, F.1.5, F.2.1, F.2.5, F.3.7, F.3.11.
const TVector VECTORS[] = {
    {"ECB-AES128", eChaining::ECB, KEY128, PLAIN,
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {"ECB-AES256", eChaining::ECB, KEY256, PLAIN,
     "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
     "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
    {"CBC-AES128", eChaining::CBC, KEY128, PLAIN,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"CBC-AES256", eChaining::CBC, KEY256, PLAIN,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    {"CFB8-AES128", eChaining::CFB8, KEY128, "6bc1bee22e409f96e93d7e117393172aae2d",
     "3b79424c9c0dd436bace9e0ed4586a4f32b9"},
    {"CFB8-AES256", eChaining::CFB8, KEY256, "6bc1bee22e409f96e93d7e117393172aae2d",
     "dc1f1a8520a64db55fcc8ac554844e889700"},
};

// Each vector runs on each path, with a new object per pair, so nothing from one run can help the
// next.
TEST(AESTest, AgreesWithTheNistVectorsOnBothPaths) {
    for (const TVector& v : VECTORS) {
        for (const eMode mode : MODES) {
            SCOPED_TRACE(std::string(v.name) + (mode == eMode::LEGACY ? " LEGACY" : " NEXT_GEN"));
            TAESEncryption aes(fromHex(v.key), v.chaining);
            // Where the platform lacks CFB8, the call has to fail with this message instead of
            // giving a result. The software path is still compared with the vector there.
            if (mode == eMode::NEXT_GEN && v.chaining == eChaining::CFB8 &&
                !SecurityTest::platformOffersCfb8()) {
                EXPECT_THAT([&] { aes.encrypt(fromHex(v.plain), false, fromHex(IV), mode); },
                            ThrowsMessage<EBlockCipherEncryptionException>(
                                StartsWith("Failed to set message block length: ")));
                continue;
            }
            // Padding is off because the published texts have none; with it, the 64 bytes of the
            // ECB and CBC rows would grow to 80.
            const auto result = aes.encrypt(fromHex(v.plain), false, fromHex(IV), mode);
            EXPECT_EQ(toHex(result.getFirst()), v.cipher);
            // The IV used comes back as the second part, even for ECB, which does not mix it in.
            EXPECT_EQ(toHex(result.getSecond()), IV);
            // Decrypts the published text and not the result above, so an error made alike in both
            // directions cannot cancel out. Note the order: decrypt takes the IV before the
            // padding flag, encrypt after it.
            EXPECT_EQ(toHex(aes.decrypt(fromHex(v.cipher), fromHex(IV), false, mode)), v.plain);
        }
    }
}

// 16 bytes already fill a block, yet padding adds another whole one, giving 32. Without that, the
// reader could not tell data from padding in the last block.
TEST(AESTest, PaddingAddsUpToAWholeBlockAndIsRemovedAgain) {
    for (const eMode mode : MODES) {
        TAESEncryption aes(fromHex(KEY256));
        const TBytes sixteen = repeated(0x41, 16);
        const auto padded = aes.encrypt(sixteen, true, fromHex(IV), mode);
        EXPECT_EQ(padded.getFirst().size(), 32u);
        EXPECT_EQ(aes.decrypt(padded.getFirst(), fromHex(IV), true, mode), sixteen);
        EXPECT_EQ(aes.encrypt(sixteen, false, fromHex(IV), mode).getFirst().size(), 16u);
        // Both paths pad alike, so either reads what the other wrote.
        const eMode other = mode == eMode::LEGACY ? eMode::NEXT_GEN : eMode::LEGACY;
        EXPECT_EQ(aes.decrypt(padded.getFirst(), fromHex(IV), true, other), sixteen);
    }
}

// One byte short of a block. The software path also refuses to decrypt such a length with padding
// on, since cipher text is made of whole blocks in either case.
TEST(AESTest, DataThatIsNotWholeBlocksNeedsPadding) {
    TAESEncryption aes(fromHex(KEY128));
    // OpenSSL refuses while encrypting, CNG already when asked for the output size.
    EXPECT_THAT([&] { aes.encrypt(repeated(1, 15), false, fromHex(IV), eMode::NEXT_GEN); },
                ThrowsMessage<EBlockCipherEncryptionException>(
                    AnyOf(StartsWith("Failed to encrypt plaintext: "),
                          StartsWith("Failed to query size of output buffer: "))));
    EXPECT_THAT([&] { aes.encrypt(repeated(1, 15), false, fromHex(IV), eMode::LEGACY); },
                ThrowsMessage<EBlockCipherEncryptionException>(
                    StrEq("Data does not fit blocksize of algorithm: 16")));
    EXPECT_THAT([&] { aes.decrypt(repeated(1, 15), fromHex(IV), true, eMode::LEGACY); },
                ThrowsMessage<EBlockCipherEncryptionException>(
                    StrEq("Input data is missing or has invalid size")));
}

// The caller has to keep the returned IV with the cipher text, because decrypting needs it. Two
// random 16-byte IVs being equal is so unlikely that the comparisons do not make the test
// unsteady.
TEST(AESTest, WithoutIVARandomOneIsMadeAndAnswered) {
    TAESEncryption aes(fromHex(KEY256));
    const TBytes data = repeated(7, 40);
    const auto first = aes.encrypt(data);
    const auto second = aes.encrypt(data);
    EXPECT_EQ(first.getSecond().size(), 16u);
    EXPECT_NE(first.getSecond(), second.getSecond());
    // Same key and same data: only the IV can make the two texts differ.
    EXPECT_NE(first.getFirst(), second.getFirst());
    EXPECT_EQ(aes.decrypt(first.getFirst(), first.getSecond()), data);
    EXPECT_EQ(aes.getIVSize(), 16u);
}

// Decrypting with a wrong key still yields bytes; it is the padding at their end that gives it
// away. About one wrong key in 256 would happen to leave a valid ending, so key, data and IV are
// fixed and the outcome is the same in each run. Keep this in mind when changing them.
TEST(AESTest, WrongKeyOrDamagedCipherTextFailsToDecrypt) {
    const auto cipherText =
        TAESEncryption(fromHex(KEY128)).encrypt(repeated(3, 20), true, fromHex(IV));
    TAESEncryption other(fromHex("000102030405060708090a0b0c0d0e0f"));
    EXPECT_THAT([&] { other.decrypt(cipherText.getFirst(), fromHex(IV)); },
                ThrowsMessage<EBlockCipherEncryptionException>(
                    StartsWith("Failed to decrypt ciphertext: ")));
}

TEST(AESTest, RefusedArguments) {
    TAESEncryption badKey(repeated(1, 20));  // taken, refused at first use
    // 20 bytes is none of the AES key lengths of 16, 24 and 32.
    EXPECT_THAT([&] { badKey.encrypt(repeated(1, 16)); },
                ThrowsMessage<EBlockCipherEncryptionException>(StrEq("Invalid key size")));
    EXPECT_THAT([&] { badKey.decrypt(repeated(1, 16), fromHex(IV), true, eMode::LEGACY); },
                ThrowsMessage<EBlockCipherEncryptionException>(StrEq("Invalid key size")));

    TAESEncryption aes(fromHex(KEY128));
    for (const eMode mode : MODES) {
        // Data and IV are both empty, and the message has to name the data.
        EXPECT_THAT([&] { aes.encrypt(TBytes{}, true, TBytes{}, mode); },
                    ThrowsMessage<EBlockCipherEncryptionException>(StrEq("Input data is missing")));
        EXPECT_THAT(
            [&] { aes.encrypt(repeated(1, 16), true, repeated(0, 15), mode); },
            ThrowsMessage<EBlockCipherEncryptionException>(StrEq("Invalid length of IV: 15")));
        // The same wrong length as above, but decrypt words its refusal differently from encrypt.
        EXPECT_THAT([&] { aes.decrypt(repeated(1, 16), repeated(0, 15), true, mode); },
                    ThrowsMessage<EBlockCipherEncryptionException>(
                        StrEq("Supplied IV must match block size")));
    }
    EXPECT_THAT([&] { aes.decrypt(TBytes{}, fromHex(IV)); },
                ThrowsMessage<EBlockCipherEncryptionException>(StrEq("Input data is missing")));
    // A value outside the two modes, as a careless cast could produce. Data, key and IV are valid
    // here, so only the mode can be refused.
    const auto unknown = static_cast<eMode>(7);
    EXPECT_THAT([&] { aes.encrypt(repeated(1, 16), true, fromHex(IV), unknown); },
                ThrowsMessage<EBlockCipherEncryptionException>(StrEq("Unknown encryption mode")));
    EXPECT_THAT([&] { aes.getIVSize(unknown); },
                ThrowsMessage<EBlockCipherEncryptionException>(StrEq("Unknown encryption mode")));
    // Fails once a mode is added, a sign that MODES above needs it too.
    EXPECT_EQ(TBlockCipherEncryptionBase::getAvailableModes().size(), 2u);
}

TEST(AESTest, SoftwarePathPadding) {
    EXPECT_EQ(padPKCS7(repeated(9, 16), 16), [] {
        TBytes expected = repeated(9, 16);
        // Sixteen bytes, each of value 16: the first argument is the count, the second the value.
        expected.insert(expected.end(), 16, 16);
        return expected;
    }());
    // 13 bytes need 3 more to fill the block, and each added byte holds that number.
    EXPECT_EQ(padPKCS7(repeated(9, 13), 16).size(), 16u);
    EXPECT_EQ(padPKCS7(repeated(9, 13), 16).back(), 3);

    TBytes lastZero = repeated(5, 32);
    lastZero.back() = 0;  // 0 stands for a whole block
    // The last 16 of the 32 bytes are removed although the other 15 of them are 5, so a final 0 is
    // accepted without the rest of the block agreeing.
    EXPECT_EQ(unpadPKCS7(lastZero, 16), repeated(5, 16));
    // A block that is padding throughout would leave no data and is refused. That fits padPKCS7,
    // which does not accept empty data below.
    EXPECT_THAT([] { unpadPKCS7(repeated(16, 16), 16); },
                ThrowsMessage<EBlockCipherEncryptionException>(StrEq("Failed to remove padding")));
    EXPECT_THAT([] { unpadPKCS7(repeated(1, 15), 16); },
                ThrowsMessage<EBlockCipherEncryptionException>(
                    StrEq("Failed to pad data: missing data or invalid data length")));
    EXPECT_THAT([] { padPKCS7(TBytes{}, 16); }, ThrowsMessage<EBlockCipherEncryptionException>(
                                                    StrEq("Failed to pad data: missing data")));
    // A block size of 0 has to be caught before any remainder is taken by it.
    EXPECT_THAT([] { padPKCS7(repeated(1, 3), 0); },
                ThrowsMessage<EBlockCipherEncryptionException>(
                    StrEq("Failed to pad data: invalid blocksize")));
}

}  // namespace
