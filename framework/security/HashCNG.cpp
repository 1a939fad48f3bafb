/*
 * Computes plain and HMAC digests through Windows CNG, as the platform path of TAbstractHash.
 * initialize opens the algorithm once and stores two sizes: the hash object's in the handle, the
 * digest's in FHashLength. platformCompute calls it first and then makes a fresh hash object for
 * each call, so computations share the algorithm handle but no hashing state.
 */
#include "framework/security/CNG.h"
#include "framework/security/Hash.h"
#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Hash {

namespace {

using CNG::describe;
using CNG::succeeded;

void check(NTSTATUS status, const char* step) {
    if (!succeeded(status)) throw EHashException(describe(step, status));
}

// BCryptHashData counts in ULONG, so long data goes in slices.
constexpr std::size_t HASH_SLICE = std::size_t{1} << 30;

}  // namespace

// The opened algorithm and the size of the buffer each hash object needs.
struct TAbstractHash::TAlgorithmHandle {
    CNG::TCNGAlgorithm algorithm;
    DWORD FSizeOfHashObject = 0;
};

TAbstractHash::TAbstractHash(eHASH_ALGORITHM algorithm) : FAlgorithm(algorithm) {}

TAbstractHash::~TAbstractHash() = default;

void TAbstractHash::initialize() {
    if (FInitialized) return;
    if (!FHashAlgorithm) {
        auto handle = std::make_unique<TAlgorithmHandle>();
        check(handle->algorithm.open(getAlgorithmName(FAlgorithm), getProviderFlags()),
              "Failed to load a CNG provider: ");
        // Stored only once open has succeeded. If a property read below fails, the handle stays
        // and the next call goes straight to the reads.
        FHashAlgorithm = std::move(handle);
    }
    DWORD objectSize = 0;
    check(FHashAlgorithm->algorithm.getProperty(BCRYPT_OBJECT_LENGTH, objectSize),
          "Failed to calculate size of hash object buffer: ");
    DWORD hashLength = 0;
    check(FHashAlgorithm->algorithm.getProperty(BCRYPT_HASH_LENGTH, hashLength),
          "Failed to calculate length of the hash: ");
    FHashAlgorithm->FSizeOfHashObject = objectSize;
    FHashLength = hashLength;
    // An exception here leaves FInitialized false, so the next call repeats the reads and this
    // hook.
    afterInitialize();
    FInitialized = true;
}

TBytes TAbstractHash::platformCompute(const TBytes& data, const TBytes& key) {
    initialize();
    // The hash object holds the keyed state: wiped when it is given back.
    TBytes object(FHashAlgorithm->FSizeOfHashObject);
    const Encryption::Wipe::TWipeOnExit wipeObject(object);
    // A plain hash takes no secret; a keyed one takes an empty key as no secret.
    const bool keyed = (getProviderFlags() & ALG_HANDLE_HMAC_FLAG) != 0 && !key.empty();
    if (keyed && key.size() > CNG::MAX_LENGTH)
        throw EHashException("Failed to create hash: key too long");
    BCRYPT_HASH_HANDLE hash = nullptr;
    check(BCryptCreateHash(FHashAlgorithm->algorithm.get(), &hash, object.data(),
                           static_cast<ULONG>(object.size()),
                           keyed ? const_cast<PUCHAR>(key.data()) : nullptr,
                           keyed ? static_cast<ULONG>(key.size()) : 0, 0),
          "Failed to create hash: ");
    // Declared after the creation check, so only a created hash is destroyed, and after object, so
    // the hash is destroyed before its buffer is wiped and freed.
    struct TDestroy {
        BCRYPT_HASH_HANDLE handle;
        ~TDestroy() { BCryptDestroyHash(handle); }
    } const destroy{hash};
    // 2.5 GiB of data goes in as 1 GiB, 1 GiB and 0.5 GiB. Empty data skips the loop and gives the
    // digest of an empty message.
    for (std::size_t done = 0; done < data.size();) {
        const std::size_t slice = std::min(data.size() - done, HASH_SLICE);
        check(BCryptHashData(hash, const_cast<PUCHAR>(data.data() + done),
                             static_cast<ULONG>(slice), 0),
              "Failed to hash data: ");
        done += slice;
    }
    TBytes digest(FHashLength);
    check(BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0),
          "Failed to close hash: ");
    return digest;
}

}  // namespace Quendo::System::Utils::Hash
