#pragma once
// The base of the binary-to-text encodings (Base64, hexadecimal).
//
// encode and decode use the platform codec (OpenSSL; CryptoAPI on Windows) for the subclass's
// format number, or the subclass's own codec where isLegacy says so. Empty input always gives empty
// output. Text is UTF-8 (the encodings produce ASCII).
//
// Errors: every failure of the platform codec and of the UTF-8 check raises
// EBinaryEncodeException; its message names the step and ends with the reason
// (OpenSSL's error string, or Windows' description of the last error). Malformed text never reads
// outside the input. A subclass's own codec raises what its header says.
//
// Thread safety: encoders keep no state; one instance may be used by several
// threads at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Utils::BinaryEncode {

using TBytes = std::vector<std::uint8_t>;

QUENDO_DECLARE_EXCEPTION(EBinaryEncodeException, Quendo::System::Exception);

// Format numbers of the platform codec.
inline constexpr std::uint32_t FORMAT_BASE64 = 1;   // standard Base64, padded, no line breaks
inline constexpr std::uint32_t FORMAT_HEXRAW = 12;  // two lower-case digits per byte

class TBinaryEncode {
public:
    virtual ~TBinaryEncode() = default;

    std::string encode(const TBytes& data) const;
    TBytes decode(std::string_view text) const;
    // Decodes bytes that hold UTF-8 text; bytes that are not well-formed UTF-8 raise
    // "Failed to convert encoded data to bytes: \r\n" + the cause's text.
    TBytes decode(const TBytes& utf8Text) const;
    // The UTF-8 bytes of encode(data).
    TBytes encodeToUTF8Bytes(const TBytes& data) const;

protected:
    // True: encode and decode use legacyEncode and legacyDecode instead of the
    // platform codec.
    virtual bool isLegacy() const = 0;
    // The platform codec's format number (FORMAT_...).
    virtual std::uint32_t getFormatFlags() const = 0;
    virtual std::string legacyEncode(const TBytes& data) const = 0;
    virtual TBytes legacyDecode(std::string_view text) const = 0;
};

}  // namespace Quendo::System::Utils::BinaryEncode
