// Known folders (SHGetKnownFolderPath) and the common application-data folder.

#include "platform/SystemFolders.h"

#include "platform/ErrorCodes.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
// Needs the types of windows.h.
#include <knownfolders.h>
#include <shlobj.h>

namespace Quendo::Platform {
namespace {

bool knownFolder(const KNOWNFOLDERID& id, std::string& path, std::uint32_t& error) {
    wchar_t* folder = nullptr;
    // KF_FLAG_DONT_VERIFY: the folder need not exist.
    const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &folder);
    if (FAILED(result) || folder == nullptr) {
        ::CoTaskMemFree(folder);
        error = HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result)
                                                           : ERROR_PATH_NOT_FOUND;
        return false;
    }
    std::wstring text(folder);
    ::CoTaskMemFree(folder);
    while (text.size() > 3 && text.back() == L'\\') text.pop_back();
    path = Windows::toUtf8(text);
    return true;
}

}  // namespace

bool knownFolderPath(eKnownFolder folder, std::string& path, std::uint32_t& error) {
    switch (folder) {
        case eKnownFolder::PICTURES:
            return knownFolder(FOLDERID_Pictures, path, error);
        case eKnownFolder::DESKTOP:
            return knownFolder(FOLDERID_Desktop, path, error);
        case eKnownFolder::DOCUMENTS:
            return knownFolder(FOLDERID_Documents, path, error);
        case eKnownFolder::DOWNLOADS:
            return knownFolder(FOLDERID_Downloads, path, error);
        case eKnownFolder::MUSIC:
            return knownFolder(FOLDERID_Music, path, error);
        case eKnownFolder::VIDEOS:
            return knownFolder(FOLDERID_Videos, path, error);
    }
    error = ERROR_INVALID_PARAMETER;
    return false;
}

std::string commonApplicationDataFolder() {
    std::string path;
    std::uint32_t error = 0;
    if (knownFolder(FOLDERID_ProgramData, path, error)) return path;
    return "C:\\ProgramData";
}

}  // namespace Quendo::Platform
