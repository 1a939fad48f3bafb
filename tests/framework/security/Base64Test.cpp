// Standard Base64: the published vectors, long input, malformed text, and the
// missing own codec.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/security/Base64.h"
#include "tests/framework/security/Bytes.h"

namespace {

using Quendo::System::ENoConstructException;
using Quendo::System::Utils::Base64::TBase64Encoding;
using Quendo::System::Utils::BinaryEncode::EBinaryEncodeException;
using SecurityTest::allByteValues;
using SecurityTest::bytesOf;
using SecurityTest::fromHex;
using SecurityTest::TBytes;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

// One pair, used in both directions: bytes must encode to text, and text must decode to the same
// bytes.
struct TVector {
    TBytes bytes;
    const char* text;
};

// The lengths from 0 to 6 cover each remainder of a division by three: one byte left over gives
// two padding characters, two bytes give one, none gives none. FB EF FF splits into the six-bit
// values 62, 62, 63, 63, which gives "++//".
TEST(Base64EncodingTest, PublishedVectorsBothWays) {
    const std::vector<TVector> vectors = {
        // RFC 4648, section 10
        {bytesOf(""), ""},
        {bytesOf("f"), "Zg=="},
        {bytesOf("fo"), "Zm8="},
        {bytesOf("foo"), "Zm9v"},
        {bytesOf("foob"), "Zm9vYg=="},
        {bytesOf("fooba"), "Zm9vYmE="},
        {bytesOf("foobar"), "Zm9vYmFy"},
        // the last two letters of the alphabet
        {fromHex("fbefff"), "++//"},
        {fromHex("ff"), "/w=="},
        {fromHex("000000"), "AAAA"},
    };
    const TBase64Encoding base64;
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.text);
        EXPECT_EQ(base64.encode(v.bytes), v.text);
        EXPECT_EQ(base64.decode(v.text), v.bytes);
    }
}

// Long input is coded in slices; lengths around the slice size and all byte values.
TEST(Base64EncodingTest, LongInputRoundTrips) {
    const TBase64Encoding base64;
    // 49152 is 3 * 16384. A slice whose length is not a multiple of three would put padding in the
    // middle of the text, so the lengths just below and above are tested too. 256 is the shortest
    // length that has room for all byte values.
    for (const std::size_t length : {std::size_t{256}, std::size_t{49151}, std::size_t{49152},
                                     std::size_t{49153}, std::size_t{100001}}) {
        SCOPED_TRACE(length);
        const TBytes data = allByteValues(length);
        const std::string text = base64.encode(data);
        // Rounds up to whole groups of three: 49153 bytes give 49155 / 3 = 16385 groups, hence
        // 65540 characters.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        // Catches a string terminator that was counted into the length, at the end or between two
        // slices.
        EXPECT_EQ(text.find('\0'), std::string::npos);
        EXPECT_EQ(base64.decode(text), data);
    }
}

TEST(Base64EncodingTest, MalformedTextIsRefused) {
    // The texts are std::string so that the one with NUL keeps its four characters. In "QUJ=" the
    // J stands for 001001, and its last two bits belong to no byte; the accepted spelling of those
    // two bytes is "QUI=". In the same way "QR==" has to be "QQ==".
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no padding", "Zg"},
        {"short padding", "Zg="},
        {"three padding characters", "Z==="},
        {"padding only", "===="},
        {"padding inside", "Zg==Zg=="},
        {"padding in front", "=Zg="},
        {"padding then digit", "Zg=a"},
        {"line break", "Zm9v\nZm9v"},
        {"space", "Zm 9"},
        {"Base64url alphabet", "Zm9-"},
        {"non-ASCII", "Zm\xC3\xA4"},
        {"NUL", std::string("Zm9\0", 4)},
        // Only one text stands for each byte sequence: unused bits must be zero.
        {"bits after the last byte, one padding", "QUJ="},
        {"bits after the last byte, two padding", "QR=="},
    };
    const TBase64Encoding base64;
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // clang 14 cannot capture a structured binding.
        const auto& input = text;
        // The text is refused while the output size is being determined, before any byte is
        // decoded. What follows the prefix is left open.
        EXPECT_THAT([&] { base64.decode(input); },
                    ThrowsMessage<EBinaryEncodeException>(
                        StartsWith("Failed to query size of decoded output: ")));
    }
}

class TLegacyBase64Encoding final : public TBase64Encoding {
protected:
    // Switches the inherited encode and decode to the own implementation, which is the only way
    // these tests reach that branch.
    bool isLegacy() const override { return true; }
};

// Both inputs are valid, so the exception can only come from the missing codec. It is also of
// another type than the one for malformed text.
TEST(Base64EncodingTest, ThereIsNoOwnCodec) {
    const TLegacyBase64Encoding legacy;
    EXPECT_THAT([&] { legacy.encode(bytesOf("f")); },
                ThrowsMessage<ENoConstructException>(StrEq("legacy implementation not supported")));
    EXPECT_THAT([&] { legacy.decode("Zg=="); },
                ThrowsMessage<ENoConstructException>(StrEq("legacy implementation not supported")));
}

}  // namespace
