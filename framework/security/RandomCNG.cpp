#include <mutex>

#include "framework/security/CNG.h"
#include "framework/security/Random.h"

namespace Quendo::System::Utils::Encryption::Random {

// The random number algorithm; opened once, under the flag, by the first use.
struct TSecureRandom::TAlgorithmHandle {
    std::once_flag opened;
    CNG::TCNGAlgorithm algorithm;
};

TSecureRandom::TSecureRandom() : FCNGAlgorithm(std::make_unique<TAlgorithmHandle>()) {}
TSecureRandom::~TSecureRandom() = default;

TBytes TSecureRandom::genRandom(std::uint32_t length) const {
    if (length == 0) return {};
    // An exception leaves the flag unset, so the next use opens again.
    std::call_once(FCNGAlgorithm->opened, [this] {
        const NTSTATUS status = FCNGAlgorithm->algorithm.open("RNG", 0);
        if (!CNG::succeeded(status)) {
            throw ESecureRandomException(CNG::describe("Failed to load a CNG provider: ", status));
        }
    });
    TBytes bytes(length);
    const NTSTATUS status =
        BCryptGenRandom(FCNGAlgorithm->algorithm.get(), bytes.data(), length, 0);
    if (!CNG::succeeded(status)) {
        throw ESecureRandomException(CNG::describe("Failed to generate random bytes: ", status));
    }
    return bytes;
}

}  // namespace Quendo::System::Utils::Encryption::Random
