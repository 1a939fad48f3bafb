#include "framework/security/BinaryEncode.h"

#include <exception>

#include "framework/lang/Utf8.h"
#include "framework/security/PlatformCodec.h"

namespace Quendo::System::Utils::BinaryEncode {

namespace {

using PlatformCodec::DECODED_SIZE_FAILED;

std::string unsupportedFormat(std::uint32_t format) {
    return "unsupported format " + std::to_string(format);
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
// stands for each byte sequence). The platforms' decoders alone are more lenient:
// OpenSSL takes "=" anywhere as zero bits, CryptoAPI skips white space and takes
// missing padding, and both take any unused bits.
std::size_t base64DecodedSize(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw EBinaryEncodeException(std::string(DECODED_SIZE_FAILED) +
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
            throw EBinaryEncodeException(std::string(DECODED_SIZE_FAILED) +
                                         "misplaced padding in Base64 text");
        }
        if (base64DigitValue(c) < 0) {
            throw EBinaryEncodeException(std::string(DECODED_SIZE_FAILED) +
                                         "invalid character in Base64 text");
        }
    }
    const int unusedBits = padding == 2 ? 0x0F : padding == 1 ? 0x03 : 0;
    if (!digits.empty() && (base64DigitValue(digits.back()) & unusedBits) != 0) {
        throw EBinaryEncodeException(std::string(DECODED_SIZE_FAILED) +
                                     "bits after the last byte in Base64 text are not zero");
    }
    return text.size() / 4 * 3 - padding;
}

std::string platformEncode(const TBytes& data, std::uint32_t format) {
    switch (format) {
        case FORMAT_BASE64:
            return PlatformCodec::encodeBase64(data);
        case FORMAT_HEXRAW:
            return PlatformCodec::encodeHex(data);
        default:
            throw EBinaryEncodeException(PlatformCodec::ENCODED_SIZE_FAILED +
                                         unsupportedFormat(format));
    }
}

TBytes platformDecode(std::string_view text, std::uint32_t format) {
    switch (format) {
        case FORMAT_BASE64:
            return PlatformCodec::decodeBase64(text, base64DecodedSize(text));
        case FORMAT_HEXRAW:
            return PlatformCodec::decodeHex(text);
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
