// Started through CreateProcessW, with inheritable handles of the files as its
// standard output and error.

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
#include "tests/framework/threading/AtExitRun.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {
namespace {

HANDLE createInheritable(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(Platform::Windows::toWide(path).c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TAtExitRun runAtExitProgram(const std::string& program, const std::string& argument) {
    const TTempDir folder;
    const std::string outPath = folder / "out";
    const std::string errPath = folder / "err";
    TAtExitRun run;
    const HANDLE out = createInheritable(outPath);
    const HANDLE err = createInheritable(errPath);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::wstring commandLine =
        L"\"" + Platform::Windows::toWide(program) + L"\" " + Platform::Windows::toWide(argument);
    PROCESS_INFORMATION process{};
    const bool started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process) != 0;
    const DWORD startError = ::GetLastError();
    for (const HANDLE handle : {out, err}) {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
    if (!started) {
        run.err = "CreateProcessW failed: " + std::to_string(startError);
        return run;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    if (::GetExitCodeProcess(process.hProcess, &exitCode) != 0) {
        run.exitCode = static_cast<int>(exitCode);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    run.out = contentOfFile(outPath);
    run.err = contentOfFile(errPath);
    return run;
}

}  // namespace Quendo::Testing
