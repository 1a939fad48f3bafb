#pragma once
// The base of the block ciphers: encryption and decryption in ECB, CBC or 8-bit
// CFB, through the platform (OpenSSL's EVP ciphers, on Windows CNG with the
// "Microsoft Primitive Provider"; mode NEXT_GEN) or through a
// subclass's software cipher with the padding done here (mode LEGACY).
//
// The constructors only keep the key; its size is checked on first use of a path
// ("Invalid key size"). Each path is set up once; a failed set-up is tried again
// at the next use. Every call starts from the IV it is given: nothing chains from
// one call to the next. encrypt with an empty IV makes a random one of the block
// length and answers it as the result's second element; the given IV is never
// changed.
//
// Padding is PKCS#7. The platform path pads in ECB and CBC only (CFB8 is a stream
// mode and takes any length); without padding, ECB and CBC data that is not whole
// blocks fails with "Failed to encrypt plaintext: " / "Failed to decrypt
// ciphertext: " + the platform's reason (CNG refuses them already when asked for
// the output size: "Failed to query size of output buffer: "), as does decryption
// under a wrong key or with
// damaged padding. The legacy path pads in every mode when encrypting and removes
// padding in ECB and CBC only when decrypting (see unpadPKCS7).
//
// Errors are EBlockCipherEncryptionException with the texts below (each beside the
// check that raises it). An error of the software cipher is raised again as
// EBlockCipherEncryptionException with its text and the cause attached.
//
// Ownership and thread safety: an instance owns its key (wiped when it is
// destroyed) and its opened cipher; it keeps set-up state and is for one thread at
// a time. Separate instances may be used on separate threads at once.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/lang/Monads.h"
#include "framework/security/Random.h"

namespace Quendo::System::Utils::Encryption::BlockCipherBase {

using TBytes = std::vector<std::uint8_t>;
using Quendo::System::Lang::Functional::Monads::ITuple;
// Cipher text and the IV it was made with.
using TEncryptionResult = ITuple<TBytes, TBytes>;

QUENDO_DECLARE_EXCEPTION(EBlockCipherEncryptionException, Quendo::System::Exception);
// Raised by a software cipher of the legacy path.
QUENDO_DECLARE_EXCEPTION(ELegacyCipherException, Quendo::System::Exception);

enum class eBLOCK_CIPHER_ENCRYPTION_MODE { LEGACY, NEXT_GEN };
enum class eBLOCK_CIPHER_CHAINING_MODE { ECB, CBC, CFB8 };
using TBlockCipherEncryptionBaseModes = std::set<eBLOCK_CIPHER_ENCRYPTION_MODE>;

// PKCS#7 padding of the legacy path: appends n = blockSize - (length mod blockSize)
// bytes of value n. "Failed to pad data: invalid blocksize" for block size 0,
// "Failed to pad data: missing data" for empty data.
TBytes padPKCS7(const TBytes& data, std::uint32_t blockSize);
// Removes it again: the length must be non-zero and whole blocks ("Failed to pad
// data: missing data or invalid data length"); n is the last byte, 0 standing for
// blockSize, and must be smaller than the length ("Failed to remove padding"); the
// last n bytes are dropped. The other padding bytes are not looked at, as the
// software path always did.
TBytes unpadPKCS7(const TBytes& data, std::uint32_t blockSize);

// A software cipher for the legacy path: one algorithm, whole buffers, no padding.
// Owned by the caller of createLegacyCipher; errors are ELegacyCipherException.
class TLegacyBlockCipher {
public:
    virtual ~TLegacyBlockCipher() = default;
    virtual std::uint32_t getBlockSize() const = 0;
    virtual void setMode(eBLOCK_CIPHER_CHAINING_MODE mode) = 0;
    virtual void init(const TBytes& key, const TBytes& iv) = 0;
    virtual TBytes encode(const TBytes& data) = 0;
    virtual TBytes decode(const TBytes& data) = 0;
};

class TBlockCipherEncryptionBase {
public:
    explicit TBlockCipherEncryptionBase(
        TBytes key, eBLOCK_CIPHER_CHAINING_MODE chainingMode = eBLOCK_CIPHER_CHAINING_MODE::CBC);
    virtual ~TBlockCipherEncryptionBase();
    TBlockCipherEncryptionBase(const TBlockCipherEncryptionBase&) = delete;
    TBlockCipherEncryptionBase& operator=(const TBlockCipherEncryptionBase&) = delete;

    // With padding, a random IV and the default mode.
    TEncryptionResult encrypt(const TBytes& data);
    TEncryptionResult encrypt(const TBytes& data, bool blockPadding);
    TEncryptionResult encrypt(const TBytes& data, bool blockPadding, const TBytes& iv);
    // "Input data is missing" for empty data; a non-empty IV of another length than
    // the block length: "Invalid length of IV: " + its length; a random IV that
    // cannot be made: "Failed to initialize IV: \r\n" + the cause's text.
    TEncryptionResult encrypt(const TBytes& data, bool blockPadding, const TBytes& iv,
                              eBLOCK_CIPHER_ENCRYPTION_MODE mode);

    // With padding and the default mode.
    TBytes decrypt(const TBytes& data, const TBytes& iv);
    TBytes decrypt(const TBytes& data, const TBytes& iv, bool blockPadding);
    // Platform: "Input data is missing" for empty data. Legacy: "Input data is
    // missing or has invalid size" for ECB and CBC data that is empty or not whole
    // blocks. Both: "Supplied IV must match block size" for an IV of another length.
    TBytes decrypt(const TBytes& data, const TBytes& iv, bool blockPadding,
                   eBLOCK_CIPHER_ENCRYPTION_MODE mode);

    std::uint32_t getIVSize();
    std::uint32_t getIVSize(eBLOCK_CIPHER_ENCRYPTION_MODE mode);

    static TBlockCipherEncryptionBaseModes getAvailableModes();
    // NEXT_GEN: the platform path is there on every system this builds for.
    static eBLOCK_CIPHER_ENCRYPTION_MODE getDefaultMode() noexcept {
        return eBLOCK_CIPHER_ENCRYPTION_MODE::NEXT_GEN;
    }

protected:
    virtual std::uint32_t getLegacyBlockSize() const = 0;
    virtual bool isValidKeySize(std::size_t length) const = 0;
    // The platform algorithm's name ("AES"); with the key size in bits and the
    // chaining mode it names the OpenSSL cipher ("AES-256-CBC"); CNG opens it as it
    // stands.
    virtual std::string getAlgorithmName() const = 0;
    virtual void afterInitialize() = 0;
    virtual void legacyInitialize() = 0;
    virtual std::unique_ptr<TLegacyBlockCipher> createLegacyCipher() const = 0;

private:
    struct TCipherHandle;

    void initialize();
    void legacyInitializeOnce();
    void checkKeySize() const;
    // iv, or a new random IV of blockLength bytes when iv is empty.
    TBytes ivForEncryption(const TBytes& iv, std::uint32_t blockLength) const;
    TBytes platformCrypt(const TBytes& data, const TBytes& iv, bool blockPadding, bool encrypting);
    TEncryptionResult legacyEncrypt(const TBytes& data, bool blockPadding, const TBytes& iv);
    TBytes legacyDecrypt(const TBytes& data, const TBytes& iv, bool blockPadding);

    bool FInitialized = false;
    bool FLegacyInitialized = false;
    std::unique_ptr<TCipherHandle> FCNGAlgorithm;  // absent until opened
    TBytes FKey;
    std::uint32_t FBlockLength = 0;  // also the IV length
    Random::TSecureRandom FSecureRandom;
    eBLOCK_CIPHER_CHAINING_MODE FChainingMode;
};

}  // namespace Quendo::System::Utils::Encryption::BlockCipherBase
