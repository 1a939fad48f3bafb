#pragma once
// AES (FIPS 197) with 128-, 192- or 256-bit keys (16, 24 or 32 bytes) in ECB, CBC
// or 8-bit CFB; see BlockCipherBase.h for the operations, padding and errors. A
// key of another length is taken by the constructor and refused at first use with
// "Invalid key size".
//
// The legacy path's software cipher is OpenSSL's built-in AES on Linux, driven
// block-wise without its own padding; on Windows the chaining modes are computed in
// software over CNG's single-block AES.
//
// Thread safety: as TBlockCipherEncryptionBase, one thread at a time.

#include "framework/security/BlockCipherBase.h"

namespace Quendo::System::Utils::Encryption::AES {

using BlockCipherBase::eBLOCK_CIPHER_CHAINING_MODE;
using BlockCipherBase::TBytes;

class TAESEncryption final : public BlockCipherBase::TBlockCipherEncryptionBase {
public:
    using TBlockCipherEncryptionBase::TBlockCipherEncryptionBase;

protected:
    std::uint32_t getLegacyBlockSize() const override;
    bool isValidKeySize(std::size_t length) const override;
    std::string getAlgorithmName() const override;
    void afterInitialize() override;
    void legacyInitialize() override;
    std::unique_ptr<BlockCipherBase::TLegacyBlockCipher> createLegacyCipher() const override;
};

}  // namespace Quendo::System::Utils::Encryption::AES
