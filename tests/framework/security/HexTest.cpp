// Hexadecimal text: the published vectors, the platform codec against the own
// codec, and malformed text for both.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/security/Hex.h"
#include "tests/framework/security/Bytes.h"

namespace {

using Quendo::System::Utils::BinaryEncode::EBinaryEncodeException;
using Quendo::System::Utils::Hex::THexEncoding;
using SecurityTest::allByteValues;
using SecurityTest::bytesOf;
using SecurityTest::TBytes;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

// BinaryEncodeTest.cpp has a class of the same name; the unnamed namespace around each keeps them
// apart when both are linked into one program.
class TLegacyHexEncoding final : public THexEncoding {
protected:
    bool isLegacy() const override { return true; }
};

// Works on its own copy, so the caller's vector stays in upper case. Only A to Z move, by 32: 'F'
// is 70 and becomes 102, 'f'. Digits stay as they are, and the result does not depend on the
// locale.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

TEST(HexEncodingTest, PublishedVectorsWithBothCodecs) {
    const std::vector<std::pair<TBytes, std::string>> vectors = {
        // RFC 4648, section 10 (Base16, written there in upper case)
        {bytesOf(""), ""},
        {bytesOf("f"), "66"},
        {bytesOf("fo"), "666F"},
        {bytesOf("foo"), "666F6F"},
        {bytesOf("foob"), "666F6F62"},
        {bytesOf("fooba"), "666F6F6261"},
        {bytesOf("foobar"), "666F6F626172"},
        {TBytes{0x00, 0xAB}, "00AB"},
    };
    const THexEncoding platform;
    const TLegacyHexEncoding own;
    for (const auto& [bytes, upper] : vectors) {
        SCOPED_TRACE(upper);
        // The cast is needed because a braced list in a range-for must have one element type, and
        // &own would otherwise be a pointer to the derived class.
        for (const THexEncoding* hex : {&platform, static_cast<const THexEncoding*>(&own)}) {
            // Encoding writes lower case only, while decoding takes both: "666F" is expected as
            // "666f" here, and both spellings must decode to "fo" below.
            EXPECT_EQ(hex->encode(bytes), lower(upper));
            EXPECT_EQ(hex->decode(upper), bytes);
            EXPECT_EQ(hex->decode(lower(upper)), bytes);
        }
    }
}

TEST(HexEncodingTest, BothCodecsAgreeOnEveryByteValue) {
    const TBytes data = allByteValues(1024);
    const std::string text = THexEncoding().encode(data);
    // Two digits for each of the 1024 bytes.
    EXPECT_EQ(text.size(), 2048u);
    // The platform's text is the reference: the own codec must produce the same characters, and
    // below both must read them back.
    EXPECT_EQ(TLegacyHexEncoding().encode(data), text);
    EXPECT_EQ(THexEncoding().decode(text), data);
    EXPECT_EQ(TLegacyHexEncoding().decode(text), data);
}

TEST(HexEncodingTest, MalformedTextIsRefusedByThePlatformCodec) {
    // The NUL case needs its explicit length, since a plain literal would end after "ab" and be
    // valid. With four characters the length is even, so the NUL itself has to be refused.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"one digit", "0"},        {"odd length", "abc"},
        {"letter after f", "0g"},  {"prefix", "0x12"},
        {"separator", "00 ab"},    {"colons", "00:ab"},
        {"non-ASCII", "\xC3\xA4"}, {"NUL", std::string("ab\0c", 4)},
    };
    const THexEncoding hex;
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // clang 14 cannot capture a structured binding.
        const auto& input = text;
        // Text is refused in the size query already, before any output exists. Only the prefix is
        // fixed; the reason behind it is left open.
        EXPECT_THAT([&] { hex.decode(input); }, ThrowsMessage<EBinaryEncodeException>(StartsWith(
                                                    "Failed to query size of decoded output: ")));
    }
}

TEST(HexEncodingTest, MalformedTextIsRefusedByTheOwnCodec) {
    // The first message belongs to an odd number of characters, the second to an even number with
    // something other than a digit among them. "0g" and "g0" put the bad character in either half
    // of a byte, and C3 A4 counts as two characters because the text is taken bytewise.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"0", "Invalid hexadecimal string"},
        {"abc", "Invalid hexadecimal string"},
        {"0g", "Invalid character in hexadecimal string"},
        {"g0", "Invalid character in hexadecimal string"},
        {"00 a", "Invalid character in hexadecimal string"},
        {"\xC3\xA4", "Invalid character in hexadecimal string"},
        {std::string("a\0", 2), "Invalid character in hexadecimal string"},
    };
    const TLegacyHexEncoding hex;
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        // clang 14 cannot capture a structured binding.
        const auto& input = text;
        // The own codec's texts are fixed, so they are compared in full, unlike the platform's
        // above.
        EXPECT_THAT([&] { hex.decode(input); },
                    ThrowsMessage<EBinaryEncodeException>(StrEq(message)));
    }
}

}  // namespace
