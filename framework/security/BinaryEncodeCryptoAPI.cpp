#include <windows.h>
// windows.h first: it defines the types the others use.
#include <wincrypt.h>

#include <limits>

#include "framework/security/PlatformCodec.h"
#include "framework/security/WindowsErrorText.h"

namespace Quendo::System::Utils::BinaryEncode::PlatformCodec {

namespace {

using WindowsErrorText::getLastErrorText;

[[noreturn]] void fail(const char* step) {
    throw EBinaryEncodeException(step + getLastErrorText());
}

// The CryptoAPI codecs count in DWORD.
DWORD checkedLength(std::size_t length, const char* step) {
    if (length > std::numeric_limits<DWORD>::max() / 2) {
        throw EBinaryEncodeException(std::string(step) + "input too long");
    }
    return static_cast<DWORD>(length);
}

std::string encodeAs(const TBytes& data, DWORD format) {
    const DWORD flags = format | CRYPT_STRING_NOCRLF;
    const DWORD length = checkedLength(data.size(), ENCODED_SIZE_FAILED);
    DWORD size = 0;  // counts the terminating NUL
    if (!CryptBinaryToStringA(data.data(), length, flags, nullptr, &size) || size == 0) {
        fail(ENCODED_SIZE_FAILED);
    }
    std::string text(size, '\0');
    if (!CryptBinaryToStringA(data.data(), length, flags, text.data(), &size)) {
        fail(ENCODE_FAILED);
    }
    text.resize(size);  // now without the NUL
    return text;
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string encodeBase64(const TBytes& data) {
    return encodeAs(data, CRYPT_STRING_BASE64);
}

TBytes decodeBase64(std::string_view text, std::size_t size) {
    const DWORD length = checkedLength(text.size(), DECODED_SIZE_FAILED);
    DWORD decodedSize = 0;
    DWORD format = 0;
    if (!CryptStringToBinaryA(text.data(), length, CRYPT_STRING_BASE64, nullptr, &decodedSize,
                              nullptr, &format)) {
        fail(DECODED_SIZE_FAILED);
    }
    TBytes bytes(decodedSize);
    if (!CryptStringToBinaryA(text.data(), length, CRYPT_STRING_BASE64, bytes.data(), &decodedSize,
                              nullptr, &format)) {
        fail(DECODE_FAILED);
    }
    if (format != CRYPT_STRING_BASE64 || decodedSize != size) {
        throw EBinaryEncodeException(std::string(DECODE_FAILED) +
                                     "the text is not in the Base64 format");
    }
    return bytes;
}

std::string encodeHex(const TBytes& data) {
    return encodeAs(data, CRYPT_STRING_HEXRAW);
}

// CryptoAPI's hexadecimal decoder skips white space between the digits (and wine's
// has none), so checked text is converted here: one text stands for each byte
// sequence, as on every platform.
TBytes decodeHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        throw EBinaryEncodeException(std::string(DECODED_SIZE_FAILED) +
                                     "odd number of hexadecimal digits");
    }
    TBytes bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = hexDigitValue(text[2 * i]);
        const int low = hexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            throw EBinaryEncodeException(std::string(DECODED_SIZE_FAILED) +
                                         "invalid character in hexadecimal text");
        }
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return bytes;
}

}  // namespace Quendo::System::Utils::BinaryEncode::PlatformCodec
