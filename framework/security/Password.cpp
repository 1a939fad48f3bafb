/*
 * Turns a secret into hexadecimal AES-CBC cipher text and back, with key and IV both computed from
 * two caller-supplied texts. Encryption converts the secret to UTF-16 little-endian, encrypts it
 * and writes the cipher text as hex; decryption runs the same steps backwards. Both directions
 * build their cipher through one helper, so the IV is recomputed and not stored with the result.
 * Each public function runs inside a wrapper that turns the errors of these steps into one
 * exception type, and buffers holding secrets are wiped on the way out.
 */
#include "framework/security/Password.h"

#include <exception>
#include <utility>

#include "framework/lang/Utf8.h"
#include "framework/security/AES.h"
#include "framework/security/Hex.h"
#include "framework/security/PBKDF2.h"
#include "framework/security/Wipe.h"

namespace Quendo::Common::Utils::Encryption::Password {

namespace {

using Quendo::System::Utils::BinaryEncode::EBinaryEncodeException;
using Quendo::System::Utils::Encryption::AES::TAESEncryption;
using Quendo::System::Utils::Encryption::BlockCipherBase::eBLOCK_CIPHER_CHAINING_MODE;
using Quendo::System::Utils::Encryption::BlockCipherBase::eBLOCK_CIPHER_ENCRYPTION_MODE;
using Quendo::System::Utils::Encryption::BlockCipherBase::EBlockCipherEncryptionException;
using Quendo::System::Utils::Encryption::PBKDF2::EKeyDerivationException;
using Quendo::System::Utils::Encryption::PBKDF2::TPBKDF2;
using Quendo::System::Utils::Encryption::Wipe::TWipeOnExit;
using Quendo::System::Utils::Encryption::Wipe::wipeBytes;
using TBytes = std::vector<std::uint8_t>;

// Local to this unit: the wrapper below catches it, so callers see EPasswordUtilsException
// instead.
QUENDO_DECLARE_EXCEPTION(EEncodingError, Quendo::System::Exception);

// The UTF-16 little-endian bytes of UTF-8 text.
TBytes utf16leOf(std::string_view text) {
    TBytes bytes;
    const auto put = [&bytes](char32_t unit) {
        // Low byte first: the unit 0xD83D is stored as 3D D8.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const auto decoded = Quendo::System::Utf8::decodeUtf8(text, pos);
        // A length of 0 marks malformed UTF-8. The bytes converted so far may be part of a secret,
        // so they are wiped before the throw.
        if (decoded.length == 0) {
            wipeBytes(bytes);
            throw EEncodingError(
                "No mapping for the Unicode character exists in the target multi-byte code page");
        }
        if (decoded.codePoint >= 0x10000) {
            // Code points above 0xFFFF need a surrogate pair. U+1F600 leaves v = 0xF600, whose
            // upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            const char32_t v = decoded.codePoint - 0x10000;
            put(0xD800 + (v >> 10));
            put(0xDC00 + (v & 0x3FF));
        } else {
            put(decoded.codePoint);
        }
        pos += decoded.length;
    }
    return bytes;
}

// UTF-8 text of UTF-16 little-endian bytes; an odd length or an unpaired surrogate
// is an encoding error.
std::string textOfUtf16le(const TBytes& bytes) {
    std::string text;
    // Never returns, so the code after each call may rely on the condition having been ruled out.
    // The partly built text is wiped first.
    const auto fail = [&text]() {
        Quendo::System::Utils::Encryption::Wipe::wipeText(text);
        throw EEncodingError(
            "No mapping for the Unicode character exists in the target multi-byte code page");
    };
    if (bytes.size() % 2 != 0) fail();
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t unit = bytes[i] | static_cast<char32_t>(bytes[i + 1]) << 8;
        // A low surrogate is valid only as the second half of a pair, and the branch below
        // consumes it there; met here it stands alone.
        if (unit >= 0xDC00 && unit <= 0xDFFF) fail();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The second half takes bytes i + 2 and i + 3, so a high surrogate at the very end has
            // no partner.
            if (i + 3 >= bytes.size()) fail();
            const char32_t low = bytes[i + 2] | static_cast<char32_t>(bytes[i + 3]) << 8;
            if (low < 0xDC00 || low > 0xDFFF) fail();
            // Reverses the split: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of 2 then skips the second half.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        Quendo::System::Utf8::appendUtf8(text, unit);
    }
    return text;
}

// The cipher of the obfuscation, keyed from the two texts; its IV in iv.
TAESEncryption cipherFor(const std::string& derivationText1, const std::string& derivationText2,
                         TBytes& iv) {
    TBytes a = utf16leOf(derivationText1);
    TBytes s = utf16leOf(derivationText2);
    const TWipeOnExit wipeA(a);
    const TWipeOnExit wipeS(s);
    const TPBKDF2 kdf;
    // The two texts swap roles between the calls: the second is the password for the 16-byte IV,
    // the first for the 32-byte key. Roles, lengths and the single iteration are part of the
    // stored format; changing one makes existing values undecryptable. An empty text fails in
    // deriveKey.
    iv = kdf.deriveKey(s, a, 16, 1);
    return TAESEncryption(kdf.deriveKey(a, s, 32, 1), eBLOCK_CIPHER_CHAINING_MODE::CBC);
}

// Runs step; the errors of its building blocks become EPasswordUtilsException.
template <typename Step>
auto wrapped(const char* what, Step&& step) {
    // The result of step is passed through. Exception types not listed here leave unchanged,
    // without the prefix.
    try {
        return step();
    } catch (const EEncodingError& e) {
        throw EPasswordUtilsException(what + e.getMessage(), std::current_exception());
    } catch (const EKeyDerivationException& e) {
        throw EPasswordUtilsException(what + e.getMessage(), std::current_exception());
    } catch (const EBlockCipherEncryptionException& e) {
        throw EPasswordUtilsException(what + e.getMessage(), std::current_exception());
    } catch (const EBinaryEncodeException& e) {
        throw EPasswordUtilsException(what + e.getMessage(), std::current_exception());
    }
}

}  // namespace

std::string deobfuscatePassword(const std::string& obfuscated, const std::string& derivationText1,
                                const std::string& derivationText2) {
    return wrapped("Failed to deobfuscate password: \r\n", [&] {
        // Decoded first, so text that is not hex fails before any key is derived.
        const TBytes cipherText = Quendo::System::Utils::Hex::THexEncoding().decode(obfuscated);
        TBytes iv;
        // Fills iv as well as returning the cipher, so it must run before decrypt reads iv.
        TAESEncryption cipher = cipherFor(derivationText1, derivationText2, iv);
        const TWipeOnExit wipeIV(iv);
        TBytes plain =
            cipher.decrypt(cipherText, iv, true, eBLOCK_CIPHER_ENCRYPTION_MODE::NEXT_GEN);
        const TWipeOnExit wipePlain(plain);
        // The local UTF-16 copy is wiped on return; the returned text is left to the caller.
        return textOfUtf16le(plain);
    });
}

std::string obfuscatePassword(const std::string& secret, const std::string& derivationText1,
                              const std::string& derivationText2) {
    return wrapped("Failed to obfuscate password: \r\n", [&] {
        // An empty secret is accepted here and gives no bytes; malformed UTF-8 raises.
        TBytes plain = utf16leOf(secret);
        const TWipeOnExit wipePlain(plain);
        TBytes iv;
        TAESEncryption cipher = cipherFor(derivationText1, derivationText2, iv);
        const TWipeOnExit wipeIV(iv);
        const auto result =
            cipher.encrypt(plain, true, iv, eBLOCK_CIPHER_ENCRYPTION_MODE::NEXT_GEN);
        return Quendo::System::Utils::Hex::THexEncoding().encode(result.getFirst());
    });
}

}  // namespace Quendo::Common::Utils::Encryption::Password
