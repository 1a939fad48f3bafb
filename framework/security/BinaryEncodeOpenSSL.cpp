#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>

#include "framework/security/OpenSSLError.h"
#include "framework/security/PlatformCodec.h"

namespace Quendo::System::Utils::BinaryEncode::PlatformCodec {

namespace {

using OpenSSLError::clearOpenSSLErrors;
using OpenSSLError::getOpenSSLErrorText;

// OpenSSL's block codec takes an int length, so long input goes in slices; the
// encoding slice is a whole number of 3-byte groups, the decoding slice the text
// of exactly that many groups.
constexpr std::size_t BASE64_SLICE = 3 * 16384;
constexpr std::size_t BASE64_TEXT_SLICE = BASE64_SLICE / 3 * 4;

[[noreturn]] void fail(const char* step) {
    throw EBinaryEncodeException(step + getOpenSSLErrorText());
}

}  // namespace

std::string encodeBase64(const TBytes& data) {
    clearOpenSSLErrors();
    std::string text((data.size() + 2) / 3 * 4, '\0');
    std::size_t out = 0;
    for (std::size_t in = 0; in < data.size(); in += BASE64_SLICE) {
        const std::size_t length = std::min(BASE64_SLICE, data.size() - in);
        const std::size_t expected = (length + 2) / 3 * 4;
        // Writes expected characters and a terminating NUL, which the next slice or
        // the string's own terminator takes.
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + out),
                                            data.data() + in, static_cast<int>(length));
        if (written != static_cast<int>(expected)) fail(ENCODE_FAILED);
        out += expected;
    }
    return text;
}

TBytes decodeBase64(std::string_view text, std::size_t size) {
    clearOpenSSLErrors();
    TBytes bytes(text.size() / 4 * 3);
    std::size_t out = 0;
    for (std::size_t in = 0; in < text.size(); in += BASE64_TEXT_SLICE) {
        const std::size_t length = std::min(BASE64_TEXT_SLICE, text.size() - in);
        const int written = EVP_DecodeBlock(
            bytes.data() + out, reinterpret_cast<const unsigned char*>(text.data() + in),
            static_cast<int>(length));
        if (written != static_cast<int>(length / 4 * 3)) fail(DECODE_FAILED);
        out += length / 4 * 3;
    }
    bytes.resize(size);  // the block decoder writes padding as zero bytes
    return bytes;
}

std::string encodeHex(const TBytes& data) {
    clearOpenSSLErrors();
    std::size_t length = 0;  // OpenSSL counts the terminating NUL
    if (OPENSSL_buf2hexstr_ex(nullptr, 0, &length, data.data(), data.size(), '\0') != 1) {
        fail(ENCODED_SIZE_FAILED);
    }
    std::string text(length, '\0');
    const int encoded =
        OPENSSL_buf2hexstr_ex(text.data(), text.size(), &length, data.data(), data.size(), '\0');
    if (encoded != 1 || length != data.size() * 2 + 1) fail(ENCODE_FAILED);
    text.resize(data.size() * 2);
    // OpenSSL writes upper-case digits; the format's digits are lower-case.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

TBytes decodeHex(std::string_view text) {
    // OpenSSL reads up to the first NUL, which would cut the text short unnoticed.
    if (text.find('\0') != std::string_view::npos) {
        throw EBinaryEncodeException(std::string(DECODED_SIZE_FAILED) +
                                     "NUL character in hexadecimal text");
    }
    clearOpenSSLErrors();
    const std::string terminated(text);
    std::size_t length = 0;
    if (OPENSSL_hexstr2buf_ex(nullptr, 0, &length, terminated.c_str(), '\0') != 1) {
        fail(DECODED_SIZE_FAILED);
    }
    TBytes bytes(length);
    const int decoded =
        OPENSSL_hexstr2buf_ex(bytes.data(), bytes.size(), &length, terminated.c_str(), '\0');
    if (decoded != 1 || length != bytes.size()) fail(DECODE_FAILED);
    return bytes;
}

}  // namespace Quendo::System::Utils::BinaryEncode::PlatformCodec
