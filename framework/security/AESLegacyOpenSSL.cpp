#include <openssl/evp.h>

#include "framework/security/AES.h"
#include "framework/security/EvpCipher.h"
#include "framework/security/OpenSSLError.h"

namespace Quendo::System::Utils::Encryption::AES {

namespace {

using BlockCipherBase::ELegacyCipherException;

constexpr std::uint32_t AES_BLOCK_SIZE = 16;
// OpenSSL's built-in AES tables, not fetched from a provider.
const EVP_CIPHER* builtInCipher(eBLOCK_CIPHER_CHAINING_MODE mode, std::size_t keyLength) {
    const int bits = static_cast<int>(keyLength * 8);
    switch (mode) {
        case eBLOCK_CIPHER_CHAINING_MODE::ECB:
            return bits == 128   ? EVP_aes_128_ecb()
                   : bits == 192 ? EVP_aes_192_ecb()
                                 : EVP_aes_256_ecb();
        case eBLOCK_CIPHER_CHAINING_MODE::CBC:
            return bits == 128   ? EVP_aes_128_cbc()
                   : bits == 192 ? EVP_aes_192_cbc()
                                 : EVP_aes_256_cbc();
        case eBLOCK_CIPHER_CHAINING_MODE::CFB8:
            return bits == 128   ? EVP_aes_128_cfb8()
                   : bits == 192 ? EVP_aes_192_cfb8()
                                 : EVP_aes_256_cfb8();
    }
    throw ELegacyCipherException("Unknown encryption mode");
}

// Rijndael with 16-byte blocks over whole buffers; padding is the caller's.
class TAESLegacyCipher final : public BlockCipherBase::TLegacyBlockCipher {
public:
    std::uint32_t getBlockSize() const override { return AES_BLOCK_SIZE; }
    void setMode(eBLOCK_CIPHER_CHAINING_MODE mode) override { FMode = mode; }
    void init(const TBytes& key, const TBytes& iv) override {
        if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
            throw ELegacyCipherException("Invalid key size");
        }
        if (iv.size() != AES_BLOCK_SIZE) throw ELegacyCipherException("Invalid IV size");
        FCipher = builtInCipher(FMode, key.size());
        FKey = &key;
        FIV = iv;
    }
    TBytes encode(const TBytes& data) override { return crypt(data, true); }
    TBytes decode(const TBytes& data) override { return crypt(data, false); }

private:
    TBytes crypt(const TBytes& data, bool encrypting) const {
        if (FCipher == nullptr) throw ELegacyCipherException("cipher is not initialised");
        OpenSSLError::clearOpenSSLErrors();
        auto output = EvpCipher::runCipher(FCipher, *FKey, FIV.data(), false, encrypting, data);
        if (!output) throw ELegacyCipherException(OpenSSLError::getOpenSSLErrorText());
        return std::move(*output);
    }

    eBLOCK_CIPHER_CHAINING_MODE FMode = eBLOCK_CIPHER_CHAINING_MODE::CBC;
    const EVP_CIPHER* FCipher = nullptr;
    const TBytes* FKey = nullptr;  // the owner's key, which outlives this cipher
    TBytes FIV;
};

}  // namespace

std::unique_ptr<BlockCipherBase::TLegacyBlockCipher> TAESEncryption::createLegacyCipher() const {
    return std::make_unique<TAESLegacyCipher>();
}

}  // namespace Quendo::System::Utils::Encryption::AES
