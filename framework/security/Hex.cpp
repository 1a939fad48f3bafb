/*
 * Converts bytes to hexadecimal text and back. The overrides at the top steer the base class to
 * its platform codec and tell it the text format; the two legacy methods are a self-contained
 * codec that works digit by digit.
 */
#include "framework/security/Hex.h"

namespace Quendo::System::Utils::Hex {

namespace {

constexpr char DIGITS[] = "0123456789abcdef";

// Maps one digit of either case to 0..15, so 'b' and 'B' both give 11.
std::uint8_t nibble(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    throw BinaryEncode::EBinaryEncodeException("Invalid character in hexadecimal string");
}

}  // namespace

// The platform codec is always there on the systems this builds for.
bool THexEncoding::isLegacy() const {
    return false;
}

std::uint32_t THexEncoding::getFormatFlags() const {
    return BinaryEncode::FORMAT_HEXRAW;
}

// The high half of a byte goes first: 0x3A becomes "3a".
std::string THexEncoding::legacyEncode(const TBytes& data) const {
    std::string text;
    text.reserve(data.size() * 2);
    for (const std::uint8_t byte : data) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0x0F];
    }
    return text;
}

TBytes THexEncoding::legacyDecode(std::string_view text) const {
    if (text.size() % 2 != 0) {
        throw BinaryEncode::EBinaryEncodeException("Invalid hexadecimal string");
    }
    TBytes bytes;
    bytes.reserve(text.size() / 2);
    // The even length checked above keeps i + 1 in range. "3A" gives 3 << 4 | 10 = 58; empty text
    // gives no bytes.
    for (std::size_t i = 0; i < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(nibble(text[i]) << 4 | nibble(text[i + 1])));
    }
    return bytes;
}

}  // namespace Quendo::System::Utils::Hex
