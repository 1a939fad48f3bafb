// Base64url: the token alphabet, dropped padding, and text lengths that cannot be
// Base64.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/security/Base64UrlEncoding.h"
#include "tests/framework/security/Bytes.h"

namespace {

using Quendo::System::Utils::Base64UrlEncoding::TBase64UrlEncoding;
using Quendo::System::Utils::BinaryEncode::EBinaryEncodeException;
using SecurityTest::allByteValues;
using SecurityTest::bytesOf;
using SecurityTest::fromHex;
using SecurityTest::TBytes;
using testing::IsEmpty;
using testing::StartsWith;
using testing::ThrowsMessage;

// 30 bytes are ten groups of three, so the text has no padding to drop and can be compared as
// published. The line break and the space in the header are part of it and have to survive
// unchanged.
TEST(Base64UrlEncodingTest, TokenHeaderBothWays) {
    // The JOSE header of RFC 7519's example token: 30 bytes, 40 characters.
    const TBytes header = bytesOf("{\"typ\":\"JWT\",\r\n \"alg\":\"HS256\"}");
    // Guards the literal: a changed escape or space would alter the length and make the
    // comparisons below misleading.
    ASSERT_EQ(header.size(), 30u);
    const TBase64UrlEncoding url;
    EXPECT_EQ(url.base64UrlEncode(header), "eyJ0eXAiOiJKV1QiLA0KICJhbGciOiJIUzI1NiJ9");
    EXPECT_EQ(url.base64UrlDecode("eyJ0eXAiOiJKV1QiLA0KICJhbGciOiJIUzI1NiJ9"), header);
}

TEST(Base64UrlEncodingTest, UrlAlphabetWithoutPadding) {
    // FB EF FF and FF are the values that give "++//" and "/w==" in standard Base64. Here they
    // show both replaced letters, "-" and "_", as well as the padding being left off.
    const std::vector<std::pair<TBytes, const char*>> vectors = {
        {fromHex("fbefff"), "--__"}, {fromHex("ff"), "_w"},    {bytesOf("f"), "Zg"},
        {bytesOf("fo"), "Zm8"},      {bytesOf("foo"), "Zm9v"},
    };
    const TBase64UrlEncoding url;
    for (const auto& [bytes, text] : vectors) {
        SCOPED_TRACE(text);
        EXPECT_EQ(url.base64UrlEncode(bytes), text);
        EXPECT_EQ(url.base64UrlDecode(text), bytes);
    }
    // Padded text decodes as well.
    EXPECT_EQ(url.base64UrlDecode("Zg=="), bytesOf("f"));
    // Padding and the replaced letters together: the text must be translated, but not be padded a
    // second time.
    EXPECT_EQ(url.base64UrlDecode("_w=="), fromHex("ff"));
}

TEST(Base64UrlEncodingTest, EveryLengthRoundTripsInTheUrlAlphabet) {
    const TBase64UrlEncoding url;
    // Steps of five bytes pass through each remainder of a division by three: 5 leaves 2, 10
    // leaves 1, 15 leaves 0. The last step has 320 bytes, enough for all byte values.
    for (std::size_t length = 0; length <= 64; ++length) {
        SCOPED_TRACE(length);
        const TBytes data = allByteValues(length * 5);
        const std::string text = url.base64UrlEncode(data);
        EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
        EXPECT_EQ(url.base64UrlDecode(text), data);
    }
    EXPECT_THAT(url.base64UrlDecode(""), IsEmpty());
}

// Three of the texts have five characters and "Z" has one. A single character beyond a group of
// four carries six bits, too few for a byte, so no amount of padding can complete it. "Zm 9" has a
// valid length and fails because of the space.
TEST(Base64UrlEncodingTest, TextThatCannotBeBase64IsRefused) {
    const TBase64UrlEncoding url;
    for (const char* text : {"Z", "Zm9vY", "Zm9v!", "Zg===", "Zm 9"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT([&] { url.base64UrlDecode(text); },
                    ThrowsMessage<EBinaryEncodeException>(
                        StartsWith("Failed to query size of decoded output: ")));
    }
}

}  // namespace
