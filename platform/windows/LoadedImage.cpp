// Module bases from GetModuleHandleExW, the linked base from the file's PE header,
// and the program's narrow name from GetModuleFileNameW and GetShortPathNameW.

#include "platform/LoadedImage.h"

#include <cstddef>
#include <vector>

#include "platform/windows/Handles.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

// Finds where a module is loaded, which base address its file was linked for, and a narrow
// spelling of the program's path. The loaded base comes from the running process, the linked base
// from the headers on disk, so the two differ when the image was relocated. Failures give 0 or an
// empty string. The file reads here pass their own offset and need no seek; a short read counts as
// failure, so a truncated file is rejected.
bool readAt(HANDLE file, std::uint32_t offset, void* into, DWORD size) {
    OVERLAPPED at{};
    at.Offset = offset;
    DWORD read = 0;
    return ::ReadFile(file, into, size, &read, &at) != 0 && read == size;
}

// text in the ANSI code page; lossy tells whether a character had no place there.
std::string toAnsi(const std::wstring& text, bool& lossy) {
    BOOL replaced = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a similar-looking character could be substituted without
    // setting replaced, and the path would name another file.
    const int size =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                              static_cast<int>(text.size()), nullptr, 0, nullptr, &replaced);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                              static_cast<int>(text.size()), narrow.data(), size, nullptr,
                              &replaced);
    }
    // A size of 0 for non-empty text means the conversion itself failed, so it counts as lossy
    // too.
    lossy = replaced != FALSE || (size == 0 && !text.empty());
    return narrow;
}

std::wstring programWidePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A truncated path returns the full buffer size, so only a smaller length proves that the
        // path is whole. The buffer doubles from 260 up to 33280, where the next check gives up.
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::uintptr_t loadedModuleBase(const void* address) noexcept {
    HMODULE module = nullptr;
    // The address may lie anywhere inside the module. The reference count stays unchanged, so no
    // FreeLibrary is owed and the result does not keep the module loaded.
    if (::GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &module) == 0) {
        return 0;
    }
    return reinterpret_cast<std::uintptr_t>(module);
}

std::uintptr_t linkedImageBase(const std::string& path) {
    const Windows::TScopedHandle file(
        ::CreateFileW(Windows::longPath(path).c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isValid()) return 0;
    IMAGE_DOS_HEADER dos{};
    if (!readAt(file.get(), 0, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return 0;
    const auto headers = static_cast<std::uint32_t>(dos.e_lfanew);
    DWORD signature = 0;
    WORD magic = 0;
    // The optional header follows the signature and the file header.
    const std::uint32_t optional = headers + sizeof signature + sizeof(IMAGE_FILE_HEADER);
    if (!readAt(file.get(), headers, &signature, sizeof signature) ||
        signature != IMAGE_NT_SIGNATURE || !readAt(file.get(), optional, &magic, sizeof magic)) {
        return 0;
    }
    // ImageBase has another offset and width in each format: 8 bytes at 24 for 64-bit images, 4
    // bytes at 28 for 32-bit ones. The magic read from the file decides, so either kind can be
    // examined whatever this program's own width.
    if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
        ULONGLONG base = 0;
        return readAt(file.get(), optional + offsetof(IMAGE_OPTIONAL_HEADER64, ImageBase), &base,
                      sizeof base)
                   ? static_cast<std::uintptr_t>(base)
                   : 0;
    }
    DWORD base = 0;
    return magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC &&
                   readAt(file.get(), optional + offsetof(IMAGE_OPTIONAL_HEADER32, ImageBase),
                          &base, sizeof base)
               ? base
               : 0;
}

std::string programNarrowPath() {
    const std::wstring path = Windows::withoutLongPathPrefix(programWidePath());
    if (path.empty()) return {};
    bool lossy = false;
    std::string narrow = toAnsi(path, lossy);
    if (!lossy) return narrow;
    // The short form often replaces characters that the code page lacks. One extra place holds the
    // terminator; a longer result makes the call return the size it needs, which the length check
    // turns into an empty string.
    std::wstring shortPath(path.size() + 1, L'\0');
    const DWORD length =
        ::GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    if (length == 0 || length >= shortPath.size()) return {};
    shortPath.resize(length);
    narrow = toAnsi(shortPath, lossy);
    // A short path can still keep such characters, for instance where the volume stores no short
    // names; an empty result is then better than a wrong path.
    return lossy ? std::string() : narrow;
}

}  // namespace Quendo::Platform
