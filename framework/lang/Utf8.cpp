/*
 * Finds malformed UTF-8, encodes code points and converts UTF-16 bytes. The check steps through
 * the text with decodeUtf8, whose length 0 marks the first bad position; the conversion joins
 * surrogate pairs and passes each resulting code point to appendUtf8.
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

// Does not check codePoint: a surrogate would come out as three ill-formed bytes, so utf16ToUtf8
// replaces those first. U+20AC takes the three-byte branch and gives E2 82 AC.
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

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian, bool* wellFormed) {
    constexpr char32_t REPLACEMENT = 0xFFFD;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    bool clean = true;
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        // The size test ensures that the second unit is complete. If it is no low surrogate, only
        // the first unit is replaced and the second is read again on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // Together with the loop's own step this skips all four bytes of the pair.
                i += 2;
                continue;
            }
        }
        const bool surrogate = u >= 0xD800 && u <= 0xDFFF;
        clean = clean && !surrogate;
        appendUtf8(out, surrogate ? REPLACEMENT : u);
    }
    // True only for an odd byte count, when one byte is left over.
    if (i < bytes.size()) {
        appendUtf8(out, REPLACEMENT);
        clean = false;
    }
    if (wellFormed != nullptr) *wellFormed = clean;
    return out;
}

}  // namespace Quendo::System::Utf8
