#pragma once
// Checks, decoding and encoding of UTF-8 text.

#include <cstddef>
#include <string>
#include <string_view>

namespace Quendo::System::Utf8 {

// The byte-order mark that may open UTF-8 text (U+FEFF).
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// One character of UTF-8 text; length 0 when the bytes are not well-formed there.
struct TDecodedChar {
    char32_t codePoint;
    std::size_t length;
};

// The character that starts at pos (pos < text.size()). Well-formed means no overlong
// form, no surrogate, nothing above U+10FFFF and the whole sequence inside text.
// Inline: the filter masks decode every name they are asked about.
inline TDecodedChar decodeUtf8(std::string_view text, std::size_t pos) noexcept {
    const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
    const unsigned char lead = byteAt(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    unsigned char low = 0x80;  // allowed range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0FU;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07U;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return {0, 0};
    }
    if (text.size() - pos < length) return {0, 0};
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byteAt(k);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return {0, 0};
        codePoint = codePoint << 6 | (b & 0x3FU);
    }
    return {codePoint, length};
}

// The offset of the first byte that does not belong to well-formed UTF-8, or npos.
std::size_t findInvalidUtf8(std::string_view text) noexcept;

inline bool isValidUtf8(std::string_view text) noexcept {
    return findInvalidUtf8(text) == std::string_view::npos;
}

// Appends the UTF-8 bytes of codePoint (at most U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

// UTF-16 text (without its byte-order mark) as UTF-8; unpaired surrogates and a
// dangling odd byte become U+FFFD. wellFormed, when given, tells whether there were
// none.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian, bool* wellFormed = nullptr);

}  // namespace Quendo::System::Utf8
