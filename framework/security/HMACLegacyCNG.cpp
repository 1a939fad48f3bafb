// The legacy HMAC on Windows: RFC 2104 computed here over the system's plain
// hashes, as there is no OpenSSL to load.

#include "framework/security/CNG.h"
#include "framework/security/HMAC.h"
#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Encryption::HMAC {

namespace {

using Wipe::TWipeOnExit;

void check(NTSTATUS status, const char* step) {
    if (!CNG::succeeded(status)) throw EHMACException(CNG::describe(step, status));
}

// The plain hash of the legacy implementation, opened for one computation.
void openLegacyDigest(CNG::TCNGAlgorithm& digest, eHASH_ALGORITHM algorithm) {
    if (algorithm == eHASH_ALGORITHM::MD2 || algorithm == eHASH_ALGORITHM::MD4) {
        throw EHMACException("Algorithm not supported by legacy implementation");
    }
    check(digest.open(Hash::getAlgorithmName(algorithm), 0), "Failed to load a CNG provider: ");
}

// The block length of the hash (RFC 2104's B).
std::size_t blockLengthOf(eHASH_ALGORITHM algorithm) {
    return algorithm == eHASH_ALGORITHM::SHA384 || algorithm == eHASH_ALGORITHM::SHA512 ? 128 : 64;
}

DWORD propertyOf(const CNG::TCNGAlgorithm& digest, const wchar_t* property) {
    DWORD value = 0;
    check(digest.getProperty(property, value), "Failed to read a hash property: ");
    return value;
}

// The digest of first followed by second.
TBytes digestOf(const CNG::TCNGAlgorithm& digest, const TBytes& first, const TBytes& second) {
    TBytes object(propertyOf(digest, BCRYPT_OBJECT_LENGTH));
    const TWipeOnExit wipeObject(object);
    BCRYPT_HASH_HANDLE hash = nullptr;
    check(BCryptCreateHash(digest.get(), &hash, object.data(), static_cast<ULONG>(object.size()),
                           nullptr, 0, 0),
          "Failed to create hash: ");
    struct TDestroy {
        BCRYPT_HASH_HANDLE handle;
        ~TDestroy() { BCryptDestroyHash(handle); }
    } const destroy{hash};
    for (const TBytes* part : {&first, &second}) {
        if (part->size() > CNG::MAX_LENGTH)
            throw EHMACException("Failed to hash data: data too long");
        check(BCryptHashData(hash, const_cast<PUCHAR>(part->data()),
                             static_cast<ULONG>(part->size()), 0),
              "Failed to hash data: ");
    }
    TBytes result(propertyOf(digest, BCRYPT_HASH_LENGTH));
    check(BCryptFinishHash(hash, result.data(), static_cast<ULONG>(result.size()), 0),
          "Failed to close hash: ");
    return result;
}

}  // namespace

// Nothing to load: the system's hashes are always there.
void THMAC::legacyInitialize() {}

TBytes THMAC::legacyCompute(const TBytes& data, const TBytes& key) {
    CNG::TCNGAlgorithm digest;
    openLegacyDigest(digest, getAlgorithm());
    const std::size_t blockSize = blockLengthOf(getAlgorithm());
    // A key longer than a block is replaced by its digest, then zero-filled.
    TBytes paddedKey = key.size() > blockSize ? digestOf(digest, key, {}) : key;
    const TWipeOnExit wipeKey(paddedKey);
    paddedKey.resize(blockSize, 0);
    TBytes pad(blockSize);
    const TWipeOnExit wipePad(pad);
    for (std::size_t i = 0; i < blockSize; ++i) pad[i] = paddedKey[i] ^ 0x36;
    TBytes inner = digestOf(digest, pad, data);
    const TWipeOnExit wipeInner(inner);
    for (std::size_t i = 0; i < blockSize; ++i) pad[i] = paddedKey[i] ^ 0x5c;
    return digestOf(digest, pad, inner);
}

std::uint32_t THMAC::legacyOutputSize() {
    CNG::TCNGAlgorithm digest;
    openLegacyDigest(digest, getAlgorithm());
    return propertyOf(digest, BCRYPT_HASH_LENGTH);
}

}  // namespace Quendo::System::Utils::Encryption::HMAC
