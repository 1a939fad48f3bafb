#pragma once
// Hashes over OpenSSL (CNG on Windows): the algorithm and mode enumerations, and the base class of
// the hash classes, which opens its algorithm once and then hashes with it.
//
// Modes: NEXT_GEN is the platform path (OpenSSL's provider-based EVP interfaces,
// algorithms from its default provider only; on Windows CNG's algorithms of the
// "Microsoft Primitive Provider"); LEGACY is a subclass's own fallback.
// getDefaultMode answers NEXT_GEN, the platform path being present on every system
// this builds for. MD2 and MD4 are not in the default provider: opening them fails.
//
// Errors (EHashException, each message ending in OpenSSL's error text or the
// description of CNG's status):
//   "Failed to load a CNG provider: "            the algorithm cannot be opened
//   "Failed to calculate size of hash object buffer: " (CNG only)
//   "Failed to calculate length of the hash: "   its digest length cannot be read
//   "Failed to create hash: " / "Failed to hash data: " / "Failed to close hash: "
//                                                the steps of one computation
//   "Unknown hash mode"                          a mode outside eHASH_MODE
//   "Unknown hash algorithm"                     an algorithm outside eHASH_ALGORITHM
// After a failed opening nothing is kept and the next use tries again; the
// algorithm counts as initialised only after a complete initialisation.
//
// Ownership and thread safety: an instance owns its algorithm handle and frees it
// on destruction. An instance keeps initialisation state and is for one thread at a
// time; separate instances may be used on separate threads at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Utils::Hash {

using TBytes = std::vector<std::uint8_t>;

QUENDO_DECLARE_EXCEPTION(EHashException, Quendo::System::Exception);

enum class eHASH_MODE { LEGACY, NEXT_GEN };
enum class eHASH_ALGORITHM { MD2, MD4, MD5, SHA1, SHA256, SHA384, SHA512 };

// Provider flag: open the algorithm for keyed hashing (HMAC). Without it the
// algorithm computes the plain digest and ignores the key.
inline constexpr std::uint32_t ALG_HANDLE_HMAC_FLAG = 0x8;

// "MD2", "MD4", "MD5", "SHA1", "SHA256", "SHA384" or "SHA512".
std::string getAlgorithmName(eHASH_ALGORITHM algorithm);

class TAbstractHash {
public:
    explicit TAbstractHash(eHASH_ALGORITHM algorithm);
    virtual ~TAbstractHash();
    TAbstractHash(const TAbstractHash&) = delete;
    TAbstractHash& operator=(const TAbstractHash&) = delete;

    eHASH_ALGORITHM getAlgorithm() const noexcept { return FAlgorithm; }
    static eHASH_MODE getDefaultMode() noexcept { return eHASH_MODE::NEXT_GEN; }

protected:
    // Flags for opening the algorithm (ALG_HANDLE_HMAC_FLAG or 0).
    virtual std::uint32_t getProviderFlags() const = 0;
    // Called once the platform algorithm is ready, before it counts as initialised.
    virtual void afterInitialize() = 0;
    // The legacy path: called once before its first use.
    virtual void legacyInitialize() = 0;
    virtual TBytes legacyCompute(const TBytes& data, const TBytes& key) = 0;
    virtual std::uint32_t legacyOutputSize() = 0;

    // The digest of data in mode, keyed with key when the algorithm is keyed (an
    // empty key is the empty secret).
    TBytes computeHash(const TBytes& data, const TBytes& key, eHASH_MODE mode);
    // The digest length in bytes in mode.
    std::uint32_t getHashLength(eHASH_MODE mode);

private:
    struct TAlgorithmHandle;

    void initialize();
    void legacyInitializeOnce();
    TBytes platformCompute(const TBytes& data, const TBytes& key);

    bool FInitialized = false;
    bool FLegacyInitialized = false;
    std::unique_ptr<TAlgorithmHandle> FHashAlgorithm;  // absent until opened
    std::uint32_t FHashLength = 0;
    eHASH_ALGORITHM FAlgorithm;
};

}  // namespace Quendo::System::Utils::Hash
