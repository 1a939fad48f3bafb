#include <atomic>
#include <memory>

#include "framework/security/CNG.h"
#include "framework/security/PBKDF2.h"
#include "framework/security/Wipe.h"
#include "framework/threading/CSAdapter.h"

namespace Quendo::System::Utils::Encryption::PBKDF2 {

namespace {

using Lang::Synchronization::SRWLock::CSAdapter::TSRWLockCSAdapter;
using Lang::Synchronization::SRWLock::CSAdapter::TSRWLockGuard;

// The process's HMAC-SHA256 algorithm for derivation: opened by the first
// derivation under lock, closed at exit.
struct TKdfSlot {
    TSRWLockCSAdapter lock;
    std::unique_ptr<CNG::TCNGAlgorithm> owner;
    std::atomic<BCRYPT_ALG_HANDLE> algorithm{nullptr};
};

TKdfSlot& kdfSlot() {
    static TKdfSlot slot;
    return slot;
}

BCRYPT_ALG_HANDLE sharedAlgorithm() {
    TKdfSlot& slot = kdfSlot();
    if (BCRYPT_ALG_HANDLE handle = slot.algorithm.load(std::memory_order_acquire)) return handle;
    const TSRWLockGuard hold(slot.lock);
    if (BCRYPT_ALG_HANDLE handle = slot.algorithm.load(std::memory_order_acquire)) return handle;
    auto algorithm = std::make_unique<CNG::TCNGAlgorithm>();
    const NTSTATUS status = algorithm->open("SHA256", BCRYPT_ALG_HANDLE_HMAC_FLAG);
    if (!CNG::succeeded(status)) {
        throw EKeyDerivationException(CNG::describe("Failed to load a CNG provider: ", status));
    }
    slot.owner = std::move(algorithm);
    slot.algorithm.store(slot.owner->get(), std::memory_order_release);
    return slot.owner->get();
}

}  // namespace

TBytes TPBKDF2::deriveKey(const TBytes& password, const TBytes& salt, std::uint32_t bytesToDerive,
                          std::uint64_t iterations) const {
    if (password.empty() || salt.empty()) {
        throw EKeyDerivationException("password and/or salt are empty");
    }
    const BCRYPT_ALG_HANDLE algorithm = sharedAlgorithm();
    if (bytesToDerive == 0) return {};
    if (password.size() > CNG::MAX_LENGTH || salt.size() > CNG::MAX_LENGTH) {
        throw EKeyDerivationException("Failed to derive key: password or salt too long");
    }
    TBytes key(bytesToDerive);
    const NTSTATUS status = BCryptDeriveKeyPBKDF2(
        algorithm, const_cast<PUCHAR>(password.data()), static_cast<ULONG>(password.size()),
        const_cast<PUCHAR>(salt.data()), static_cast<ULONG>(salt.size()), iterations, key.data(),
        bytesToDerive, 0);
    if (!CNG::succeeded(status)) {
        Wipe::wipeBytes(key);
        throw EKeyDerivationException(CNG::describe("Failed to derive key: ", status));
    }
    return key;
}

}  // namespace Quendo::System::Utils::Encryption::PBKDF2
