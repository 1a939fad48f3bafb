// The hash base class: plain digests, one-time initialisation and the mode dispatch.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/security/Hash.h"
#include "tests/framework/security/Bytes.h"
#include "tests/framework/security/PlatformCases.h"

namespace {

using Quendo::System::Utils::Hash::ALG_HANDLE_HMAC_FLAG;
using Quendo::System::Utils::Hash::eHASH_ALGORITHM;
using Quendo::System::Utils::Hash::eHASH_MODE;
using Quendo::System::Utils::Hash::EHashException;
using Quendo::System::Utils::Hash::getAlgorithmName;
using Quendo::System::Utils::Hash::TAbstractHash;
using SecurityTest::bytesOf;
using SecurityTest::TBytes;
using SecurityTest::toHex;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

// A hash opened with the given provider flags (plain by default) that counts its
// initialisations; its legacy path answers the data reversed, so a test can tell
// which path ran.
class TCountingDigest final : public TAbstractHash {
public:
    // FFlags is set only after the base constructor has finished, and a virtual call made during
    // that constructor would not reach the override below. The flags therefore have to be asked
    // for later, through getProviderFlags().
    explicit TCountingDigest(eHASH_ALGORITHM algorithm, std::uint32_t flags = 0)
        : TAbstractHash(algorithm), FFlags(flags) {}

    // The key comes last so that it can have a default. Plain hashes get the key "unused", and
    // their digests must come out as if there were none.
    TBytes digest(const TBytes& data, eHASH_MODE mode, const TBytes& key = bytesOf("unused")) {
        return computeHash(data, key, mode);
    }
    std::uint32_t length(eHASH_MODE mode) { return getHashLength(mode); }

    int afterInitializeCalls = 0;
    int legacyInitializeCalls = 0;

protected:
    std::uint32_t getProviderFlags() const override { return FFlags; }
    void afterInitialize() override { ++afterInitializeCalls; }
    void legacyInitialize() override { ++legacyInitializeCalls; }
    // Reversal needs no key and cannot be mistaken for a digest: "abc" comes back as "cba".
    TBytes legacyCompute(const TBytes& data, const TBytes& /*key*/) override {
        return TBytes(data.rbegin(), data.rend());
    }
    // A fixed size that fits the three-byte input of the legacy test; it does not follow the
    // length of the data.
    std::uint32_t legacyOutputSize() override { return 3; }

private:
    std::uint32_t FFlags;
};

TEST(AbstractHashTest, PlainDigestsOfThePublishedMessage) {
    struct TCase {
        eHASH_ALGORITHM algorithm;
        const char* digestOfAbc;  // FIPS 180 / RFC 1321 examples
    };
    const std::vector<TCase> cases = {
        {eHASH_ALGORITHM::MD5, "900150983cd24fb0d6963f7d28e17f72"},
        {eHASH_ALGORITHM::SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {eHASH_ALGORITHM::SHA256,
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(getAlgorithmName(c.algorithm));
        TCountingDigest hash(c.algorithm);
        EXPECT_EQ(toHex(hash.digest(bytesOf("abc"), eHASH_MODE::NEXT_GEN)), c.digestOfAbc);
        // The length counts bytes and the hex text has two characters for each: 16 bytes give 32
        // for MD5, 20 give 40 for SHA1, 32 give 64 for SHA256.
        EXPECT_EQ(hash.length(eHASH_MODE::NEXT_GEN) * 2, std::string(c.digestOfAbc).size());
    }
}

TEST(AbstractHashTest, KeyedHashTakesAnEmptyKeyAsTheEmptySecret) {
    TCountingDigest hmac(eHASH_ALGORITHM::SHA256, ALG_HANDLE_HMAC_FLAG);
    // The explicit {} replaces the default key, so the message and the secret are both empty. This
    // must give a real HMAC value, neither an error nor the plain SHA256 of nothing.
    EXPECT_EQ(toHex(hmac.digest({}, eHASH_MODE::NEXT_GEN, {})),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
    // The same object then takes a key of twenty 0x0b bytes, so the key belongs to the call and
    // must not stick from the one before.
    EXPECT_EQ(toHex(hmac.digest(bytesOf("Hi There"), eHASH_MODE::NEXT_GEN, TBytes(20, 0x0b))),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
}

TEST(AbstractHashTest, EachPathIsInitialisedOnceOnFirstUse) {
    TCountingDigest hash(eHASH_ALGORITHM::SHA256);
    EXPECT_EQ(hash.afterInitializeCalls, 0);
    // Asking for the length is already a first use. It opens the provider, and the two digests
    // that follow must find it open, which leaves the counter at 1.
    hash.length(eHASH_MODE::NEXT_GEN);
    hash.digest(bytesOf("a"), eHASH_MODE::NEXT_GEN);
    hash.digest(bytesOf("b"), eHASH_MODE::NEXT_GEN);
    EXPECT_EQ(hash.afterInitializeCalls, 1);
    EXPECT_EQ(hash.legacyInitializeCalls, 0);

    EXPECT_EQ(hash.digest(bytesOf("abc"), eHASH_MODE::LEGACY), bytesOf("cba"));
    EXPECT_EQ(hash.length(eHASH_MODE::LEGACY), 3u);
    EXPECT_EQ(hash.legacyInitializeCalls, 1);
    // The legacy path has its own initialisation and must not run the hook of the other path
    // again.
    EXPECT_EQ(hash.afterInitializeCalls, 1);
}

TEST(AbstractHashTest, AFailedOpeningKeepsNothingAndIsTriedAgain) {
    const auto unopenable = SecurityTest::unopenableHash();
    TCountingDigest hash(unopenable.algorithm, unopenable.flags);
    // The second round would show a half-opened state left by the first: it has to fail with the
    // same message, not go on with a broken handle.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_THAT([&] { hash.digest(bytesOf("abc"), eHASH_MODE::NEXT_GEN); },
                    ThrowsMessage<EHashException>(StartsWith("Failed to load a CNG provider: ")));
        EXPECT_THAT([&] { hash.length(eHASH_MODE::NEXT_GEN); },
                    ThrowsMessage<EHashException>(StartsWith("Failed to load a CNG provider: ")));
    }
    // The hook runs only after a successful opening, so four failed calls leave it at 0.
    EXPECT_EQ(hash.afterInitializeCalls, 0);
}

TEST(AbstractHashTest, ValuesOutsideTheEnumerationsAreRefused) {
    TCountingDigest hash(eHASH_ALGORITHM::SHA256);
    const auto unknownMode = static_cast<eHASH_MODE>(7);
    EXPECT_THAT([&] { hash.digest(bytesOf("abc"), unknownMode); },
                ThrowsMessage<EHashException>(StrEq("Unknown hash mode")));
    EXPECT_THAT([&] { hash.length(unknownMode); },
                ThrowsMessage<EHashException>(StrEq("Unknown hash mode")));

    // Construction accepts the unknown value without complaint; the refusal comes with the first
    // digest, when the algorithm is needed.
    TCountingDigest unknown(static_cast<eHASH_ALGORITHM>(42));
    EXPECT_THAT([&] { unknown.digest(bytesOf("abc"), eHASH_MODE::NEXT_GEN); },
                ThrowsMessage<EHashException>(StrEq("Unknown hash algorithm")));
}

}  // namespace
