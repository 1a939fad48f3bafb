/*
 * Derives keys from a password and a salt with PBKDF2, in two independent ways. The platform class
 * fetches OpenSSL's algorithm once, keeps it in a process-wide slot and makes a fresh context for
 * each derivation, so concurrent calls share only the fetched algorithm. The software class builds
 * the key block by block, calling its pseudo-random function once per iteration and XORing the
 * results. Both check their inputs first and return exactly the number of bytes asked for.
 */
#include "framework/security/PBKDF2.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <atomic>
#include <exception>
#include <string>

#include "framework/security/OpenSSLError.h"
#include "framework/security/Wipe.h"
#include "framework/threading/CSAdapter.h"

namespace Quendo::System::Utils::Encryption::PBKDF2 {

namespace {

using Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;
using Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;
using OpenSSLError::clearOpenSSLErrors;
using OpenSSLError::getOpenSSLErrorText;
using Wipe::TWipeOnExit;

constexpr const char* EMPTY_INPUT = "password and/or salt are empty";

// The process's PBKDF2 algorithm: opened by the first derivation under
// kdfLock, freed at exit.
struct TKdfSlot {
    TSRWLockCSAdapter lock;
    std::atomic<EVP_KDF*> kdf{nullptr};
    ~TKdfSlot() { EVP_KDF_free(kdf.load()); }
};

// A function-local static is constructed on first use, and C++ makes that construction safe when
// several threads arrive together.
TKdfSlot& kdfSlot() {
    static TKdfSlot slot;
    return slot;
}

EVP_KDF* sharedKdf() {
    TKdfSlot& slot = kdfSlot();
    // The usual path takes no lock. This acquire pairs with the release store below, so a thread
    // that sees the pointer also sees the finished object.
    if (EVP_KDF* kdf = slot.kdf.load(std::memory_order_acquire)) return kdf;
    const TSRWLockGuard hold(slot.lock);
    // Another thread may have opened the algorithm while this one waited for the lock; without the
    // second look it would be fetched twice and one copy would leak.
    if (EVP_KDF* kdf = slot.kdf.load(std::memory_order_acquire)) return kdf;
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_PBKDF2, "provider=default");
    if (kdf == nullptr) {
        throw EKeyDerivationException("Failed to load a CNG provider: " + getOpenSSLErrorText());
    }
    // Reached only on success. A failed fetch leaves the slot null, so the next derivation tries
    // again.
    slot.kdf.store(kdf, std::memory_order_release);
    return kdf;
}

struct TKdfContextFree {
    void operator()(EVP_KDF_CTX* context) const noexcept { EVP_KDF_CTX_free(context); }
};

// a XOR= b, with the checks of the software derivation.
void xorInto(TBytes& a, const TBytes& b) {
    if (a.empty() || b.empty()) throw EKeyDerivationException("given array(s) are empty");
    if (a.size() != b.size())
        throw EKeyDerivationException("can not xor arrays of different lengths");
    for (std::size_t i = 0; i < a.size(); ++i) a[i] ^= b[i];
}

}  // namespace

TBytes TPBKDF2::deriveKey(const TBytes& password, const TBytes& salt, std::uint32_t bytesToDerive,
                          std::uint64_t iterations) const {
    if (password.empty() || salt.empty()) throw EKeyDerivationException(EMPTY_INPUT);
    clearOpenSSLErrors();
    // Fetched before the zero-length return, so a load failure is reported even when no bytes are
    // wanted.
    EVP_KDF* const kdf = sharedKdf();
    if (bytesToDerive == 0) return {};
    const std::unique_ptr<EVP_KDF_CTX, TKdfContextFree> context(EVP_KDF_CTX_new(kdf));
    // An array and not a literal, because the parameter constructor takes a non-const char
    // pointer. The length 0 passed with it makes OpenSSL measure the string itself.
    char digest[] = "SHA256";
    // Without the lower-bound checks of SP 800-132: stored secrets derive with one
    // iteration and short salts.
    int pkcs5 = 1;
    // The parameters hold pointers and not copies: digest, pkcs5, iterations and both input
    // buffers must stay alive until the derivation returns.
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
    // A context that could not be created takes the same error path as a failed derivation.
    if (context == nullptr ||
        EVP_KDF_derive(context.get(), key.data(), key.size(), parameters) != 1) {
        Wipe::wipeBytes(key);
        throw EKeyDerivationException("Failed to derive key: " + getOpenSSLErrorText());
    }
    return key;
}

TBytes TPBKDF2::deriveKeyStatic(const TBytes& password, const TBytes& salt,
                                std::uint32_t bytesToDerive, std::uint64_t iterations) {
    return TPBKDF2().deriveKey(password, salt, bytesToDerive, iterations);
}

TPseudoRandomFunction::TPseudoRandomFunction(eHASH_ALGORITHM hashAlgorithm)
    : FHMAC(hashAlgorithm), FOutputSize(FHMAC.getOutputSize()) {}

TBytes TPseudoRandomFunction::invoke(const TBytes& password, const TBytes& data) {
    try {
        // The argument order flips here: data is the message and password the HMAC key.
        return FHMAC.sign(data, password);
    } catch (const Hash::EHashException& e) {  // EHMACException included
        throw EKeyDerivationException("failed to sign data with root cause: " + e.getMessage(),
                                      std::current_exception());
    }
}

TPBKDF2Legacy::TPBKDF2Legacy(eHASH_ALGORITHM hashAlgorithm)
    : FPRF(std::make_shared<TPseudoRandomFunction>(hashAlgorithm)) {}

TPBKDF2Legacy::TPBKDF2Legacy(std::shared_ptr<IPseudoRandomFunction> prf) : FPRF(std::move(prf)) {
    if (!FPRF) throw EArgumentNilException("argument ist nil");
}

TBytes TPBKDF2Legacy::deriveKey(const TBytes& password, const TBytes& salt,
                                std::uint32_t bytesToDerive, std::uint64_t iterations) {
    const std::uint32_t hLen = FPRF->getOutputSize();
    if (hLen == 0) throw EKeyDerivationException("PRF output size is zero");
    if (password.empty() || salt.empty()) throw EKeyDerivationException(EMPTY_INPUT);
    if (iterations == 0) throw EKeyDerivationException("zero iterations are not allowed");
    if (bytesToDerive == 0) return {};

    // Rounds up: 40 bytes with a 32-byte hash give (40 + 31) / 32 = 2 blocks. The 64-bit sum
    // cannot wrap for lengths near the 32-bit limit.
    const std::uint64_t blocks = (std::uint64_t{bytesToDerive} + hLen - 1) / hLen;
    TBytes derived;
    // Reserving the full size keeps the inserts from reallocating, which would leave unwiped
    // copies of key material in freed memory.
    derived.reserve(blocks * hLen);
    TBytes u;
    TBytes t;
    const TWipeOnExit wipeU(u);
    const TWipeOnExit wipeT(t);
    for (std::uint64_t i = 1; i <= blocks; ++i) {
        u = salt;
        // Appends the block number as four big-endian bytes, 00 00 00 01 for the first block. The
        // number always fits, as there are never more blocks than bytesToDerive.
        for (int shift = 24; shift >= 0; shift -= 8) {
            u.push_back(static_cast<std::uint8_t>(i >> shift));
        }
        // Starting from zeros makes the first XOR a plain copy of the first result.
        t.assign(hLen, 0);
        for (std::uint64_t round = 0; round < iterations; ++round) {
            // The old u is the input of this call, so it can be wiped only once the new value
            // exists.
            TBytes next = FPRF->invoke(password, u);
            Wipe::wipeBytes(u);
            u = std::move(next);
            // Guards against a supplied function whose results do not match the size it announced.
            if (u.size() != hLen) {
                throw EKeyDerivationException(
                    "returned block size is not equal to defined output size");
            }
            xorInto(t, u);
        }
        derived.insert(derived.end(), t.begin(), t.end());
    }
    // The tail beyond bytesToDerive is key material too.
    TBytes key(derived.begin(), derived.begin() + bytesToDerive);
    Wipe::wipeBytes(derived);
    return key;
}

}  // namespace Quendo::System::Utils::Encryption::PBKDF2
