// What every encoding inherits: empty input, decoding UTF-8 bytes, the UTF-8 bytes
// of the encoded text, and a format the platform codec does not know.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/security/Base64.h"
#include "framework/security/BinaryEncode.h"
#include "framework/security/Hex.h"
#include "tests/framework/security/Bytes.h"

namespace {

using Quendo::System::Utils::Base64::TBase64Encoding;
using Quendo::System::Utils::BinaryEncode::EBinaryEncodeException;
using Quendo::System::Utils::BinaryEncode::TBinaryEncode;
using Quendo::System::Utils::Hex::THexEncoding;
using SecurityTest::bytesOf;
using SecurityTest::TBytes;
using testing::IsEmpty;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;

// Overrides the isLegacy hook alone, so encode and decode are still the inherited ones and any
// difference in behaviour comes from that one answer.
class TLegacyHexEncoding final : public THexEncoding {
protected:
    bool isLegacy() const override { return true; }
};
// The case list calls this one Base64 without an own codec, and it is given nothing but empty
// input, so the test pins that empty input gets its answer even where the legacy flag is set for
// Base64.
class TLegacyBase64Encoding final : public TBase64Encoding {
protected:
    bool isLegacy() const override { return true; }
};
// Asks the platform codec for a format it does not offer.
class TUnknownFormatEncoding final : public THexEncoding {
protected:
    // The 3 reappears in both messages of the last test, so a change here has to be made there
    // too.
    std::uint32_t getFormatFlags() const override { return 3; }
};

TEST(BinaryEncodeTest, EmptyInputGivesEmptyOutputInEveryEncoding) {
    // The pairs are copied out of the braced list, which is why the encoders are held by
    // shared_ptr; a unique_ptr cannot be copied from an initializer list.
    const std::vector<std::pair<const char*, std::shared_ptr<TBinaryEncode>>> encoders = {
        {"Base64", std::make_shared<TBase64Encoding>()},
        {"hex", std::make_shared<THexEncoding>()},
        {"own hex codec", std::make_shared<TLegacyHexEncoding>()},
        {"Base64 without own codec", std::make_shared<TLegacyBase64Encoding>()},
        {"unknown format", std::make_shared<TUnknownFormatEncoding>()},
    };
    for (const auto& [name, encoder] : encoders) {
        SCOPED_TRACE(name);
        // The unknown format has to pass here as well, although the last test shows it failing for
        // one byte. Empty input must therefore be answered before the platform codec is asked for
        // a size.
        EXPECT_EQ(encoder->encode({}), "");
        EXPECT_THAT(encoder->encodeToUTF8Bytes({}), IsEmpty());
        // The argument types are spelled out to pick the text overload here and the byte overload
        // on the next line; a bare {} would fit both.
        EXPECT_THAT(encoder->decode(std::string()), IsEmpty());
        EXPECT_THAT(encoder->decode(TBytes{}), IsEmpty());
    }
}

TEST(BinaryEncodeTest, Utf8BytesInAndOut) {
    const TBase64Encoding base64;
    // Three bytes are 24 bits, or four groups of six, so "foo" gives exactly four characters and
    // no padding.
    EXPECT_EQ(base64.encodeToUTF8Bytes(bytesOf("foo")), bytesOf("Zm9v"));
    EXPECT_EQ(base64.decode(bytesOf("Zm9vYmFy")), bytesOf("foobar"));

    // Well-formed UTF-8 passes the conversion and is then judged by the codec.
    EXPECT_THAT([&] { base64.decode(bytesOf("Zm\xC3\xA4")); },
                ThrowsMessage<EBinaryEncodeException>(
                    StartsWith("Failed to query size of decoded output: ")));
}

TEST(BinaryEncodeTest, BytesThatAreNotUtf8AreRefusedWithTheirOffset) {
    struct TCase {
        const char* name;
        std::string bytes;
        // Counted from zero to the start of the bad sequence, not to the byte that breaks it. In
        // "cut short" the five characters Zm9vY take offsets 0 to 4 and E2 stands at 5, so 5 is
        // expected although the input ends two bytes later.
        std::size_t offset;
    };
    const std::vector<TCase> cases = {
        {"lone continuation byte", "Zm\x80v", 2},
        {"overlong form", "Zm9v\xC0\x80", 4},
        {"surrogate", "\xED\xA0\x80", 0},
        {"above U+10FFFF", "Zm9v\xF4\x90\x80\x80", 4},
        {"lead byte F5", "\xF5\x80\x80\x80", 0},
        {"cut short", "Zm9vY\xE2\x82", 5},
        {"cut short by another lead byte", "\xE2\xC3\xA4", 0},
    };
    // Most of these inputs hold characters that are not hex digits either, so the expected message
    // also shows that the UTF-8 conversion runs before the codec looks at the text.
    const THexEncoding hex;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written out as try and catch because the inner exception is checked besides the message.
        try {
            hex.decode(bytesOf(c.bytes));
            // Reached only when decode returns normally; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const EBinaryEncodeException& e) {
            EXPECT_EQ(e.getMessage(),
                      "Failed to convert encoded data to bytes: \r\ninvalid UTF-8 sequence at "
                      "byte offset " +
                          std::to_string(c.offset));
            EXPECT_TRUE(e.getInnerException() != nullptr);
        }
    }
}

TEST(BinaryEncodeTest, AFormatThePlatformCodecDoesNotOfferIsAnError) {
    const TUnknownFormatEncoding encoder;
    EXPECT_THAT([&] { encoder.encode(bytesOf("x")); },
                ThrowsMessage<EBinaryEncodeException>(
                    StrEq("Failed to query size of encoded output: unsupported format 3")));
    // "78" is well-formed hex for "x", so the format is the only thing left to refuse.
    EXPECT_THAT([&] { encoder.decode("78"); },
                ThrowsMessage<EBinaryEncodeException>(
                    StrEq("Failed to query size of decoded output: unsupported format 3")));
}

}  // namespace
