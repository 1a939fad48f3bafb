/*
 * Chooses between the platform and the legacy way of hashing for each call, leaving the work
 * itself to platformCompute or to the subclass's legacy methods. Each way is initialised on its
 * first use, so an instance that uses only one does not set up the other.
 */
#include "framework/security/Hash.h"

namespace Quendo::System::Utils::Hash {

std::string getAlgorithmName(eHASH_ALGORITHM algorithm) {
    switch (algorithm) {
        case eHASH_ALGORITHM::MD2:
            return "MD2";
        case eHASH_ALGORITHM::MD4:
            return "MD4";
        case eHASH_ALGORITHM::MD5:
            return "MD5";
        case eHASH_ALGORITHM::SHA1:
            return "SHA1";
        case eHASH_ALGORITHM::SHA256:
            return "SHA256";
        case eHASH_ALGORITHM::SHA384:
            return "SHA384";
        case eHASH_ALGORITHM::SHA512:
            return "SHA512";
    }
    throw EHashException("Unknown hash algorithm");
}

void TAbstractHash::legacyInitializeOnce() {
    if (FLegacyInitialized) return;
    legacyInitialize();
    // Set only after legacyInitialize returns, so one that throws is tried again on the next call.
    FLegacyInitialized = true;
}

TBytes TAbstractHash::computeHash(const TBytes& data, const TBytes& key, eHASH_MODE mode) {
    switch (mode) {
        case eHASH_MODE::NEXT_GEN:
            return platformCompute(data, key);
        case eHASH_MODE::LEGACY:
            legacyInitializeOnce();
            return legacyCompute(data, key);
    }
    throw EHashException("Unknown hash mode");
}

std::uint32_t TAbstractHash::getHashLength(eHASH_MODE mode) {
    switch (mode) {
        case eHASH_MODE::NEXT_GEN:
            // FHashLength is 0 until initialize has run.
            initialize();
            return FHashLength;
        case eHASH_MODE::LEGACY:
            legacyInitializeOnce();
            return legacyOutputSize();
    }
    throw EHashException("Unknown hash mode");
}

}  // namespace Quendo::System::Utils::Hash
