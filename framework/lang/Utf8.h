#pragma once
// Checks and encoding of UTF-8 text.

#include <cstddef>
#include <string>
#include <string_view>

namespace Quendo::System::Utf8 {

// The byte-order mark that may open UTF-8 text (U+FEFF).
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// The offset of the first byte that does not belong to well-formed UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF), or npos.
std::size_t findInvalidUtf8(std::string_view text) noexcept;

inline bool isValidUtf8(std::string_view text) noexcept {
    return findInvalidUtf8(text) == std::string_view::npos;
}

// Appends the UTF-8 bytes of codePoint (at most U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace Quendo::System::Utf8
