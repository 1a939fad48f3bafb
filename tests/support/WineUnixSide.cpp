#include "tests/support/WineUnixSide.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/TemporaryFolder.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"

namespace Quendo::Testing {
namespace {

using Platform::Windows::toWide;
using TUnixName = char*(__cdecl*)(const wchar_t*);

// wine's own export of kernel32; Windows has none.
TUnixName unixNameFunction() {
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return nullptr;
    return reinterpret_cast<TUnixName>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "wine_get_unix_file_name")));
}

// One argument of a command line, quoted as the C run-time splits command lines
// (wine splits one for a Unix program the same way).
std::wstring quoted(const std::string& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : toWide(argument)) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

}  // namespace

bool runsUnderWine() {
    return unixNameFunction() != nullptr;
}

std::optional<std::string> unixNameOf(const std::string& path) {
    const TUnixName function = unixNameFunction();
    if (function == nullptr) return std::nullopt;
    char* name = function(toWide(path).c_str());
    if (name == nullptr) return std::nullopt;
    std::string result(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

// wine gives no handle to wait on for a Unix process, so the script leaves its exit
// status in a file of its own, written whole by a rename.
void runOnUnixSide(const std::string& script, const std::vector<std::string>& args) {
    static std::atomic<unsigned> counter{0};
    const std::string done = Platform::temporaryFolder() + "\\kuvo-unix-side-" +
                             std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(counter++);
    const auto unixDone = unixNameOf(done);
    if (!unixDone) throw std::runtime_error("not under wine: cannot run " + script);
    std::wstring command =
        L"/bin/sh -c " +
        quoted("(" + script + "); echo $? > \"$0.part\" && mv \"$0.part\" \"$0\"") + L" " +
        quoted(*unixDone);
    for (const auto& arg : args) command += L" " + quoted(arg);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        throw std::runtime_error("cannot start /bin/sh for " + script);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    const std::wstring wideDone = toWide(done);
    for (int i = 0; i < 3000; ++i) {
        if (::GetFileAttributesW(wideDone.c_str()) != INVALID_FILE_ATTRIBUTES) {
            int status = -1;
            std::ifstream(std::filesystem::path(wideDone)) >> status;
            ::DeleteFileW(wideDone.c_str());
            if (status != 0) {
                throw std::runtime_error(script + " ended with " + std::to_string(status));
            }
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error(script + " did not end");
}

}  // namespace Quendo::Testing
