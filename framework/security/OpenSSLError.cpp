/*
 * Empties the calling thread's OpenSSL error queue, either silently or by turning its entries into
 * one line of text.
 */
#include "framework/security/OpenSSLError.h"

#include <openssl/err.h>

#include <array>

namespace Quendo::System::Utils::OpenSSLError {

void clearOpenSSLErrors() noexcept {
    ERR_clear_error();
}

std::string getOpenSSLErrorText() {
    std::string text;
    const char* data = nullptr;
    int flags = 0;
    // Each call removes the entry it returns, so the loop ends with an empty queue.
    while (const unsigned long code = ERR_get_error_all(nullptr, nullptr, nullptr, &data, &flags)) {
        std::array<char, 256> buffer{};
        ERR_error_string_n(code, buffer.data(), buffer.size());
        if (!text.empty()) text += "; ";
        text += buffer.data();
        // Only this flag marks the data as printable text.
        if ((flags & ERR_TXT_STRING) != 0 && data != nullptr && *data != '\0') {
            text += " (";
            text += data;
            text += ")";
        }
    }
    return text.empty() ? "OpenSSL reported no error details" : text;
}

}  // namespace Quendo::System::Utils::OpenSSLError
