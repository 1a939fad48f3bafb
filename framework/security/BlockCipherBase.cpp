/*
 * Encrypts and decrypts whole buffers by routing each call to the platform cipher or to a software
 * cipher. The short overloads fill in padding, an empty IV and the default mode, then the overload
 * that takes a mode picks the path. Each path has its own set-up, guarded by its own flag and run
 * at first use. A legacy call pads the data or checks its length, creates a new cipher object,
 * sets its mode, gives it key and IV and runs it once.
 */
#include "framework/security/BlockCipherBase.h"

#include <exception>

#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Encryption::BlockCipherBase {

namespace {

using eMode = eBLOCK_CIPHER_ENCRYPTION_MODE;
using eChaining = eBLOCK_CIPHER_CHAINING_MODE;

constexpr const char* INPUT_MISSING = "Input data is missing";
constexpr const char* IV_MISMATCH = "Supplied IV must match block size";
constexpr const char* UNKNOWN_MODE = "Unknown encryption mode";

// ECB and CBC work on whole blocks, so the legacy path checks lengths for them; CFB8 takes any
// length.
bool padsBlocks(eChaining mode) {
    return mode == eChaining::ECB || mode == eChaining::CBC;
}

}  // namespace

TBytes padPKCS7(const TBytes& data, std::uint32_t blockSize) {
    // The count n has to fit in one byte, hence the limit of 255; the zero test also protects the
    // modulo below.
    if (blockSize == 0 || blockSize > 255) {
        throw EBlockCipherEncryptionException("Failed to pad data: invalid blocksize");
    }
    if (data.empty()) throw EBlockCipherEncryptionException("Failed to pad data: missing data");
    // n runs from 1 to blockSize. With blocks of 16, 20 bytes get 12 bytes of value 12, and 32
    // bytes get a whole extra block of 16s, so the last byte is a count even when the data already
    // fits.
    const std::size_t n = blockSize - data.size() % blockSize;
    TBytes padded(data);
    padded.insert(padded.end(), n, static_cast<std::uint8_t>(n));
    return padded;
}

TBytes unpadPKCS7(const TBytes& data, std::uint32_t blockSize) {
    if (blockSize == 0)
        throw EBlockCipherEncryptionException("Failed to pad data: invalid blocksize");
    if (data.empty() || data.size() % blockSize != 0) {
        throw EBlockCipherEncryptionException(
            "Failed to pad data: missing data or invalid data length");
    }
    // With blocks of 16, 32 bytes ending in 5 give n = 5 and 27 bytes back.
    const std::size_t n = data.back() == 0 ? blockSize : data.back();
    // Keeps the end iterator below from moving to or before the start. At least one byte is left,
    // which matches padPKCS7 refusing empty data.
    if (n >= data.size()) throw EBlockCipherEncryptionException("Failed to remove padding");
    return TBytes(data.begin(), data.end() - static_cast<std::ptrdiff_t>(n));
}

void TBlockCipherEncryptionBase::checkKeySize() const {
    if (!isValidKeySize(FKey.size())) throw EBlockCipherEncryptionException("Invalid key size");
}

// The key size is checked first, so legacyInitialize runs only with an accepted key. The flag is
// set last: a throw from either step leaves it false and the next call repeats both.
void TBlockCipherEncryptionBase::legacyInitializeOnce() {
    if (FLegacyInitialized) return;
    checkKeySize();
    legacyInitialize();
    FLegacyInitialized = true;
}

TBytes TBlockCipherEncryptionBase::ivForEncryption(const TBytes& iv,
                                                   std::uint32_t blockLength) const {
    // ECB is no exception here: it too gets a random IV when none is given, and the result carries
    // it.
    if (!iv.empty()) {
        if (iv.size() != blockLength) {
            throw EBlockCipherEncryptionException("Invalid length of IV: " +
                                                  std::to_string(iv.size()));
        }
        return iv;
    }
    try {
        return FSecureRandom.genRandom(blockLength);
    } catch (const Random::ESecureRandomException& e) {
        throw EBlockCipherEncryptionException("Failed to initialize IV: \r\n" + e.getMessage(),
                                              std::current_exception());
    }
}

TEncryptionResult TBlockCipherEncryptionBase::legacyEncrypt(const TBytes& data, bool blockPadding,
                                                            const TBytes& iv) {
    if (data.empty()) throw EBlockCipherEncryptionException(INPUT_MISSING);
    legacyInitializeOnce();
    const std::uint32_t blockSize = getLegacyBlockSize();
    TBytes usedIV = ivForEncryption(iv, blockSize);
    TBytes input;
    if (blockPadding) {
        input = padPKCS7(data, blockSize);
    } else if (padsBlocks(FChainingMode) && data.size() % blockSize != 0) {
        throw EBlockCipherEncryptionException("Data does not fit blocksize of algorithm: " +
                                              std::to_string(blockSize));
    } else {
        input = data;
    }
    // input is a second copy of the plain text, so it is wiped on every way out, a throw from the
    // cipher included.
    const Wipe::TWipeOnExit wipeInput(input);
    try {
        const auto cipher = createLegacyCipher();
        cipher->setMode(FChainingMode);
        cipher->init(FKey, usedIV);
        return TEncryptionResult(cipher->encode(input), std::move(usedIV));
    } catch (const ELegacyCipherException& e) {
        throw EBlockCipherEncryptionException(e.getMessage(), std::current_exception());
    }
}

TBytes TBlockCipherEncryptionBase::legacyDecrypt(const TBytes& data, const TBytes& iv,
                                                 bool blockPadding) {
    // Read before legacyInitializeOnce, unlike in legacyEncrypt, so a subclass must be able to
    // answer getLegacyBlockSize without that set-up.
    const std::uint32_t blockSize = getLegacyBlockSize();
    // The order of the tests matters: blockSize == 0 is caught before the modulo would divide by
    // it.
    if (padsBlocks(FChainingMode) &&
        (data.empty() || blockSize == 0 || data.size() % blockSize != 0)) {
        throw EBlockCipherEncryptionException("Input data is missing or has invalid size");
    }
    legacyInitializeOnce();
    TBytes plain;
    try {
        const auto cipher = createLegacyCipher();
        // Compared with the block size of the cipher object itself, before init sees the IV. The
        // handler below catches only ELegacyCipherException, so this error leaves unchanged.
        if (iv.size() != cipher->getBlockSize()) throw EBlockCipherEncryptionException(IV_MISMATCH);
        cipher->setMode(FChainingMode);
        cipher->init(FKey, iv);
        plain = cipher->decode(data);
    } catch (const ELegacyCipherException& e) {
        throw EBlockCipherEncryptionException(e.getMessage(), std::current_exception());
    }
    // This return stands before the wiper is created; a wiper already bound to plain could clear
    // the very buffer being returned.
    if (!blockPadding || !padsBlocks(FChainingMode)) return plain;
    // unpadPKCS7 returns a copy, so the padded original is wiped here, also when the padding is
    // refused.
    const Wipe::TWipeOnExit wipePlain(plain);
    return unpadPKCS7(plain, blockSize);
}

TEncryptionResult TBlockCipherEncryptionBase::encrypt(const TBytes& data) {
    return encrypt(data, true);
}

TEncryptionResult TBlockCipherEncryptionBase::encrypt(const TBytes& data, bool blockPadding) {
    return encrypt(data, blockPadding, TBytes{});
}

TEncryptionResult TBlockCipherEncryptionBase::encrypt(const TBytes& data, bool blockPadding,
                                                      const TBytes& iv) {
    return encrypt(data, blockPadding, iv, getDefaultMode());
}

TEncryptionResult TBlockCipherEncryptionBase::encrypt(const TBytes& data, bool blockPadding,
                                                      const TBytes& iv,
                                                      eBLOCK_CIPHER_ENCRYPTION_MODE mode) {
    switch (mode) {
        case eMode::NEXT_GEN: {
            if (data.empty()) throw EBlockCipherEncryptionException(INPUT_MISSING);
            // Has to come before the IV is handled: FBlockLength is 0 until initialize has run.
            initialize();
            TBytes usedIV = ivForEncryption(iv, FBlockLength);
            TBytes cipherText = platformCrypt(data, usedIV, blockPadding, true);
            return TEncryptionResult(std::move(cipherText), std::move(usedIV));
        }
        case eMode::LEGACY:
            return legacyEncrypt(data, blockPadding, iv);
    }
    // Both enumerators return or throw above, so only a value cast from outside the enumeration
    // gets here.
    throw EBlockCipherEncryptionException(UNKNOWN_MODE);
}

TBytes TBlockCipherEncryptionBase::decrypt(const TBytes& data, const TBytes& iv) {
    return decrypt(data, iv, true);
}

TBytes TBlockCipherEncryptionBase::decrypt(const TBytes& data, const TBytes& iv,
                                           bool blockPadding) {
    return decrypt(data, iv, blockPadding, getDefaultMode());
}

TBytes TBlockCipherEncryptionBase::decrypt(const TBytes& data, const TBytes& iv, bool blockPadding,
                                           eBLOCK_CIPHER_ENCRYPTION_MODE mode) {
    switch (mode) {
        case eMode::NEXT_GEN:
            if (data.empty()) throw EBlockCipherEncryptionException(INPUT_MISSING);
            initialize();
            // Applies to ECB as well: the IV plays no part there, yet it must have the block
            // length.
            if (iv.size() != FBlockLength) throw EBlockCipherEncryptionException(IV_MISMATCH);
            return platformCrypt(data, iv, blockPadding, false);
        case eMode::LEGACY:
            return legacyDecrypt(data, iv, blockPadding);
    }
    throw EBlockCipherEncryptionException(UNKNOWN_MODE);
}

std::uint32_t TBlockCipherEncryptionBase::getIVSize() {
    return getIVSize(getDefaultMode());
}

// Runs the set-up of the chosen path if needed, so a wrong key size already throws here, before
// there is any data.
std::uint32_t TBlockCipherEncryptionBase::getIVSize(eBLOCK_CIPHER_ENCRYPTION_MODE mode) {
    switch (mode) {
        case eMode::NEXT_GEN:
            initialize();
            return FBlockLength;
        case eMode::LEGACY:
            legacyInitializeOnce();
            return getLegacyBlockSize();
    }
    throw EBlockCipherEncryptionException(UNKNOWN_MODE);
}

TBlockCipherEncryptionBaseModes TBlockCipherEncryptionBase::getAvailableModes() {
    return {eMode::LEGACY, eMode::NEXT_GEN};
}

}  // namespace Quendo::System::Utils::Encryption::BlockCipherBase
