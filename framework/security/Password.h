#pragma once
// Recovering a secret that the program keeps only in obfuscated form, and making
// that form.
//
// The obfuscated form is the hexadecimal text of the secret's UTF-16 little-endian
// bytes, encrypted with AES-256 in CBC mode with PKCS#7 padding. Key and IV are
// derived from two texts with PBKDF2-HMAC-SHA256 at one iteration: the key (32
// bytes) with the first text's UTF-16 LE bytes as password and the second's as
// salt, the IV (16 bytes) with the two swapped.
//
// Errors: a failure of the hexadecimal decoding, the derivation, the cipher or the
// UTF-8/UTF-16 conversion raises EPasswordUtilsException "Failed to deobfuscate
// password: \r\n" (or "Failed to obfuscate password: \r\n") + the cause's text,
// with the cause attached. Key, IV and intermediate plain text are wiped.
//
// Stateless; safe from any thread.

#include <string>

#include "framework/lang/Exceptions.h"

namespace Quendo::Common::Utils::Encryption::Password {

QUENDO_DECLARE_EXCEPTION(EPasswordUtilsException, Quendo::System::Exception);

// The secret (UTF-8) behind obfuscated.
std::string deobfuscatePassword(const std::string& obfuscated, const std::string& derivationText1,
                                const std::string& derivationText2);

// The obfuscated form of secret (UTF-8), which deobfuscatePassword turns back into
// it. For the tool that prepares the program's stored secrets.
std::string obfuscatePassword(const std::string& secret, const std::string& derivationText1,
                              const std::string& derivationText2);

}  // namespace Quendo::Common::Utils::Encryption::Password
