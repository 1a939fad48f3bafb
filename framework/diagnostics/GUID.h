#pragma once
// A 128-bit globally unique identifier (interface identities, the module id).
//
// A plain value: copy, compare and hash it freely from any thread. Its text form is
// 32 upper-case hexadecimal digits in braces, grouped 8-4-4-4-12 by hyphens
// ("{0123ABCD-4567-89AB-CDEF-FEDCBA987654}"); fromString also takes lower-case
// digits. fromString is constexpr, so an identity written in code is checked when it
// is compiled.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/lang/Exceptions.h"

namespace Quendo::System {

// A text that is not a GUID was given to TGUID::fromString.
QUENDO_DECLARE_EXCEPTION(EConvertError, Exception);

struct TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::array<std::uint8_t, 8> D4{};

    // The GUID of a braced text; EConvertError "'<text>' is not a valid GUID value"
    // for any other text.
    static constexpr TGUID fromString(std::string_view text);
    // The GUID whose text shows bytes in this order.
    static constexpr TGUID fromBytes(const std::array<std::uint8_t, 16>& bytes);
    // A new random GUID (version 4). The randomness comes from the system's source
    // (std::random_device); a failing source raises std::system_error or
    // std::runtime_error.
    static TGUID newGUID();

    std::string toString() const;

    friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
};

constexpr TGUID TGUID::fromString(std::string_view text) {
    const auto invalid = [&text] {
        return EConvertError("'" + std::string(text) + "' is not a valid GUID value");
    };
    // Positions of the two hexadecimal digits of each of the 16 bytes.
    constexpr std::size_t kBytePositions[16] = {1,  3,  5,  7,  10, 12, 15, 17,
                                                20, 22, 25, 27, 29, 31, 33, 35};
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
        text[14] != '-' || text[19] != '-' || text[24] != '-') {
        throw invalid();
    }
    const auto digit = [&](char c) -> std::uint8_t {
        if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
        if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
        if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
        throw invalid();
    };
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t p = kBytePositions[i];
        bytes[i] = static_cast<std::uint8_t>(digit(text[p]) << 4 | digit(text[p + 1]));
    }
    return fromBytes(bytes);
}

constexpr TGUID TGUID::fromBytes(const std::array<std::uint8_t, 16>& bytes) {
    TGUID guid;
    guid.D1 = static_cast<std::uint32_t>(bytes[0]) << 24 |
              static_cast<std::uint32_t>(bytes[1]) << 16 |
              static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.D2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.D3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
    for (std::size_t i = 0; i < 8; ++i) guid.D4[i] = bytes[8 + i];
    return guid;
}

}  // namespace Quendo::System

template <>
struct std::hash<Quendo::System::TGUID> {
    std::size_t operator()(const Quendo::System::TGUID& guid) const noexcept;
};
