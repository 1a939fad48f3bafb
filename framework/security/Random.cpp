#include "framework/security/Random.h"

namespace Quendo::System::Utils::Encryption::Random {

TBytes TSecureRandom::getStaticRandom(std::uint32_t length) {
    return TSecureRandom().genRandom(length);
}

}  // namespace Quendo::System::Utils::Encryption::Random
