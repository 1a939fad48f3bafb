#pragma once
// Keyed hashes (HMAC, RFC 2104) with MD5, SHA1, SHA256, SHA384 or SHA512.
//
// sign answers the HMAC of data keyed with key; the mode defaults to
// TAbstractHash::getDefaultMode(). The NEXT_GEN mode uses OpenSSL's EVP_MAC (CNG's
// keyed hashes on Windows); the LEGACY mode OpenSSL's one-shot HMAC function (on
// Windows RFC 2104 computed over CNG's plain hashes). Empty data is allowed.
//
// Errors: an empty key raises EHMACException
// "Failed to create signature: missing secret" (whatever the data and mode). In the
// LEGACY mode: "Failed to load openssl" when OpenSSL cannot be initialised (Linux),
// "Algorithm not supported by legacy implementation" for MD2 and MD4, and OpenSSL's
// error text for a failure inside its HMAC. The NEXT_GEN mode and an unknown mode
// raise the EHashException messages of Hash.h (MD2 and MD4 cannot be opened there on
// Linux; CNG has them).
//
// Thread safety: an instance is for one thread at a time (see Hash.h); staticSign
// makes its own instance and may be called from any thread.

#include "framework/security/Hash.h"

namespace Quendo::System::Utils::Encryption::HMAC {

using Hash::eHASH_ALGORITHM;
using Hash::eHASH_MODE;
using Hash::TBytes;

QUENDO_DECLARE_EXCEPTION(EHMACException, Hash::EHashException);

class THMAC final : public Hash::TAbstractHash {
public:
    explicit THMAC(eHASH_ALGORITHM algorithm) : TAbstractHash(algorithm) {}

    TBytes sign(const TBytes& data, const TBytes& key);
    TBytes sign(const TBytes& data, const TBytes& key, eHASH_MODE mode);
    // The length of a signature in bytes (32 for SHA256).
    std::uint32_t getOutputSize();
    std::uint32_t getOutputSize(eHASH_MODE mode);

    static TBytes staticSign(const TBytes& data, const TBytes& key, eHASH_ALGORITHM algorithm,
                             eHASH_MODE mode);

protected:
    std::uint32_t getProviderFlags() const override;
    void afterInitialize() override;
    void legacyInitialize() override;
    TBytes legacyCompute(const TBytes& data, const TBytes& key) override;
    std::uint32_t legacyOutputSize() override;
};

}  // namespace Quendo::System::Utils::Encryption::HMAC
