#pragma once
// Cryptographically secure random bytes: on Linux from OpenSSL's random generator
// (seeded and reseeded from the operating system), on Windows from the CNG random
// number algorithm of the primitive provider, opened on first use and kept until the
// object is destroyed (a failed opening is tried again on the next use).
//
// genRandom(0) answers an empty array. A failure raises ESecureRandomException
// "Failed to load a CNG provider: " (Windows) or "Failed to generate random bytes: "
// followed by the platform's reason.
//
// Thread safety: one instance may serve several threads at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Utils::Encryption::Random {

using TBytes = std::vector<std::uint8_t>;

QUENDO_DECLARE_EXCEPTION(ESecureRandomException, Quendo::System::Exception);

class TSecureRandom {
public:
    TSecureRandom();
    ~TSecureRandom();
    TSecureRandom(const TSecureRandom&) = delete;
    TSecureRandom& operator=(const TSecureRandom&) = delete;

    TBytes genRandom(std::uint32_t length) const;
    static TBytes getStaticRandom(std::uint32_t length);

private:
    struct TAlgorithmHandle;
    // The platform's generator where it needs one opened (Windows).
    std::unique_ptr<TAlgorithmHandle> FCNGAlgorithm;
};

}  // namespace Quendo::System::Utils::Encryption::Random
