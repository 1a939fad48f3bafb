/*
 * Creates random GUIDs, writes them as text and hashes them, while parsing and the packing of
 * bytes into fields are constexpr in the header.
 */
#include "framework/diagnostics/GUID.h"

#include <cstdio>
#include <random>

namespace Quendo::System {

TGUID TGUID::newGUID() {
    std::random_device source;
    std::array<std::uint8_t, 16> bytes;
    // Each 32-bit word from the source fills four bytes, lowest first, so four draws cover all 16.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = source();
        for (std::size_t j = 0; j < 4; ++j) {
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
        }
    }
    // Version 4 (random) in the high nibble of D3, variant 10 in the top bits of D4[0].
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // For example 0xFF becomes 0x3F, then 0xBF; the fourth group therefore starts with 8, 9, A or
    // B.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return fromBytes(bytes);
}

std::string TGUID::toString() const {
    // 38 characters and the terminating zero.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(D1), static_cast<unsigned>(D2), static_cast<unsigned>(D3),
                  D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
    return text;
}

}  // namespace Quendo::System

std::size_t std::hash<Quendo::System::TGUID>::operator()(
    const Quendo::System::TGUID& guid) const noexcept {
    std::uint64_t low = 0;
    for (const std::uint8_t b : guid.D4) low = low << 8 | b;
    const std::uint64_t high = static_cast<std::uint64_t>(guid.D1) << 32 |
                               static_cast<std::uint64_t>(guid.D2) << 16 | guid.D3;
    // Without the multiplication, equal halves would cancel to 0 in the xor.
    return std::hash<std::uint64_t>{}(high ^ (low * 0x9E3779B97F4A7C15ULL));
}
