// The legacy path's software cipher on Windows: the chaining modes are done here,
// over the system's AES applied to single blocks (ECB), as there is no OpenSSL.

#include "framework/security/AES.h"
#include "framework/security/CNG.h"
#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Encryption::AES {

namespace {

using BlockCipherBase::ELegacyCipherException;

constexpr std::uint32_t AES_BLOCK_SIZE = 16;

void check(NTSTATUS status, const char* step) {
    if (!CNG::succeeded(status)) throw ELegacyCipherException(CNG::describe(step, status));
}

// Rijndael with 16-byte blocks over whole buffers; padding is the caller's.
class TAESLegacyCipher final : public BlockCipherBase::TLegacyBlockCipher {
public:
    TAESLegacyCipher() = default;
    TAESLegacyCipher(const TAESLegacyCipher&) = delete;
    TAESLegacyCipher& operator=(const TAESLegacyCipher&) = delete;
    ~TAESLegacyCipher() override {
        if (FKey != nullptr) BCryptDestroyKey(FKey);
        Wipe::wipeBytes(FKeyObject);
        Wipe::wipeBytes(FIV);
    }

    std::uint32_t getBlockSize() const override { return AES_BLOCK_SIZE; }
    void setMode(eBLOCK_CIPHER_CHAINING_MODE mode) override { FMode = mode; }
    void init(const TBytes& key, const TBytes& iv) override {
        if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
            throw ELegacyCipherException("Invalid key size");
        }
        if (iv.size() != AES_BLOCK_SIZE) throw ELegacyCipherException("Invalid IV size");
        if (!FAlgorithm.isOpen()) {
            check(FAlgorithm.open("AES", 0), "Failed to load a CNG provider: ");
            check(BCryptSetProperty(
                      FAlgorithm.get(), BCRYPT_CHAINING_MODE,
                      reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB)),
                      sizeof(BCRYPT_CHAIN_MODE_ECB), 0),
                  "Failed to set chaining mode to ChainingModeECB: ");
        }
        DWORD objectSize = 0;
        check(FAlgorithm.getProperty(BCRYPT_OBJECT_LENGTH, objectSize),
              "Failed to calculate size of key object buffer: ");
        if (FKey != nullptr) BCryptDestroyKey(FKey);
        FKey = nullptr;
        FKeyObject.assign(objectSize, 0);
        BCRYPT_KEY_HANDLE handle = nullptr;
        check(BCryptGenerateSymmetricKey(FAlgorithm.get(), &handle, FKeyObject.data(), objectSize,
                                         const_cast<PUCHAR>(key.data()),
                                         static_cast<ULONG>(key.size()), 0),
              "Failed to generate the key from supplied input key bytes: ");
        FKey = handle;
        FIV = iv;
    }
    TBytes encode(const TBytes& data) override { return crypt(data, true); }
    TBytes decode(const TBytes& data) override { return crypt(data, false); }

private:
    // The raw cipher over whole blocks of block (in place).
    void blocks(std::uint8_t* block, std::size_t length, bool encrypting) const {
        ULONG written = 0;
        const auto size = static_cast<ULONG>(length);
        const NTSTATUS status =
            encrypting
                ? BCryptEncrypt(FKey, block, size, nullptr, nullptr, 0, block, size, &written, 0)
                : BCryptDecrypt(FKey, block, size, nullptr, nullptr, 0, block, size, &written, 0);
        check(status,
              encrypting ? "Failed to encrypt plaintext: " : "Failed to decrypt ciphertext: ");
    }

    TBytes crypt(const TBytes& data, bool encrypting) const {
        if (FKey == nullptr) throw ELegacyCipherException("cipher is not initialised");
        if (data.size() > CNG::MAX_LENGTH - AES_BLOCK_SIZE)
            throw ELegacyCipherException("data too long");
        const bool whole = data.size() % AES_BLOCK_SIZE == 0;
        if (FMode != eBLOCK_CIPHER_CHAINING_MODE::CFB8 && !whole) {
            throw ELegacyCipherException("data is not a whole number of blocks");
        }
        TBytes output(data);
        TBytes chain(FIV);
        const Wipe::TWipeOnExit wipeChain(chain);
        switch (FMode) {
            case eBLOCK_CIPHER_CHAINING_MODE::ECB:
                if (!output.empty()) blocks(output.data(), output.size(), encrypting);
                break;
            case eBLOCK_CIPHER_CHAINING_MODE::CBC:
                if (!encrypting && !output.empty()) blocks(output.data(), output.size(), false);
                for (std::size_t at = 0; at < output.size(); at += AES_BLOCK_SIZE) {
                    std::uint8_t* block = output.data() + at;
                    for (std::size_t i = 0; i < AES_BLOCK_SIZE; ++i) block[i] ^= chain[i];
                    if (encrypting) blocks(block, AES_BLOCK_SIZE, true);
                    const std::uint8_t* next = encrypting ? block : data.data() + at;
                    chain.assign(next, next + AES_BLOCK_SIZE);
                }
                break;
            case eBLOCK_CIPHER_CHAINING_MODE::CFB8: {
                // Each byte is combined with the first byte of the encrypted shift
                // register, which then takes in the cipher text byte.
                TBytes stream(AES_BLOCK_SIZE);
                const Wipe::TWipeOnExit wipeStream(stream);
                for (std::size_t at = 0; at < output.size(); ++at) {
                    stream = chain;
                    blocks(stream.data(), AES_BLOCK_SIZE, true);
                    output[at] = static_cast<std::uint8_t>(data[at] ^ stream[0]);
                    chain.erase(chain.begin());
                    chain.push_back(encrypting ? output[at] : data[at]);
                }
                break;
            }
        }
        return output;
    }

    eBLOCK_CIPHER_CHAINING_MODE FMode = eBLOCK_CIPHER_CHAINING_MODE::CBC;
    CNG::TCNGAlgorithm FAlgorithm;
    BCRYPT_KEY_HANDLE FKey = nullptr;
    TBytes FKeyObject;
    TBytes FIV;
};

}  // namespace

std::unique_ptr<BlockCipherBase::TLegacyBlockCipher> TAESEncryption::createLegacyCipher() const {
    return std::make_unique<TAESLegacyCipher>();
}

}  // namespace Quendo::System::Utils::Encryption::AES
