/*
 * Carries the platform path on Windows CNG. initialize opens the algorithm, reads its sizes, sets
 * the chaining mode and generates a key from FKey, and platformCrypt then runs data through that
 * key. The two share FCNGAlgorithm and FBlockLength, so initialize must have succeeded before
 * platformCrypt is called. CNG steps report through a status, which check turns into an exception
 * naming the step.
 */
#include "framework/security/BlockCipherBase.h"
#include "framework/security/CNG.h"
#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Encryption::BlockCipherBase {

namespace {

using eChaining = eBLOCK_CIPHER_CHAINING_MODE;

// The system's text is appended directly to step, so each step text ends in a colon and a space.
void check(NTSTATUS status, const std::string& step) {
    if (!CNG::succeeded(status)) throw EBlockCipherEncryptionException(CNG::describe(step, status));
}

// The CNG name of the chaining mode.
const wchar_t* chainingName(eChaining mode) {
    switch (mode) {
        case eChaining::ECB:
            return BCRYPT_CHAIN_MODE_ECB;
        case eChaining::CBC:
            return BCRYPT_CHAIN_MODE_CBC;
        // CNG has one name for CFB; the 8-bit width comes from the message block length set in
        // initialize.
        case eChaining::CFB8:
            return BCRYPT_CHAIN_MODE_CFB;
    }
    throw EBlockCipherEncryptionException("Unknown encryption mode");
}

// Casts character by character, which is right only for ASCII such as the chaining mode names.
std::string narrow(const wchar_t* ascii) {
    std::string text;
    for (; *ascii != L'\0'; ++ascii) text += static_cast<char>(*ascii);
    return text;
}

// Removes PKCS#7 padding of decrypted text: n bytes of value n, 1 <= n <= block.
void removePadding(TBytes& plain, std::uint32_t blockLength) {
    // An empty buffer yields n = 0 and so counts as invalid.
    const std::size_t n = plain.empty() ? 0 : plain.back();
    // The size test comes before the loop, which indexes back from the end. With blocks of 16, 32
    // bytes ending in four 4s shrink to 28, 16 bytes of value 16 become empty, and a last byte of
    // 17 is refused.
    bool valid = n >= 1 && n <= blockLength && n <= plain.size();
    for (std::size_t i = 0; valid && i < n; ++i) valid = plain[plain.size() - 1 - i] == n;
    if (!valid) {
        // The buffer holds decrypted text, so it is cleared before the throw abandons it.
        Wipe::wipeBytes(plain);
        throw EBlockCipherEncryptionException("Failed to decrypt ciphertext: invalid padding");
    }
    plain.resize(plain.size() - n);
}

}  // namespace

// The opened algorithm, the key made from FKey and the buffer CNG keeps it in.
struct TBlockCipherEncryptionBase::TCipherHandle {
    // Declared first and so destroyed last: the provider closes only after the destructor body has
    // destroyed the key.
    CNG::TCNGAlgorithm algorithm;
    BCRYPT_KEY_HANDLE FKeyHandle = nullptr;  // absent until generated
    // CNG works inside this buffer while the key handle lives, so it must not be resized, wiped or
    // freed before destroyKey.
    TBytes FKeyObject;

    TCipherHandle() = default;
    TCipherHandle(const TCipherHandle&) = delete;
    TCipherHandle& operator=(const TCipherHandle&) = delete;
    ~TCipherHandle() {
        destroyKey();
        Wipe::wipeBytes(FKeyObject);
    }
    // Resetting the handle makes a second call harmless; both initialize and the destructor call
    // this.
    void destroyKey() noexcept {
        if (FKeyHandle != nullptr) BCryptDestroyKey(FKeyHandle);
        FKeyHandle = nullptr;
    }
};

TBlockCipherEncryptionBase::TBlockCipherEncryptionBase(TBytes key,
                                                       eBLOCK_CIPHER_CHAINING_MODE chainingMode)
    : FKey(std::move(key)), FChainingMode(chainingMode) {}

TBlockCipherEncryptionBase::~TBlockCipherEncryptionBase() {
    FCNGAlgorithm.reset();  // the key object before the key bytes it was made from
    Wipe::wipeBytes(FKey);
}

void TBlockCipherEncryptionBase::initialize() {
    if (FInitialized) return;
    checkKeySize();
    if (!FCNGAlgorithm) {
        // Held locally until open succeeds, so FCNGAlgorithm is either absent or open. If a later
        // step fails, the open algorithm stays and the next attempt reuses it.
        auto handle = std::make_unique<TCipherHandle>();
        check(handle->algorithm.open(getAlgorithmName(), 0), "Failed to load a CNG provider: ");
        FCNGAlgorithm = std::move(handle);
    }
    TCipherHandle& cipher = *FCNGAlgorithm;
    DWORD objectSize = 0;
    check(cipher.algorithm.getProperty(BCRYPT_OBJECT_LENGTH, objectSize),
          "Failed to calculate size of key object buffer: ");
    DWORD blockLength = 0;
    check(cipher.algorithm.getProperty(BCRYPT_BLOCK_LENGTH, blockLength),
          "Failed to calculate the block length for the IV: ");
    FBlockLength = blockLength;
    const wchar_t* chaining = chainingName(FChainingMode);
    // The length is in bytes and includes the terminating null: the 15 characters of
    // ChainingModeCBC give (15 + 1) * 2 = 32.
    const ULONG chainingBytes = static_cast<ULONG>((wcslen(chaining) + 1) * sizeof(wchar_t));
    // Set on the algorithm before the key is generated, because the key takes over the algorithm's
    // settings at that moment.
    check(BCryptSetProperty(cipher.algorithm.get(), BCRYPT_CHAINING_MODE,
                            reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(chaining)), chainingBytes,
                            0),
          "Failed to set chaining mode to " + narrow(chaining) + ": ");
    if (FChainingMode == eChaining::CFB8) {
        DWORD feedbackBytes = 1;
        check(BCryptSetProperty(cipher.algorithm.get(), BCRYPT_MESSAGE_BLOCK_LENGTH,
                                reinterpret_cast<PUCHAR>(&feedbackBytes), sizeof(feedbackBytes), 0),
              "Failed to set message block length: ");
    }
    // A key can be left from an attempt in which afterInitialize threw; it must go before its
    // buffer is wiped and resized.
    cipher.destroyKey();
    Wipe::wipeBytes(cipher.FKeyObject);
    cipher.FKeyObject.resize(objectSize);
    // Stored in the handle only after success, so destroyKey never meets a key that was not
    // generated.
    BCRYPT_KEY_HANDLE key = nullptr;
    check(BCryptGenerateSymmetricKey(cipher.algorithm.get(), &key, cipher.FKeyObject.data(),
                                     objectSize, FKey.data(), static_cast<ULONG>(FKey.size()), 0),
          "Failed to generate the key from supplied input key bytes: ");
    cipher.FKeyHandle = key;
    // FInitialized is still false here, so an override that calls encrypt in NEXT_GEN mode would
    // enter initialize again. If the override throws, the next use repeats the set-up.
    afterInitialize();
    FInitialized = true;
}

TBytes TBlockCipherEncryptionBase::platformCrypt(const TBytes& data, const TBytes& iv,
                                                 bool blockPadding, bool encrypting) {
    // Leaves room for padding within a ULONG, so the length casts below lose nothing. With blocks
    // of 16 the limit is 4294967295 - 32 = 4294967263 bytes.
    if (data.size() > CNG::MAX_LENGTH - 2 * FBlockLength) {
        throw EBlockCipherEncryptionException(
            "Failed to query size of output buffer: "
            "data too long");
    }
    // CNG overwrites the IV it is handed; ECB takes none.
    TBytes workingIV = FChainingMode == eChaining::ECB ? TBytes{} : iv;
    const Wipe::TWipeOnExit wipeIV(workingIV);
    // Used for both the size query and the real call, so that key, data and IV arguments stay the
    // same. The const_cast only satisfies CNG's signature; the input is not written to.
    const auto run = [&](PUCHAR output, ULONG outputSize, ULONG* written, ULONG flags) {
        PUCHAR input = const_cast<PUCHAR>(data.data());
        const auto length = static_cast<ULONG>(data.size());
        PUCHAR ivBytes = workingIV.empty() ? nullptr : workingIV.data();
        const auto ivLength = static_cast<ULONG>(workingIV.size());
        return encrypting ? BCryptEncrypt(FCNGAlgorithm->FKeyHandle, input, length, nullptr,
                                          ivBytes, ivLength, output, outputSize, written, flags)
                          : BCryptDecrypt(FCNGAlgorithm->FKeyHandle, input, length, nullptr,
                                          ivBytes, ivLength, output, outputSize, written, flags);
    };
    // Padding applies to the block modes; CFB8 takes any length. CNG pads when
    // encrypting; the padding of decrypted text is checked here, in full, since CNG's
    // own check differs between systems (wine looks at the last byte only).
    const bool pads = blockPadding && FChainingMode != eChaining::CFB8;
    // When decrypting no flag is set, so the padding bytes come back with the text for
    // removePadding to check.
    const ULONG flags = pads && encrypting ? BCRYPT_BLOCK_PADDING : 0;
    ULONG size = 0;
    // With a null output CNG only reports the size needed: 20 bytes padded to blocks of 16 give
    // 32.
    check(run(nullptr, 0, &size, flags), "Failed to query size of output buffer: ");
    // Filled again so that the real call starts from the caller's IV, whatever the query did to
    // the copy.
    workingIV = FChainingMode == eChaining::ECB ? TBytes{} : iv;
    TBytes output(size);
    ULONG written = 0;
    const NTSTATUS status = run(output.data(), size, &written, flags);
    if (!CNG::succeeded(status)) {
        // Wiped first because check throws for this status, and the buffer may hold part of the
        // plain text.
        Wipe::wipeBytes(output);
        check(status,
              encrypting ? "Failed to encrypt plaintext: " : "Failed to decrypt ciphertext: ");
    }
    // Cuts the buffer to what was really written; removePadding reads its last byte, so this must
    // come first.
    output.resize(written);
    if (pads && !encrypting) removePadding(output, FBlockLength);
    return output;
}

}  // namespace Quendo::System::Utils::Encryption::BlockCipherBase
