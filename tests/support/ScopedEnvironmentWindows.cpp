// The process environment block, which the system's functions read (GetTempPathW);
// the C run-time's copy is updated alike for getenv.

#include <stdlib.h>

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
#include "tests/support/ScopedEnvironment.h"

namespace Quendo::Testing {

using Platform::Windows::toUtf8;
using Platform::Windows::toWide;

const char* const TEMPORARY_FOLDER_VARIABLE = "TMP";

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    const std::wstring wideName = toWide(name);
    // Both copies change together. Without a value, the null pointer deletes the variable from the
    // process block, and the empty string makes _wputenv_s delete it from the run-time's copy.
    if (value) {
        const std::wstring wideValue = toWide(*value);
        ::SetEnvironmentVariableW(wideName.c_str(), wideValue.c_str());
        ::_wputenv_s(wideName.c_str(), wideValue.c_str());
    } else {
        ::SetEnvironmentVariableW(wideName.c_str(), nullptr);
        ::_wputenv_s(wideName.c_str(), L"");
    }
}

std::optional<std::string> getEnvironment(const std::string& name) {
    const std::wstring wideName = toWide(name);
    // Without a buffer the call answers the size needed, terminator included, so 0 means there is
    // no such variable.
    const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    // The second call counts without the terminator: "abc" gives size 4 and length 3, and the
    // resize drops the spare null.
    value.resize(length);
    return toUtf8(value);
}

}  // namespace Quendo::Testing
