// Base64, Base64url and hexadecimal. The first byte picks the codec, the rest is
// the text. Whatever decodes encodes back to the text in its canonical spelling,
// and the input's bytes survive encoding and decoding.

#include <algorithm>
#include <cctype>

#include "framework/security/Base64UrlEncoding.h"
#include "framework/security/Hex.h"
#include "fuzz/FuzzCheck.h"

namespace {

using namespace Quendo::System::Utils;
using BinaryEncode::EBinaryEncodeException;
using BinaryEncode::TBytes;

// Base64url as this program writes it: "-" and "_", no padding.
std::string canonicalBase64Url(std::string text) {
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    while (!text.empty() && text.back() == '=') text.pop_back();
    return text;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

template <typename Decode>
bool decodes(Decode decode, TBytes& bytes) {
    try {
        bytes = decode();
        return true;
    } catch (const EBinaryEncodeException&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(Quendo::Fuzzing::asText(data + 1, size - 1));
    const TBytes raw(text.begin(), text.end());
    TBytes bytes;
    switch (data[0] % 3) {
        case 0: {
            const Base64::TBase64Encoding base64;
            if (decodes([&] { return base64.decode(text); }, bytes)) {
                FUZZ_CHECK(base64.encode(bytes) == text);
            }
            FUZZ_CHECK(base64.decode(base64.encode(raw)) == raw);
            break;
        }
        case 1: {
            const Base64UrlEncoding::TBase64UrlEncoding url;
            if (decodes([&] { return url.base64UrlDecode(text); }, bytes)) {
                FUZZ_CHECK(url.base64UrlEncode(bytes) == canonicalBase64Url(text));
            }
            FUZZ_CHECK(url.base64UrlDecode(url.base64UrlEncode(raw)) == raw);
            break;
        }
        default: {
            const Hex::THexEncoding hex;
            if (decodes([&] { return hex.decode(text); }, bytes)) {
                FUZZ_CHECK(hex.encode(bytes) == lowerCase(text));
            }
            FUZZ_CHECK(hex.decode(hex.encode(raw)) == raw);
            break;
        }
    }
    return 0;
}
