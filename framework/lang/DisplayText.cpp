#include "framework/lang/DisplayText.h"

#include "framework/lang/Utf8.h"
#include "platform/FileSystem.h"

namespace Quendo::System::DisplayText {
namespace {

using Utf8::decodeUtf8;

// A backslash is escaped where it can be part of a name, not where it is the delimiter.
constexpr bool ESCAPES_BACKSLASH = Platform::BACKSLASH_IN_NAMES;

// The C escape of a control character, or 0 when it is written in octal.
char shortEscape(unsigned char byte) noexcept {
    switch (byte) {
        case '\a':
            return 'a';
        case '\b':
            return 'b';
        case '\t':
            return 't';
        case '\n':
            return 'n';
        case '\v':
            return 'v';
        case '\f':
            return 'f';
        case '\r':
            return 'r';
        default:
            return 0;
    }
}

bool isControl(char32_t codePoint) noexcept {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// The bytes at pos that escaping writes as octal: a C1 character's two bytes or
// one byte outside well-formed UTF-8; 0 when the character at pos is kept (or has
// a short escape).
std::size_t octalBytes(std::string_view text, std::size_t pos, std::size_t& length) noexcept {
    const auto decoded = decodeUtf8(text, pos);
    if (decoded.length == 0) {
        length = 1;
        return 1;
    }
    length = decoded.length;
    if (!isControl(decoded.codePoint)) return 0;
    if (decoded.codePoint < 0x80 && shortEscape(static_cast<unsigned char>(text[pos])) != 0) {
        return 0;
    }
    return decoded.length;
}

void appendOctal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

bool needsEscaping(std::string_view name) noexcept {
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if ((ESCAPES_BACKSLASH && byte == '\\') || byte < 0x20 || byte == 0x7F) return true;
        if (byte < 0x80) {
            ++i;
            continue;
        }
        const auto decoded = decodeUtf8(name, i);
        if (decoded.length == 0 || isControl(decoded.codePoint)) return true;
        i += decoded.length;
    }
    return false;
}

std::string escapeName(std::string_view name) {
    if (!needsEscaping(name)) return std::string(name);
    std::string out;
    out.reserve(name.size() + 8);
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (ESCAPES_BACKSLASH && byte == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (const char letter = byte < 0x20 ? shortEscape(byte) : 0; letter != 0) {
            out += '\\';
            out += letter;
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (octalBytes(name, i, length) == 0) {
            out.append(name.substr(i, length));
        } else {
            for (std::size_t k = 0; k < length; ++k) {
                appendOctal(out, static_cast<unsigned char>(name[i + k]));
            }
        }
        i += length;
    }
    return out;
}

namespace {

// The columns of the character at pos and, in length, its bytes.
std::size_t columnsAt(std::string_view text, std::size_t pos, std::size_t& length) noexcept {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x20 && shortEscape(byte) != 0) {
        length = 1;
        return 2;
    }
    if (const std::size_t octal = octalBytes(text, pos, length); octal > 0) return 4 * octal;
    return characterWidth(decodeUtf8(text, pos).codePoint);
}

}  // namespace

std::size_t displayWidth(std::string_view text) noexcept {
    std::size_t columns = 0;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        columns += columnsAt(text, i, length);
    }
    return columns;
}

std::string_view firstColumns(std::string_view text, std::size_t columns) noexcept {
    std::size_t end = 0;
    std::size_t used = 0;
    while (end < text.size()) {
        std::size_t length = 0;
        const std::size_t width = columnsAt(text, end, length);
        if (used + width > columns) break;
        used += width;
        end += length;
    }
    return text.substr(0, end);
}

}  // namespace Quendo::System::DisplayText
