#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <atomic>
#include <string>

#include "framework/security/OpenSSLError.h"
#include "framework/security/PBKDF2.h"
#include "framework/security/Wipe.h"
#include "framework/threading/CSAdapter.h"

namespace Quendo::System::Utils::Encryption::PBKDF2 {

namespace {

using Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;
using Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;
using OpenSSLError::clearOpenSSLErrors;
using OpenSSLError::getOpenSSLErrorText;

constexpr const char* EMPTY_INPUT = "password and/or salt are empty";

// The process's PBKDF2 algorithm: opened by the first derivation under
// kdfLock, freed at exit.
struct TKdfSlot {
    TSRWLockCSAdapter lock;
    std::atomic<EVP_KDF*> kdf{nullptr};
    ~TKdfSlot() { EVP_KDF_free(kdf.load()); }
};

TKdfSlot& kdfSlot() {
    static TKdfSlot slot;
    return slot;
}

EVP_KDF* sharedKdf() {
    TKdfSlot& slot = kdfSlot();
    if (EVP_KDF* kdf = slot.kdf.load(std::memory_order_acquire)) return kdf;
    const TSRWLockGuard hold(slot.lock);
    if (EVP_KDF* kdf = slot.kdf.load(std::memory_order_acquire)) return kdf;
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_PBKDF2, "provider=default");
    if (kdf == nullptr) {
        throw EKeyDerivationException("Failed to load a CNG provider: " + getOpenSSLErrorText());
    }
    slot.kdf.store(kdf, std::memory_order_release);
    return kdf;
}

struct TKdfContextFree {
    void operator()(EVP_KDF_CTX* context) const noexcept { EVP_KDF_CTX_free(context); }
};

}  // namespace

TBytes TPBKDF2::deriveKey(const TBytes& password, const TBytes& salt, std::uint32_t bytesToDerive,
                          std::uint64_t iterations) const {
    if (password.empty() || salt.empty()) throw EKeyDerivationException(EMPTY_INPUT);
    clearOpenSSLErrors();
    EVP_KDF* const kdf = sharedKdf();
    if (bytesToDerive == 0) return {};
    const std::unique_ptr<EVP_KDF_CTX, TKdfContextFree> context(EVP_KDF_CTX_new(kdf));
    char digest[] = "SHA256";
    // Without the lower-bound checks of SP 800-132: stored secrets derive with one
    // iteration and short salts.
    int pkcs5 = 1;
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_PASSWORD, const_cast<std::uint8_t*>(password.data()), password.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT,
                                          const_cast<std::uint8_t*>(salt.data()), salt.size()),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iterations),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
        OSSL_PARAM_construct_end()};
    TBytes key(bytesToDerive);
    if (context == nullptr ||
        EVP_KDF_derive(context.get(), key.data(), key.size(), parameters) != 1) {
        Wipe::wipeBytes(key);
        throw EKeyDerivationException("Failed to derive key: " + getOpenSSLErrorText());
    }
    return key;
}

}  // namespace Quendo::System::Utils::Encryption::PBKDF2
