// The program runner on Windows: CreateProcessW with pipes for standard output and
// error, the null device as standard input, and the environment of this process
// with LC_ALL=C. Windows has no full device, no file-size limit and no signals to
// ignore: runs that ask for those are refused.

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ErrorCodes.h"
#include "platform/windows/Handles.h"
#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
#include "tests/cli/JsonContract.h"
#include "tests/cli/ProgramRunner.h"

namespace Quendo::Testing {
namespace {

using Platform::Windows::toWide;
using Platform::Windows::TScopedHandle;

// One argument quoted as the C run-time splits a command line: backslashes are
// literal except in front of a quote, where they and the quote are escaped.
void appendQuoted(std::wstring& commandLine, const std::wstring& argument) {
    commandLine += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            commandLine.append(backslashes * 2 + 1, L'\\');
        } else {
            commandLine.append(backslashes, L'\\');
        }
        backslashes = 0;
        commandLine += c;
    }
    commandLine.append(backslashes * 2, L'\\');
    commandLine += L'"';
}

// This process's environment block without LC_ALL, with LC_ALL=C.
std::wstring environmentBlock() {
    std::wstring block;
    wchar_t* const strings = ::GetEnvironmentStringsW();
    if (strings == nullptr) throw std::runtime_error("GetEnvironmentStringsW failed");
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        if (text.size() >= 7 &&
            ::CompareStringOrdinal(entry, 7, L"LC_ALL=", 7, TRUE) == CSTR_EQUAL) {
            continue;
        }
        block.append(text);
        block += L'\0';
    }
    ::FreeEnvironmentStringsW(strings);
    block += L"LC_ALL=C";
    block += L'\0';
    block += L'\0';
    return block;
}

// A pipe whose writing end the child inherits; the reading end stays here.
void makePipe(TScopedHandle& read, TScopedHandle& write) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE r = nullptr;
    HANDLE w = nullptr;
    if (::CreatePipe(&r, &w, &inherit, 0) == 0) throw std::runtime_error("CreatePipe failed");
    read = TScopedHandle(r);
    write = TScopedHandle(w);
    ::SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);
}

// Reads handle to its end into text.
void readAll(HANDLE handle, std::string& text) {
    char buffer[4096];
    DWORD n = 0;
    while (::ReadFile(handle, buffer, sizeof buffer, &n, nullptr) != 0 && n > 0) {
        text.append(buffer, n);
    }
}

}  // namespace

const bool OFFERS_FULL_DEVICE = false;

// No handle: the program's writes fail as on a handle that is not one.
std::string closedOutputReason() {
    return Platform::systemErrorMessage(ERROR_INVALID_HANDLE);
}

TProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder, const TRunOptions& options) {
    if (options.output == eStandardOutput::DEVICE_FULL || options.fileSizeLimit != 0 ||
        options.interruptsIgnored) {
        throw std::invalid_argument("the run asks for what only POSIX has");
    }
    const std::wstring application = toWide(program);
    std::wstring commandLine;
    appendQuoted(commandLine, application);
    for (const auto& argument : args) {
        commandLine += L' ';
        appendQuoted(commandLine, toWide(argument));
    }
    std::wstring environment = environmentBlock();
    const std::wstring folder = toWide(workingFolder);

    TScopedHandle outRead, outWrite, errRead, errWrite;
    makePipe(outRead, outWrite);
    makePipe(errRead, errWrite);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const TScopedHandle nul(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          &inherit, OPEN_EXISTING, 0, nullptr));
    if (options.output == eStandardOutput::READER_GONE) outRead.reset();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul.get();
    startup.hStdOutput =
        options.output == eStandardOutput::CLOSED ? INVALID_HANDLE_VALUE : outWrite.get();
    startup.hStdError = errWrite.get();
    PROCESS_INFORMATION process{};
    // wine now and then answers a start with ERROR_INTERNAL_ERROR while several test
    // programs start children at once; a second start then succeeds.
    DWORD error = ERROR_INTERNAL_ERROR;
    for (int attempt = 0; attempt < 3 && error == ERROR_INTERNAL_ERROR; ++attempt) {
        error = ::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                 CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                                 folder.c_str(), &startup, &process) != 0
                    ? ERROR_SUCCESS
                    : ::GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        throw std::runtime_error("CreateProcessW failed for " + program + ": " +
                                 std::to_string(error));
    }
    const TScopedHandle child(process.hProcess);
    ::CloseHandle(process.hThread);
    // Only the child holds the writing ends now, so each read ends when it ends.
    outWrite.reset();
    errWrite.reset();

    TProgramResult result;
    std::thread outReader;
    if (outRead.isValid()) outReader = std::thread([&] { readAll(outRead.get(), result.out); });
    readAll(errRead.get(), result.err);
    if (outReader.joinable()) outReader.join();
    ::WaitForSingleObject(child.get(), INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(child.get(), &code);
    result.exitCode = static_cast<int>(code);
    if (asksForJson(args) && !result.out.empty()) expectMatchesSchema(result.out);
    return result;
}

}  // namespace Quendo::Testing
