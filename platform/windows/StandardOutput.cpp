// The standard output handle: UTF-16 through WriteConsoleW on a console (a UTF-8
// sequence split by the buffer's end waits for its rest), the bytes through
// WriteFile to anything else.

#include "platform/StandardOutput.h"

#include <cstring>
#include <string_view>

#include "platform/ErrorCodes.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

// The length of the longest prefix of text that ends on a whole UTF-8 sequence.
std::size_t wholeSequences(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? text.size() - back : text.size();
    }
    return text.size();
}

}  // namespace

TStandardOutputBuffer::TStandardOutputBuffer(bool closedAtStart) : FBuffer(BUFFER_SIZE) {
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    if (closedAtStart) fail(static_cast<int>(ERROR_INVALID_HANDLE));
}

// err is a Windows error code here.
void TStandardOutputBuffer::fail(int err) noexcept {
    if (FError != 0) return;
    FError = static_cast<std::uint32_t>(err);
    FBrokenPipe = FError == ERROR_NO_DATA || FError == ERROR_BROKEN_PIPE;
}

bool TStandardOutputBuffer::writeWaiting() noexcept {
    const HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
    std::string_view waiting(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    std::size_t kept = 0;
    if (FError == 0 && !waiting.empty()) {
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
            fail(static_cast<int>(ERROR_INVALID_HANDLE));
        } else if (isConsole(handle)) {
            const std::size_t whole = wholeSequences(waiting);
            try {
                const std::wstring wide = Windows::toWide(waiting.substr(0, whole));
                DWORD done = 0;
                if (::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &done,
                                    nullptr) == 0)
                    fail(static_cast<int>(::GetLastError()));
            } catch (...) {
                fail(static_cast<int>(ERROR_NOT_ENOUGH_MEMORY));
            }
            kept = waiting.size() - whole;
        } else {
            while (FError == 0 && !waiting.empty()) {
                DWORD done = 0;
                if (::WriteFile(handle, waiting.data(), static_cast<DWORD>(waiting.size()), &done,
                                nullptr) == 0) {
                    fail(static_cast<int>(::GetLastError()));
                } else {
                    waiting.remove_prefix(done);
                }
            }
        }
    }
    // Failed bytes are dropped: the stream stays usable, and finish reports them.
    if (kept > 0) std::memmove(FBuffer.data(), pptr() - kept, kept);
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    pbump(static_cast<int>(kept));
    return FError == 0;
}

TStandardOutputBuffer::int_type TStandardOutputBuffer::overflow(int_type c) {
    writeWaiting();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int TStandardOutputBuffer::sync() {
    writeWaiting();
    return 0;
}

bool TStandardOutputBuffer::finish(std::uint32_t& error) noexcept {
    // A sequence still incomplete at the end goes out as it is.
    writeWaiting();
    if (FError == 0 && pptr() != pbase()) {
        const HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD done = 0;
        if (::WriteFile(handle, pbase(), static_cast<DWORD>(pptr() - pbase()), &done, nullptr) == 0)
            fail(static_cast<int>(::GetLastError()));
        setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    }
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE nullDevice =
        ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    if (nullDevice != INVALID_HANDLE_VALUE && output != nullptr && output != INVALID_HANDLE_VALUE &&
        !isConsole(output)) {
        if (::FlushFileBuffers(output) == 0 && ::GetLastError() != ERROR_INVALID_HANDLE &&
            ::GetFileType(output) == FILE_TYPE_DISK)
            fail(static_cast<int>(::GetLastError()));
        ::SetStdHandle(STD_OUTPUT_HANDLE, nullDevice);
    } else if (nullDevice != INVALID_HANDLE_VALUE) {
        ::CloseHandle(nullDevice);
    }
    error = FError;
    return FError == 0;
}

}  // namespace Quendo::Platform
