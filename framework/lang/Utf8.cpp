/*
 * Walks, measures and writes UTF-8 text. The reading functions step through it with decodeUtf8,
 * whose length 0 marks malformed bytes: findInvalidUtf8 stops there, while counting and cutting go
 * on one byte further.
 */
#include "framework/lang/Utf8.h"

namespace Quendo::System::Utf8 {

std::size_t findInvalidUtf8(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = decodeUtf8(text, i).length;
        if (length == 0) return i;
        i += length;
    }
    return std::string_view::npos;
}

namespace {

// The bytes of the character at pos: a well-formed sequence, or one stray byte.
std::size_t characterLength(std::string_view text, std::size_t pos) noexcept {
    const std::size_t length = decodeUtf8(text, pos).length;
    // Never 0, so the loops that add it always advance. The bytes 61 E2 82 hold a cut-off sequence
    // and count as three characters.
    return length == 0 ? 1 : length;
}

}  // namespace

std::size_t countCharacters(std::string_view text) noexcept {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) ++count;
    return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) noexcept {
    std::size_t end = 0;
    for (; end < text.size() && count > 0; --count) end += characterLength(text, end);
    return text.substr(0, end);
}

// The lead byte tells the sequence length and each later byte carries six bits. U+20AC takes the
// three-byte branch: E0 | 2, 80 | 02 and 80 | 2C give E2 82 AC.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace Quendo::System::Utf8
