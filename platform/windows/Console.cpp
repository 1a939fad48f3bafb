// The console: arguments from the wide command line (CommandLineToArgvW), and
// output that a console shows correctly whatever its code page.

#include "platform/Console.h"

#include <mutex>
#include <streambuf>

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
// Needs the types of windows.h.
#include <shellapi.h>

namespace Quendo::Platform {
namespace {

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr &&
           ::GetConsoleMode(handle, &mode) != 0;
}

// The length of the longest prefix of text that ends on a whole UTF-8 sequence.
std::size_t wholeSequences(std::string_view text) {
    std::size_t end = text.size();
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back) end = text.size() - back;
        break;
    }
    return end;
}

// A buffer over a standard handle: UTF-16 to a console, the bytes to anything else.
// A UTF-8 sequence split between two writes waits for its rest. Locked, so that
// writeWhole may be called from other threads while the stream is in use.
class TStandardHandleBuffer final : public std::streambuf {
public:
    explicit TStandardHandleBuffer(DWORD which) : FWhich(which) {}
    // What is left is written when the program ends.
    ~TStandardHandleBuffer() override { sync(); }
    TStandardHandleBuffer(const TStandardHandleBuffer&) = delete;
    TStandardHandleBuffer& operator=(const TStandardHandleBuffer&) = delete;

    // text and what waits before it, written at once.
    void writeWhole(std::string_view text) {
        const std::lock_guard<std::mutex> hold(FLock);
        FPending.append(text);
        writePending();
    }

protected:
    int_type overflow(int_type c) override {
        const std::lock_guard<std::mutex> hold(FLock);
        if (traits_type::eq_int_type(c, traits_type::eof())) return writePending() == 0 ? 0 : c;
        FPending += traits_type::to_char_type(c);
        if (FPending.size() >= 4096) writePending();
        return c;
    }

    std::streamsize xsputn(const char* data, std::streamsize size) override {
        const std::lock_guard<std::mutex> hold(FLock);
        FPending.append(data, static_cast<std::size_t>(size));
        if (FPending.size() >= 4096) writePending();
        return size;
    }

    int sync() override {
        const std::lock_guard<std::mutex> hold(FLock);
        return writePending();
    }

private:
    int writePending() {
        const HANDLE handle = ::GetStdHandle(FWhich);
        if (FPending.empty()) return 0;
        bool written = true;
        if (isConsole(handle)) {
            const std::size_t whole = wholeSequences(FPending);
            const std::wstring wide = Windows::toWide(std::string_view(FPending).substr(0, whole));
            DWORD done = 0;
            written = ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &done,
                                      nullptr) != 0;
            FPending.erase(0, whole);
        } else if (handle != INVALID_HANDLE_VALUE && handle != nullptr) {
            std::string_view rest = FPending;
            while (!rest.empty() && written) {
                DWORD done = 0;
                written = ::WriteFile(handle, rest.data(), static_cast<DWORD>(rest.size()), &done,
                                      nullptr) != 0 &&
                          done > 0;
                rest.remove_prefix(done);
            }
            FPending.clear();
        } else {
            FPending.clear();  // no such handle: the output goes nowhere, as on POSIX
        }
        return written ? 0 : -1;
    }

    DWORD FWhich;
    std::mutex FLock;
    std::string FPending;
};

TStandardHandleBuffer& standardErrorBuffer() {
    static TStandardHandleBuffer buffer(STD_ERROR_HANDLE);
    return buffer;
}

}  // namespace

bool isStandardErrorTerminal() {
    return isConsole(::GetStdHandle(STD_ERROR_HANDLE));
}

std::vector<std::string> commandLineArguments(int, char**) {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> result;
    if (arguments == nullptr) return result;
    for (int i = 1; i < count; ++i) result.push_back(Windows::toUtf8(arguments[i]));
    ::LocalFree(arguments);
    return result;
}

std::ostream& standardOutput() {
    static TStandardHandleBuffer buffer(STD_OUTPUT_HANDLE);
    static std::ostream stream(&buffer);
    return stream;
}

std::ostream& standardError() {
    static std::ostream stream(&standardErrorBuffer());
    // Unbuffered, as std::cerr is.
    [[maybe_unused]] static const bool unbuffered = (stream.setf(std::ios::unitbuf), true);
    return stream;
}

void writeStandardError(std::string_view text) {
    standardErrorBuffer().writeWhole(text);
}

}  // namespace Quendo::Platform
