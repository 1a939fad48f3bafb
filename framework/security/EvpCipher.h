#pragma once
// One whole buffer through an OpenSSL cipher, for the block cipher classes.
//
// Stateless; safe from any thread.

#include <openssl/evp.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Quendo::System::Utils::Encryption::EvpCipher {

using TBytes = std::vector<std::uint8_t>;

// data encrypted (or decrypted) under key and iv (null for a mode without IV),
// with or without PKCS#7 padding. Nothing when OpenSSL refuses: its reason is then
// in the calling thread's OpenSSL error queue (see OpenSSLError.h, which the
// caller clears first), and no part of the output is left in memory.
std::optional<TBytes> runCipher(const EVP_CIPHER* cipher, const TBytes& key, const std::uint8_t* iv,
                                bool padding, bool encrypting, const TBytes& data);

}  // namespace Quendo::System::Utils::Encryption::EvpCipher
