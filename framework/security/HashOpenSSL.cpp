/*
 * Computes plain and HMAC digests through OpenSSL's fetched EVP algorithms, as the platform path
 * of TAbstractHash. initialize fetches the digest and, when the subclass's flags ask for keyed
 * hashing, the HMAC method as well. From then on the presence of mac decides which branch
 * platformCompute takes. Each computation creates its own context, so only the fetched algorithms
 * and the digest length are shared between calls.
 */
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include "framework/security/Hash.h"
#include "framework/security/OpenSSLError.h"

namespace Quendo::System::Utils::Hash {

namespace {

using OpenSSLError::clearOpenSSLErrors;
using OpenSSLError::getOpenSSLErrorText;

// Algorithms come from OpenSSL's default provider only, so what is available does
// not depend on the providers a machine's OpenSSL configuration loads.
constexpr const char* PROVIDER_PROPERTIES = "provider=default";

// Reads OpenSSL's error text at the moment of failure, so callers empty the error queue before
// they start; otherwise the message could describe an older failure.
[[noreturn]] void fail(const std::string& step) {
    throw EHashException(step + getOpenSSLErrorText());
}

struct TMacContextFree {
    void operator()(EVP_MAC_CTX* context) const noexcept { EVP_MAC_CTX_free(context); }
};
struct TDigestContextFree {
    void operator()(EVP_MD_CTX* context) const noexcept { EVP_MD_CTX_free(context); }
};

}  // namespace

// The opened algorithm: the digest, and the HMAC method when opened for keyed
// hashing.
struct TAbstractHash::TAlgorithmHandle {
    EVP_MD* digest = nullptr;
    EVP_MAC* mac = nullptr;

    TAlgorithmHandle() = default;
    TAlgorithmHandle(const TAlgorithmHandle&) = delete;
    TAlgorithmHandle& operator=(const TAlgorithmHandle&) = delete;
    ~TAlgorithmHandle() {
        // Both free functions accept null, so a handle with only its digest fetched can be
        // released when the HMAC fetch fails.
        EVP_MAC_free(mac);
        EVP_MD_free(digest);
    }
};

TAbstractHash::TAbstractHash(eHASH_ALGORITHM algorithm) : FAlgorithm(algorithm) {}

TAbstractHash::~TAbstractHash() = default;

void TAbstractHash::initialize() {
    if (FInitialized) return;
    clearOpenSSLErrors();
    if (!FHashAlgorithm) {
        const std::string name = getAlgorithmName(FAlgorithm);
        auto handle = std::make_unique<TAlgorithmHandle>();
        handle->digest = EVP_MD_fetch(nullptr, name.c_str(), PROVIDER_PROPERTIES);
        if (handle->digest == nullptr) fail("Failed to load a CNG provider: ");
        if ((getProviderFlags() & ALG_HANDLE_HMAC_FLAG) != 0) {
            handle->mac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, PROVIDER_PROPERTIES);
            if (handle->mac == nullptr) fail("Failed to load a CNG provider: ");
        }
        // Kept only after the fetches it needs have succeeded, so a stored handle is a complete
        // one.
        FHashAlgorithm = std::move(handle);
    }
    const int length = EVP_MD_get_size(FHashAlgorithm->digest);
    // Tested while still signed: -1 cast to an unsigned 32-bit value would become a length of
    // 4294967295.
    if (length <= 0) fail("Failed to calculate length of the hash: ");
    FHashLength = static_cast<std::uint32_t>(length);
    afterInitialize();
    FInitialized = true;
}

TBytes TAbstractHash::platformCompute(const TBytes& data, const TBytes& key) {
    initialize();
    // Needed again here, as initialize returns before its own clearing once the algorithm is
    // ready.
    clearOpenSSLErrors();
    TBytes digest(FHashLength);
    if (FHashAlgorithm->mac != nullptr) {
        const std::unique_ptr<EVP_MAC_CTX, TMacContextFree> context(
            EVP_MAC_CTX_new(FHashAlgorithm->mac));
        // The parameters point at these strings without copying them and take non-const text,
        // hence local copies that outlive EVP_MAC_init. The length 0 passed below makes OpenSSL
        // measure the text itself.
        std::string digestName = getAlgorithmName(FAlgorithm);
        std::string properties = PROVIDER_PROPERTIES;
        const OSSL_PARAM parameters[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName.data(), 0),
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_PROPERTIES, properties.data(), 0),
            OSSL_PARAM_construct_end()};
        // An empty key is the empty secret. OpenSSL takes a null key as "keep the key
        // set before", of which there is none, so it gets a valid pointer.
        static constexpr unsigned char EMPTY_SECRET = 0;
        const unsigned char* secret = key.empty() ? &EMPTY_SECRET : key.data();
        if (context == nullptr ||
            EVP_MAC_init(context.get(), secret, key.size(), parameters) != 1) {
            fail("Failed to create hash: ");
        }
        if (EVP_MAC_update(context.get(), data.data(), data.size()) != 1) {
            fail("Failed to hash data: ");
        }
        std::size_t written = 0;
        // A full digest must have been written: 32 bytes for SHA256.
        if (EVP_MAC_final(context.get(), digest.data(), &written, digest.size()) != 1 ||
            written != digest.size()) {
            fail("Failed to close hash: ");
        }
    } else {
        const std::unique_ptr<EVP_MD_CTX, TDigestContextFree> context(EVP_MD_CTX_new());
        if (context == nullptr ||
            EVP_DigestInit_ex2(context.get(), FHashAlgorithm->digest, nullptr) != 1) {
            fail("Failed to create hash: ");
        }
        if (EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1) {
            fail("Failed to hash data: ");
        }
        unsigned int written = 0;
        // This call gets no buffer size; digest is long enough because its length was read from
        // the same EVP_MD.
        if (EVP_DigestFinal_ex(context.get(), digest.data(), &written) != 1 ||
            written != digest.size()) {
            fail("Failed to close hash: ");
        }
    }
    return digest;
}

}  // namespace Quendo::System::Utils::Hash
