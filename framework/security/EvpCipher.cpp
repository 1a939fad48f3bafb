/*
 * Sets up a fresh cipher context, feeds the data through in slices and finishes with the last
 * block, so a call answers either the complete output or nothing.
 */
#include "framework/security/EvpCipher.h"

#include <algorithm>
#include <memory>

#include "framework/security/Wipe.h"

namespace Quendo::System::Utils::Encryption::EvpCipher {

namespace {

// EVP takes int lengths, so long data goes through in slices of whole blocks.
constexpr std::size_t CRYPT_SLICE = std::size_t{1} << 30;

struct TCipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free(context); }
};

}  // namespace

std::optional<TBytes> runCipher(const EVP_CIPHER* cipher, const TBytes& key, const std::uint8_t* iv,
                                bool padding, bool encrypting, const TBytes& data) {
    const std::unique_ptr<EVP_CIPHER_CTX, TCipherContextFree> context(EVP_CIPHER_CTX_new());
    if (context == nullptr ||
        EVP_CipherInit_ex2(context.get(), cipher, key.data(), iv, encrypting ? 1 : 0, nullptr) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // The extra room takes the padding: 16 bytes encrypted in CBC with padding give 32.
    TBytes output(data.size() + static_cast<std::size_t>(EVP_MAX_BLOCK_LENGTH));
    std::size_t written = 0;
    bool ok = true;
    for (std::size_t done = 0; ok && done < data.size();) {
        const std::size_t slice = std::min(data.size() - done, CRYPT_SLICE);
        int length = 0;
        ok = EVP_CipherUpdate(context.get(), output.data() + written, &length, data.data() + done,
                              static_cast<int>(slice)) == 1;
        // length can differ from slice, because OpenSSL may hold back a block until the next call
        // or the final step.
        written += static_cast<std::size_t>(length);
        done += slice;
    }
    int length = 0;
    // A failed update skips the final step. By then output may already hold decrypted bytes, hence
    // the wipe on either failure.
    if (!ok || EVP_CipherFinal_ex(context.get(), output.data() + written, &length) != 1) {
        Wipe::wipeBytes(output);
        return std::nullopt;
    }
    output.resize(written + static_cast<std::size_t>(length));
    return output;
}

}  // namespace Quendo::System::Utils::Encryption::EvpCipher
