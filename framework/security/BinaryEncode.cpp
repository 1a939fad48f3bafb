#include "framework/security/BinaryEncode.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>
#include <exception>

#include "framework/lang/Utf8.h"
#include "framework/security/OpenSSLError.h"

namespace Quendo::System::Utils::BinaryEncode {

namespace {

using OpenSSLError::clearOpenSSLErrors;
using OpenSSLError::getOpenSSLErrorText;

const std::string ENCODED_SIZE_FAILED = "Failed to query size of encoded output: ";
const std::string ENCODE_FAILED = "Failed to encode data: ";
const std::string DECODED_SIZE_FAILED = "Failed to query size of decoded output: ";
const std::string DECODE_FAILED = "Failed to decode data: ";

// OpenSSL's block codec takes an int length, so long input goes in slices; the
// encoding slice is a whole number of 3-byte groups, the decoding slice the text
// of exactly that many groups.
constexpr std::size_t BASE64_SLICE = 3 * 16384;
constexpr std::size_t BASE64_TEXT_SLICE = BASE64_SLICE / 3 * 4;

std::string unsupportedFormat(std::uint32_t format) {
    return "unsupported format " + std::to_string(format);
}

std::string base64Encode(const TBytes& data) {
    std::string text((data.size() + 2) / 3 * 4, '\0');
    std::size_t out = 0;
    for (std::size_t in = 0; in < data.size(); in += BASE64_SLICE) {
        const std::size_t length = std::min(BASE64_SLICE, data.size() - in);
        const std::size_t expected = (length + 2) / 3 * 4;
        // Writes expected characters and a terminating NUL, which the next slice or
        // the string's own terminator takes.
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + out),
                                            data.data() + in, static_cast<int>(length));
        if (written != static_cast<int>(expected)) {
            throw EBinaryEncodeException(ENCODE_FAILED + getOpenSSLErrorText());
        }
        out += expected;
    }
    return text;
}

// The digit's six bits, or -1 for a character outside the alphabet.
int base64DigitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The number of bytes text decodes to. Only the canonical form is accepted: groups
// of four alphabet characters, of which the last group may end in "=" or "==", and
// the bits of the last digit that belong to no byte are zero (so that one text
// stands for each byte sequence). OpenSSL's block decoder alone would take "="
// anywhere as zero bits, and any unused bits.
std::size_t base64DecodedSize(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw EBinaryEncodeException(DECODED_SIZE_FAILED +
                                     "Base64 text length is not a multiple of 4");
    }
    std::size_t padding = 0;
    if (text.ends_with("==")) {
        padding = 2;
    } else if (text.ends_with('=')) {
        padding = 1;
    }
    const std::string_view digits = text.substr(0, text.size() - padding);
    for (const char c : digits) {
        if (c == '=') {
            throw EBinaryEncodeException(DECODED_SIZE_FAILED + "misplaced padding in Base64 text");
        }
        if (base64DigitValue(c) < 0) {
            throw EBinaryEncodeException(DECODED_SIZE_FAILED + "invalid character in Base64 text");
        }
    }
    const int unusedBits = padding == 2 ? 0x0F : padding == 1 ? 0x03 : 0;
    if (!digits.empty() && (base64DigitValue(digits.back()) & unusedBits) != 0) {
        throw EBinaryEncodeException(DECODED_SIZE_FAILED +
                                     "bits after the last byte in Base64 text are not zero");
    }
    return text.size() / 4 * 3 - padding;
}

TBytes base64Decode(std::string_view text) {
    const std::size_t size = base64DecodedSize(text);
    TBytes bytes(text.size() / 4 * 3);
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size(); in += BASE64_TEXT_SLICE) {
        const std::size_t length = std::min(BASE64_TEXT_SLICE, text.size() - in);
        const int written = EVP_DecodeBlock(
            bytes.data() + out, reinterpret_cast<const unsigned char*>(text.data() + in),
            static_cast<int>(length));
        if (written != static_cast<int>(length / 4 * 3)) {
            throw EBinaryEncodeException(DECODE_FAILED + getOpenSSLErrorText());
        }
        out += length / 4 * 3;
    }
    bytes.resize(size);  // the block decoder writes padding as zero bytes
    return bytes;
}

std::string hexEncode(const TBytes& data) {
    std::size_t length = 0;  // OpenSSL counts the terminating NUL
    if (OPENSSL_buf2hexstr_ex(nullptr, 0, &length, data.data(), data.size(), '\0') != 1) {
        throw EBinaryEncodeException(ENCODED_SIZE_FAILED + getOpenSSLErrorText());
    }
    std::string text(length, '\0');
    const int encoded =
        OPENSSL_buf2hexstr_ex(text.data(), text.size(), &length, data.data(), data.size(), '\0');
    if (encoded != 1 || length != data.size() * 2 + 1) {
        throw EBinaryEncodeException(ENCODE_FAILED + getOpenSSLErrorText());
    }
    text.resize(data.size() * 2);
    // OpenSSL writes upper-case digits; the format's digits are lower-case.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

TBytes hexDecode(std::string_view text) {
    // OpenSSL reads up to the first NUL, which would cut the text short unnoticed.
    if (text.find('\0') != std::string_view::npos) {
        throw EBinaryEncodeException(DECODED_SIZE_FAILED + "NUL character in hexadecimal text");
    }
    const std::string terminated(text);
    std::size_t length = 0;
    if (OPENSSL_hexstr2buf_ex(nullptr, 0, &length, terminated.c_str(), '\0') != 1) {
        throw EBinaryEncodeException(DECODED_SIZE_FAILED + getOpenSSLErrorText());
    }
    TBytes bytes(length);
    const int decoded =
        OPENSSL_hexstr2buf_ex(bytes.data(), bytes.size(), &length, terminated.c_str(), '\0');
    if (decoded != 1 || length != bytes.size()) {
        throw EBinaryEncodeException(DECODE_FAILED + getOpenSSLErrorText());
    }
    return bytes;
}

std::string platformEncode(const TBytes& data, std::uint32_t format) {
    clearOpenSSLErrors();
    switch (format) {
        case FORMAT_BASE64:
            return base64Encode(data);
        case FORMAT_HEXRAW:
            return hexEncode(data);
        default:
            throw EBinaryEncodeException(ENCODED_SIZE_FAILED + unsupportedFormat(format));
    }
}

TBytes platformDecode(std::string_view text, std::uint32_t format) {
    clearOpenSSLErrors();
    switch (format) {
        case FORMAT_BASE64:
            return base64Decode(text);
        case FORMAT_HEXRAW:
            return hexDecode(text);
        default:
            throw EBinaryEncodeException(DECODED_SIZE_FAILED + unsupportedFormat(format));
    }
}

}  // namespace

std::string TBinaryEncode::encode(const TBytes& data) const {
    if (data.empty()) return {};
    return isLegacy() ? legacyEncode(data) : platformEncode(data, getFormatFlags());
}

TBytes TBinaryEncode::decode(std::string_view text) const {
    if (text.empty()) return {};
    return isLegacy() ? legacyDecode(text) : platformDecode(text, getFormatFlags());
}

TBytes TBinaryEncode::decode(const TBytes& utf8Text) const {
    const std::size_t invalid = Quendo::System::Utf8::findInvalidUtf8(
        std::string_view(reinterpret_cast<const char*>(utf8Text.data()), utf8Text.size()));
    if (invalid != std::string::npos) {
        const Exception cause("invalid UTF-8 sequence at byte offset " + std::to_string(invalid));
        throw EBinaryEncodeException(
            "Failed to convert encoded data to bytes: \r\n" + cause.getMessage(),
            std::make_exception_ptr(cause));
    }
    return decode(
        std::string_view(reinterpret_cast<const char*>(utf8Text.data()), utf8Text.size()));
}

TBytes TBinaryEncode::encodeToUTF8Bytes(const TBytes& data) const {
    const std::string text = encode(data);
    return TBytes(text.begin(), text.end());
}

}  // namespace Quendo::System::Utils::BinaryEncode
