/*
 * Supplies the legacy half of THMAC with OpenSSL's one-shot HMAC call. The base class runs
 * legacyInitialize before the first legacyCompute or legacyOutputSize, and both of these pick
 * their digest through legacyDigest, so they refuse the same algorithms. No state is kept here
 * between calls.
 */
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>

#include "framework/security/HMAC.h"
#include "framework/security/OpenSSLError.h"

namespace Quendo::System::Utils::Encryption::HMAC {

namespace {

// The digest of the legacy implementation (OpenSSL's built-in method tables).
const EVP_MD* legacyDigest(eHASH_ALGORITHM algorithm) {
    switch (algorithm) {
        case eHASH_ALGORITHM::MD5:
            return EVP_md5();
        case eHASH_ALGORITHM::SHA1:
            return EVP_sha1();
        case eHASH_ALGORITHM::SHA256:
            return EVP_sha256();
        case eHASH_ALGORITHM::SHA384:
            return EVP_sha384();
        case eHASH_ALGORITHM::SHA512:
            return EVP_sha512();
        case eHASH_ALGORITHM::MD2:
        case eHASH_ALGORITHM::MD4:
            break;
    }
    throw EHMACException("Algorithm not supported by legacy implementation");
}

}  // namespace

void THMAC::legacyInitialize() {
    if (OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr) != 1) {
        throw EHMACException("Failed to load openssl");
    }
}

TBytes THMAC::legacyCompute(const TBytes& data, const TBytes& key) {
    const EVP_MD* digest = legacyDigest(getAlgorithm());
    // The one-shot function takes the key length as int.
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        throw EHMACException("Failed to create signature: secret too long");
    }
    // The error queue is emptied first so that the text raised below comes from this call.
    OpenSSLError::clearOpenSSLErrors();
    // Sized for the longest digest, then cut to the length OpenSSL reports: for SHA1, 64 bytes
    // shrink to 20.
    TBytes signature(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // The leading :: is needed because the enclosing namespace is called HMAC too.
    if (::HMAC(digest, key.data(), static_cast<int>(key.size()), data.data(), data.size(),
               signature.data(), &length) == nullptr) {
        throw EHMACException(OpenSSLError::getOpenSSLErrorText());
    }
    signature.resize(length);
    return signature;
}

std::uint32_t THMAC::legacyOutputSize() {
    return static_cast<std::uint32_t>(EVP_MD_get_size(legacyDigest(getAlgorithm())));
}

}  // namespace Quendo::System::Utils::Encryption::HMAC
