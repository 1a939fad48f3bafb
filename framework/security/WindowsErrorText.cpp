#include "framework/security/WindowsErrorText.h"

#include <windows.h>

#include <array>

namespace Quendo::System::Utils::WindowsErrorText {

namespace {

// The UTF-8 form of the first length units of text, without trailing white space.
std::string trimmedUtf8(const wchar_t* text, DWORD length) {
    while (length > 0 &&
           (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' ')) {
        --length;
    }
    if (length == 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr,
                            nullptr);
    }
    return utf8;
}

// The message table's text for code in source (null: the system's table), or empty.
std::string lookUp(DWORD flags, HMODULE source, DWORD code) {
    std::array<wchar_t, 1024> buffer{};
    const DWORD length = FormatMessageW(flags | FORMAT_MESSAGE_IGNORE_INSERTS, source, code,
                                        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer.data(),
                                        static_cast<DWORD>(buffer.size()), nullptr);
    return trimmedUtf8(buffer.data(), length);
}

}  // namespace

std::string getStatusText(long status) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    std::string text;
    if (ntdll != nullptr) {
        text = lookUp(FORMAT_MESSAGE_FROM_HMODULE, ntdll, static_cast<DWORD>(status));
    }
    if (!text.empty()) return text;
    return "Retrieval of error message for NTSTATUS error code failed: \r\n" + getLastErrorText();
}

std::string getLastErrorText() {
    const DWORD error = GetLastError();
    std::string text = lookUp(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error);
    return text.empty() ? "system error " + std::to_string(error) : text;
}

}  // namespace Quendo::System::Utils::WindowsErrorText
