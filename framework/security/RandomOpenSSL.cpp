#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "framework/security/OpenSSLError.h"
#include "framework/security/Random.h"

namespace Quendo::System::Utils::Encryption::Random {

// OpenSSL's generator needs nothing opened.
struct TSecureRandom::TAlgorithmHandle {};

TSecureRandom::TSecureRandom() = default;
TSecureRandom::~TSecureRandom() = default;

TBytes TSecureRandom::genRandom(std::uint32_t length) const {
    TBytes bytes(length);
    OpenSSLError::clearOpenSSLErrors();
    // RAND_bytes takes an int count.
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t slice = std::min<std::size_t>(bytes.size() - done, INT_MAX);
        if (RAND_bytes(bytes.data() + done, static_cast<int>(slice)) != 1) {
            throw ESecureRandomException("Failed to generate random bytes: " +
                                         OpenSSLError::getOpenSSLErrorText());
        }
        done += slice;
    }
    return bytes;
}

}  // namespace Quendo::System::Utils::Encryption::Random
