#pragma once
// Password-based key derivation, PBKDF2 of RFC 8018.
//
// TPBKDF2 derives with HMAC-SHA256 on the platform (OpenSSL's PBKDF2, on Windows
// CNG's BCryptDeriveKeyPBKDF2). The
// algorithm is opened once per process, on the first derivation, and then shared.
// TPBKDF2Legacy computes the same function in software over a pseudo-random
// function, TPseudoRandomFunction (HMAC with a chosen hash).
//
// Errors (EKeyDerivationException):
//   "password and/or salt are empty"               either input is empty
//   "Failed to load a CNG provider: " / "Failed to derive key: " + the platform's reason
//                                                   (TPBKDF2; zero iterations fail here)
//   "PRF output size is zero", "zero iterations are not allowed",
//   "returned block size is not equal to defined output size",
//   "given array(s) are empty", "can not xor arrays of different lengths"
//                                                   (TPBKDF2Legacy)
//   "failed to sign data with root cause: " + the cause's text
//                                                   (an HMAC failure in invoke)
// A bytesToDerive of 0 answers an empty array (after the checks of the inputs).
// Intermediate blocks are wiped before their memory is given back.
//
// Thread safety: TPBKDF2 may be used from any thread (the shared algorithm is
// opened under a lock and only read afterwards). A TPBKDF2Legacy or
// TPseudoRandomFunction is for one thread at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/security/HMAC.h"

namespace Quendo::System::Utils::Encryption::PBKDF2 {

using TBytes = std::vector<std::uint8_t>;
using Hash::eHASH_ALGORITHM;

QUENDO_DECLARE_EXCEPTION(EKeyDerivationException, Quendo::System::Exception);

class TPBKDF2 {
public:
    TBytes deriveKey(const TBytes& password, const TBytes& salt, std::uint32_t bytesToDerive,
                     std::uint64_t iterations) const;
    static TBytes deriveKeyStatic(const TBytes& password, const TBytes& salt,
                                  std::uint32_t bytesToDerive, std::uint64_t iterations);
};

class IPseudoRandomFunction {
public:
    virtual ~IPseudoRandomFunction() = default;
    virtual std::uint32_t getOutputSize() const = 0;
    virtual TBytes invoke(const TBytes& password, const TBytes& data) = 0;
};

// HMAC of data keyed with password. The constructor reads the output size once and
// raises what THMAC raises when the hash cannot be opened.
class TPseudoRandomFunction final : public IPseudoRandomFunction {
public:
    explicit TPseudoRandomFunction(eHASH_ALGORITHM hashAlgorithm);

    std::uint32_t getOutputSize() const override { return FOutputSize; }
    TBytes invoke(const TBytes& password, const TBytes& data) override;

private:
    HMAC::THMAC FHMAC;
    std::uint32_t FOutputSize;
};

class TPBKDF2Legacy {
public:
    explicit TPBKDF2Legacy(eHASH_ALGORITHM hashAlgorithm);
    // Over any pseudo-random function; a null one raises EArgumentNilException
    // "argument ist nil".
    explicit TPBKDF2Legacy(std::shared_ptr<IPseudoRandomFunction> prf);

    TBytes deriveKey(const TBytes& password, const TBytes& salt, std::uint32_t bytesToDerive,
                     std::uint64_t iterations);

private:
    std::shared_ptr<IPseudoRandomFunction> FPRF;
};

}  // namespace Quendo::System::Utils::Encryption::PBKDF2
