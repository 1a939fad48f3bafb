#include "platform/Locale.h"

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {

const std::string& decimalSeparator() {
    static const std::string separator = [] {
        wchar_t buffer[8];
        const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
        if (length <= 1) return std::string(".");
        return Windows::toUtf8(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)));
    }();
    return separator;
}

}  // namespace Quendo::Platform
