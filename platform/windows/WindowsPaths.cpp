// Absolute paths (GetFullPathNameW), resolved paths (the final path of an open
// handle) and drive roots (the volume path of a path).

#include <vector>

#include "platform/FileSystem.h"
#include "platform/windows/Handles.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {

using Windows::toUtf8;
using Windows::toWide;

// Works on the text alone, so the path need not exist. On any failure the path comes back
// unchanged, never empty unless it was empty.
std::string absolutePath(const std::string& path) {
    if (path.empty()) return path;
    const std::wstring wide = toWide(path);
    // This first call returns the length with the terminator, the second one without it: for
    // "C:\a" 5, then 4.
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // The working folder can change between the two calls and make the result longer; the buffer
    // is then too small and its content unusable.
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return toUtf8(full);
}

// Opens the path, so it must exist; an empty answer means that it could not be resolved. Links
// along the way are resolved as well.
std::string canonicalPath(const std::string& path) {
    if (path.empty()) return {};
    const Windows::TScopedHandle handle(
        ::CreateFileW(Windows::longPath(path).c_str(), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.isValid()) return {};
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(handle.get(), buffer.data(),
                                                         static_cast<DWORD>(buffer.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        // A length below the buffer's size is a finished path without its terminator. Otherwise it
        // is the size needed, and the loop asks again with more room.
        if (length < buffer.size()) {
            return toUtf8(Windows::withoutLongPathPrefix(std::wstring(buffer.data(), length)));
        }
        buffer.resize(length + 1);
    }
}

bool isDriveRoot(const std::string& path) {
    // A drive letter with its colon, as typed ("C:" or "C:\\"), names the root
    // whether or not the drive is there, not the drive's current folder.
    const bool letter = path.size() >= 2 && path[1] == ':' &&
                        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // Answered from the text alone, without touching the drive; "C:\a" goes on to the check below.
    if (letter && (path.size() == 2 || (path.size() == 3 && path[2] == '\\'))) return true;
    const std::string target = canonicalPath(path);
    if (target.empty()) return false;
    const std::wstring wide = toWide(target);
    // Room for a delimiter that the volume path may add and for the terminator.
    std::vector<wchar_t> volume(wide.size() + 2);
    if (::GetVolumePathNameW(wide.c_str(), volume.data(), static_cast<DWORD>(volume.size())) == 0) {
        return false;
    }
    std::wstring root(volume.data());
    std::wstring withDelimiter = wide;
    // Volume paths end with a delimiter, so the target needs one to compare equal. "C:\Users" lies
    // on "C:\" and is compared as "C:\Users\", so it is no root.
    if (withDelimiter.back() != L'\\') withDelimiter += L'\\';
    return _wcsicmp(root.c_str(), withDelimiter.c_str()) == 0;
}

}  // namespace Quendo::Platform
