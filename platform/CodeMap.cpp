// The queries of a code map and the instruction patterns that precede a return
// address; the snapshot itself comes from the system (platform/<os>/CodeMap.cpp).

#include "platform/CodeMap.h"

#include <algorithm>
#include <cstring>

namespace Quendo::Platform {

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Length of an indirect call (opcode FF, ModRM reg field 2) from its ModRM and SIB
// bytes.
std::size_t indirectCallLength(std::uint8_t modrm, std::uint8_t sib) {
    const unsigned mod = modrm >> 6;
    const unsigned rm = modrm & 7U;
    if (mod == 3) return 2;
    std::size_t length = 2;
    if (rm == 4) {
        length += 1;
        if (mod == 0 && (sib & 7U) == 5) length += 4;
    }
    if (mod == 0 && rm == 5) length += 4;
    if (mod == 1) length += 1;
    if (mod == 2) length += 4;
    return length;
}

// available: how many code bytes in front of end belong to the same segment.
bool followsCall(const std::uint8_t* end, std::size_t available) {
    if (available >= 5 && end[-5] == 0xE8) return true;  // call rel32
    for (std::size_t n = 2; n <= 7 && n <= available; ++n) {
        const std::uint8_t* call = end - n;
        if (call[0] != 0xFF || (call[1] & 0x38) != 0x10) continue;
        const std::uint8_t sib = n >= 3 ? call[2] : 0;
        if (indirectCallLength(call[1], sib) == n) return true;
    }
    return false;
}
#elif defined(__aarch64__)
bool followsCall(const std::uint8_t* end, std::size_t available) {
    if (available < 4 || reinterpret_cast<std::uintptr_t>(end) % 4 != 0) return false;
    std::uint32_t instruction;
    std::memcpy(&instruction, end - 4, sizeof instruction);
    return (instruction & 0xFC000000U) == 0x94000000U ||  // bl
           (instruction & 0xFFFFFC1FU) == 0xD63F0000U ||  // blr
           (instruction & 0xFEFFF800U) == 0xD63F0800U;    // blraa, blrab and their z forms
}
#else
// Without a decoder for this processor every code address counts.
bool followsCall(const std::uint8_t*, std::size_t) {
    return true;
}
#endif

}  // namespace

const std::pair<std::uintptr_t, std::uintptr_t>* TCodeMap::segmentOf(
    std::uintptr_t address) const noexcept {
    // The last segment that begins at or before address.
    auto next = std::upper_bound(
        FSegments.begin(), FSegments.end(), address,
        [](std::uintptr_t value, const auto& segment) { return value < segment.first; });
    if (next == FSegments.begin()) return nullptr;
    const auto& segment = *(next - 1);
    return address < segment.second ? &segment : nullptr;
}

bool TCodeMap::isCode(std::uintptr_t address) const noexcept {
    return segmentOf(address) != nullptr;
}

bool TCodeMap::isReturnAddress(std::uintptr_t address) const noexcept {
    // A return address may be the end of its segment (a call as the last instruction).
    const auto* segment = segmentOf(address - 1);
    if (segment == nullptr) return false;
    return followsCall(reinterpret_cast<const std::uint8_t*>(address), address - segment->first);
}

}  // namespace Quendo::Platform
