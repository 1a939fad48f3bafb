/*
 * Carries the platform path on OpenSSL's EVP ciphers. initialize fetches the cipher that matches
 * algorithm, key size and chaining mode and derives FBlockLength from it; platformCrypt then
 * passes the cipher, FKey and the data to EvpCipher::runCipher. initialize must have succeeded
 * first, since platformCrypt uses FCNGAlgorithm without a check.
 */
#include <openssl/evp.h>

#include "framework/security/BlockCipherBase.h"
#include "framework/security/EvpCipher.h"
#include "framework/security/OpenSSLError.h"
#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Encryption::BlockCipherBase {

namespace {

using OpenSSLError::clearOpenSSLErrors;
using OpenSSLError::getOpenSSLErrorText;

using eChaining = eBLOCK_CIPHER_CHAINING_MODE;

// Takes the reason from OpenSSL's error queue, which is why initialize and platformCrypt clear
// that queue before they start.
[[noreturn]] void fail(const std::string& step) {
    throw EBlockCipherEncryptionException(step + getOpenSSLErrorText());
}

// The OpenSSL name of the mode.
std::string chainingName(eChaining mode) {
    switch (mode) {
        case eChaining::ECB:
            return "ECB";
        case eChaining::CBC:
            return "CBC";
        case eChaining::CFB8:
            return "CFB8";
    }
    throw EBlockCipherEncryptionException("Unknown encryption mode");
}

}  // namespace

// Owns the fetched cipher and frees it; EVP_CIPHER_free accepts null. It holds no key, so the
// destructor of the outer class needs no special order.
struct TBlockCipherEncryptionBase::TCipherHandle {
    EVP_CIPHER* cipher = nullptr;

    TCipherHandle() = default;
    TCipherHandle(const TCipherHandle&) = delete;
    TCipherHandle& operator=(const TCipherHandle&) = delete;
    ~TCipherHandle() { EVP_CIPHER_free(cipher); }
};

TBlockCipherEncryptionBase::TBlockCipherEncryptionBase(TBytes key,
                                                       eBLOCK_CIPHER_CHAINING_MODE chainingMode)
    : FKey(std::move(key)), FChainingMode(chainingMode) {}

TBlockCipherEncryptionBase::~TBlockCipherEncryptionBase() {
    Wipe::wipeBytes(FKey);
}

void TBlockCipherEncryptionBase::initialize() {
    if (FInitialized) return;
    checkKeySize();
    clearOpenSSLErrors();
    if (!FCNGAlgorithm) {
        // The size is in bits: a 16-byte key with AES and CFB8 gives AES-128-CFB8. checkKeySize
        // has already accepted the length.
        const std::string name = getAlgorithmName() + "-" + std::to_string(FKey.size() * 8) + "-" +
                                 chainingName(FChainingMode);
        auto handle = std::make_unique<TCipherHandle>();
        handle->cipher = EVP_CIPHER_fetch(nullptr, name.c_str(), "provider=default");
        if (handle->cipher == nullptr) fail("Failed to load a CNG provider: ");
        // Kept only once the fetch has succeeded; a retry after a later failure skips the fetch.
        FCNGAlgorithm = std::move(handle);
    }
    // The IV length of the chained modes; ECB has no IV and takes one of the block
    // length, which it ignores.
    const int ivLength = EVP_CIPHER_get_iv_length(FCNGAlgorithm->cipher);
    // The IV length is asked first because OpenSSL reports a block size of 1 for stream modes such
    // as CFB8. AES in ECB has IV length 0 and falls back to its block size, 16.
    const int blockLength =
        ivLength > 0 ? ivLength : EVP_CIPHER_get_block_size(FCNGAlgorithm->cipher);
    if (blockLength <= 0) fail("Failed to calculate the block length for the IV: ");
    FBlockLength = static_cast<std::uint32_t>(blockLength);
    // Runs before the flag is set, so a throw here makes the next use repeat the set-up.
    afterInitialize();
    FInitialized = true;
}

TBytes TBlockCipherEncryptionBase::platformCrypt(const TBytes& data, const TBytes& iv,
                                                 bool blockPadding, bool encrypting) {
    clearOpenSSLErrors();
    // False for ECB, where the caller's IV is dropped and null is passed instead.
    const bool usesIV = EVP_CIPHER_get_iv_length(FCNGAlgorithm->cipher) > 0;
    auto output = EvpCipher::runCipher(FCNGAlgorithm->cipher, FKey, usesIV ? iv.data() : nullptr,
                                       blockPadding, encrypting, data);
    // An empty optional means OpenSSL refused; fail throws, so the dereference below is reached
    // only with a result.
    if (!output)
        fail(encrypting ? "Failed to encrypt plaintext: " : "Failed to decrypt ciphertext: ");
    return std::move(*output);
}

}  // namespace Quendo::System::Utils::Encryption::BlockCipherBase
