// Decoding, checking and encoding of UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "framework/lang/Utf8.h"

namespace {

using Quendo::System::Utf8::appendUtf8;
using Quendo::System::Utf8::decodeUtf8;
using Quendo::System::Utf8::findInvalidUtf8;

// Rows sit at the edges of each length: 0x7FF is the last code point in two bytes, 0x800 the first
// in three, and 0xD7FF the last before the surrogates.
TEST(Utf8Test, DecodesWellFormedCharactersOnly) {
    const struct {
        std::string text;
        char32_t codePoint;
        std::size_t length;  // 0: not well-formed
    } cases[] = {
        {"A", 0x41, 1},
        {"\xC2\x80", 0x80, 2},
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE0\xA0\x80", 0x800, 3},
        {"\xED\x9F\xBF", 0xD7FF, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\x80", 0, 0},              // continuation byte
        {"\xC1\xBF", 0, 0},          // overlong two bytes
        {"\xE0\x9F\xBF", 0, 0},      // overlong three bytes
        {"\xED\xA0\x80", 0, 0},      // surrogate
        {"\xF0\x8F\xBF\xBF", 0, 0},  // overlong four bytes
        {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xE2\x82", 0, 0},      // cut short
        {"\xE2\x82\x28", 0, 0},  // third byte no continuation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Decoding starts at index 1, behind the "x", so a decoder that ignored the position would
        // answer length 1 for every row.
        const auto decoded = decodeUtf8("x" + c.text, 1);
        EXPECT_EQ(decoded.length, c.length);
        // Rejected rows carry 0 as a filler code point, so only the length is compared for them.
        if (c.length != 0) {
            EXPECT_EQ(decoded.codePoint, c.codePoint);
        }
        // The index expected is where the bad sequence starts, not its offending byte: in
        // "ok\xE2\x82\x28" the wrong byte is at 4, the answer is 2.
        EXPECT_EQ(findInvalidUtf8("ok" + c.text), c.length != 0 ? std::string::npos : 2U);
    }
}

TEST(Utf8Test, AppendsTheShortestFormAtEveryLengthBoundary) {
    const struct {
        char32_t codePoint;
        // U+0000 needs the explicit count, as a plain "\0" literal would convert to an empty
        // string.
        std::string bytes;
    } cases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE4, "\xC3\xA4"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        // A non-empty start shows that the bytes are appended and nothing already there is
        // replaced.
        std::string out = "x";
        appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

}  // namespace
