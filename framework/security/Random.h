#pragma once
// Cryptographically secure random bytes, from OpenSSL's random generator (seeded
// and reseeded from the operating system).
//
// genRandom(0) answers an empty array. A failure of the generator raises
// ESecureRandomException "Failed to generate random bytes: " + OpenSSL's reason.
//
// Thread safety: an instance has no state of its own; OpenSSL's generator may be
// used from any thread, so one instance may serve several threads.

#include <cstdint>
#include <vector>

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Utils::Encryption::Random {

using TBytes = std::vector<std::uint8_t>;

QUENDO_DECLARE_EXCEPTION(ESecureRandomException, Quendo::System::Exception);

class TSecureRandom {
public:
    TBytes genRandom(std::uint32_t length) const;
    static TBytes getStaticRandom(std::uint32_t length);
};

}  // namespace Quendo::System::Utils::Encryption::Random
