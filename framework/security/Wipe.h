#pragma once
// Overwriting key material (keys, IVs, recovered secrets) before its memory is
// given back, in a way the compiler cannot leave out as a dead store, and comparing
// secrets without telling through the time taken where they differ.
//
// Stateless; safe from any thread on distinct buffers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Quendo::System::Utils::Encryption::Wipe {

// Overwrites every byte of the buffer's capacity with zeros and empties it.
void wipeBytes(std::vector<std::uint8_t>& bytes) noexcept;
void wipeText(std::string& text) noexcept;

// True when the length bytes at a and b are equal; the time does not depend on where
// they differ.
bool equalInConstantTime(const void* a, const void* b, std::size_t length) noexcept;

// Wipes the referenced buffer when the scope ends, on every path.
template <typename TBuffer>
class TWipeOnExit {
public:
    explicit TWipeOnExit(TBuffer& buffer) noexcept : FBuffer(buffer) {}
    ~TWipeOnExit() {
        if constexpr (std::is_same_v<TBuffer, std::string>) {
            wipeText(FBuffer);
        } else {
            wipeBytes(FBuffer);
        }
    }
    TWipeOnExit(const TWipeOnExit&) = delete;
    TWipeOnExit& operator=(const TWipeOnExit&) = delete;

private:
    TBuffer& FBuffer;
};

}  // namespace Quendo::System::Utils::Encryption::Wipe
