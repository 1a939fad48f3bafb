// The user's local application data (FOLDERID_LocalAppData).

#include "platform/LogFolder.h"

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
// Needs the types of windows.h.
#include <knownfolders.h>
#include <shlobj.h>

namespace Quendo::Platform {

std::string logFolder() {
    wchar_t* folder = nullptr;
    // KF_FLAG_DONT_VERIFY: the folder need not exist.
    const HRESULT result =
        ::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &folder);
    std::wstring text;
    if (SUCCEEDED(result) && folder != nullptr) text = folder;
    ::CoTaskMemFree(folder);
    while (text.size() > 3 && text.back() == L'\\') text.pop_back();
    return Windows::toUtf8(text);
}

}  // namespace Quendo::Platform
