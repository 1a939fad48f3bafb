/*
 * Asks the user's locale for the decimal separator on the first call and keeps the answer.
 */
#include "platform/Locale.h"

#include <langinfo.h>
#include <locale.h>

namespace Quendo::Platform {

const std::string& decimalSeparator() {
    static const std::string separator = [] {
        std::string result = ".";
        // A locale object of its own leaves the process-wide locale unchanged.
        locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
        if (user != static_cast<locale_t>(nullptr)) {
            const char* radix = ::nl_langinfo_l(RADIXCHAR, user);
            if (radix != nullptr && *radix != '\0') result = radix;
            ::freelocale(user);
        }
        return result;
    }();
    return separator;
}

}  // namespace Quendo::Platform
