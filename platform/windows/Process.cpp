#include "platform/Process.h"

#include <vector>

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {

std::string executablePath() {
    // GetModuleFileNameW truncates silently; grow until the path fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            return Windows::toUtf8(
                Windows::withoutLongPathPrefix(std::wstring(buffer.data(), length)));
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace Quendo::Platform
