#include "platform/TemporaryFolder.h"

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {

std::string temporaryFolder() {
    // GetTempPathW answers TMP, TEMP, USERPROFILE or the Windows folder, with a
    // trailing delimiter.
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
    if (length == 0 || length > MAX_PATH + 1) return "C:\\Windows\\Temp";
    std::wstring folder(buffer, length);
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    return Windows::toUtf8(folder);
}

}  // namespace Quendo::Platform
