#include "framework/security/PBKDF2.h"

#include <exception>
#include <string>

#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Encryption::PBKDF2 {

namespace {

using Wipe::TWipeOnExit;

constexpr const char* EMPTY_INPUT = "password and/or salt are empty";

// a XOR= b, with the checks of the software derivation.
void xorInto(TBytes& a, const TBytes& b) {
    if (a.empty() || b.empty()) throw EKeyDerivationException("given array(s) are empty");
    if (a.size() != b.size())
        throw EKeyDerivationException("can not xor arrays of different lengths");
    for (std::size_t i = 0; i < a.size(); ++i) a[i] ^= b[i];
}

}  // namespace

TBytes TPBKDF2::deriveKeyStatic(const TBytes& password, const TBytes& salt,
                                std::uint32_t bytesToDerive, std::uint64_t iterations) {
    return TPBKDF2().deriveKey(password, salt, bytesToDerive, iterations);
}

TPseudoRandomFunction::TPseudoRandomFunction(eHASH_ALGORITHM hashAlgorithm)
    : FHMAC(hashAlgorithm), FOutputSize(FHMAC.getOutputSize()) {}

TBytes TPseudoRandomFunction::invoke(const TBytes& password, const TBytes& data) {
    try {
        // The argument order flips here: data is the message and password the HMAC key.
        return FHMAC.sign(data, password);
    } catch (const Hash::EHashException& e) {  // EHMACException included
        throw EKeyDerivationException("failed to sign data with root cause: " + e.getMessage(),
                                      std::current_exception());
    }
}

TPBKDF2Legacy::TPBKDF2Legacy(eHASH_ALGORITHM hashAlgorithm)
    : FPRF(std::make_shared<TPseudoRandomFunction>(hashAlgorithm)) {}

TPBKDF2Legacy::TPBKDF2Legacy(std::shared_ptr<IPseudoRandomFunction> prf) : FPRF(std::move(prf)) {
    if (!FPRF) throw EArgumentNilException("argument ist nil");
}

TBytes TPBKDF2Legacy::deriveKey(const TBytes& password, const TBytes& salt,
                                std::uint32_t bytesToDerive, std::uint64_t iterations) {
    const std::uint32_t hLen = FPRF->getOutputSize();
    if (hLen == 0) throw EKeyDerivationException("PRF output size is zero");
    if (password.empty() || salt.empty()) throw EKeyDerivationException(EMPTY_INPUT);
    if (iterations == 0) throw EKeyDerivationException("zero iterations are not allowed");
    if (bytesToDerive == 0) return {};

    // Rounds up: 40 bytes with a 32-byte hash give (40 + 31) / 32 = 2 blocks. The 64-bit sum
    // cannot wrap for lengths near the 32-bit limit.
    const std::uint64_t blocks = (std::uint64_t{bytesToDerive} + hLen - 1) / hLen;
    TBytes derived;
    // Reserving the full size keeps the inserts from reallocating, which would leave unwiped
    // copies of key material in freed memory.
    derived.reserve(blocks * hLen);
    TBytes u;
    TBytes t;
    const TWipeOnExit wipeU(u);
    const TWipeOnExit wipeT(t);
    for (std::uint64_t i = 1; i <= blocks; ++i) {
        u = salt;
        // Appends the block number as four big-endian bytes, 00 00 00 01 for the first block. The
        // number always fits, as there are never more blocks than bytesToDerive.
        for (int shift = 24; shift >= 0; shift -= 8) {
            u.push_back(static_cast<std::uint8_t>(i >> shift));
        }
        // Starting from zeros makes the first XOR a plain copy of the first result.
        t.assign(hLen, 0);
        for (std::uint64_t round = 0; round < iterations; ++round) {
            // The old u is the input of this call, so it can be wiped only once the new value
            // exists.
            TBytes next = FPRF->invoke(password, u);
            Wipe::wipeBytes(u);
            u = std::move(next);
            // Guards against a supplied function whose results do not match the size it announced.
            if (u.size() != hLen) {
                throw EKeyDerivationException(
                    "returned block size is not equal to defined output size");
            }
            xorInto(t, u);
        }
        derived.insert(derived.end(), t.begin(), t.end());
    }
    // The tail beyond bytesToDerive is key material too.
    TBytes key(derived.begin(), derived.begin() + bytesToDerive);
    Wipe::wipeBytes(derived);
    return key;
}

}  // namespace Quendo::System::Utils::Encryption::PBKDF2
