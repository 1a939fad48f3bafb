#pragma once
// Text crossing into Win32: the core's UTF-8 becomes UTF-16 at the call, and the
// system's UTF-16 comes back as UTF-8. Names the system reports that are not valid
// UTF-16 (unpaired surrogates) come back as WTF-8, so the bytes lead to the same
// file again; invalid UTF-8 on the way in becomes U+FFFD.
//
// Stateless; safe from any thread.

#include <string>
#include <string_view>

namespace Quendo::Platform::Windows {

std::wstring toWide(std::string_view text);
std::string toUtf8(std::wstring_view text);

// path as Win32's wide functions take it beyond MAX_PATH: an absolute drive path
// "C:\a" becomes "\\?\C:\a", a UNC path "\\server\share\a" becomes
// "\\?\UNC\server\share\a". Relative paths are made absolute against the working
// folder first; "/" counts as "\". Paths already in the "\\?\" form stay as they are.
std::wstring longPath(std::string_view path);

// The path without the "\\?\" or "\\?\UNC\" prefix the system adds to final paths.
std::wstring withoutLongPathPrefix(std::wstring path);

}  // namespace Quendo::Platform::Windows
