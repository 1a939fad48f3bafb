/*
 * Signs data with a keyed hash by passing data, key and mode on to computeHash, with
 * getDefaultMode filling in when the caller names no mode.
 */
#include "framework/security/HMAC.h"

namespace Quendo::System::Utils::Encryption::HMAC {

TBytes THMAC::sign(const TBytes& data, const TBytes& key) {
    return sign(data, key, getDefaultMode());
}

TBytes THMAC::sign(const TBytes& data, const TBytes& key, eHASH_MODE mode) {
    // The other overload and staticSign both end here, so this one check covers them; empty data
    // is not refused here.
    if (key.empty()) throw EHMACException("Failed to create signature: missing secret");
    return computeHash(data, key, mode);
}

std::uint32_t THMAC::getOutputSize() {
    return getOutputSize(getDefaultMode());
}

std::uint32_t THMAC::getOutputSize(eHASH_MODE mode) {
    return getHashLength(mode);
}

TBytes THMAC::staticSign(const TBytes& data, const TBytes& key, eHASH_ALGORITHM algorithm,
                         eHASH_MODE mode) {
    THMAC hmac(algorithm);
    return hmac.sign(data, key, mode);
}

std::uint32_t THMAC::getProviderFlags() const {
    return Hash::ALG_HANDLE_HMAC_FLAG;
}

void THMAC::afterInitialize() {}

}  // namespace Quendo::System::Utils::Encryption::HMAC
