/*
 * Opens the server end of a named pipe and keeps its handle in TServer, which closes it when the
 * object goes. The folder is ignored, as Windows pipe names have a namespace of their own.
 */
#include <atomic>
#include <stdexcept>

#include "platform/windows/WideText.h"
#include "platform/windows/Win32.h"
#include "tests/support/WaitingPipe.h"

namespace Quendo::Testing {

struct TWaitingPipe::TServer {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~TServer() {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
};

TWaitingPipe::TWaitingPipe(const std::string&) : FServer(std::make_unique<TServer>()) {
    static std::atomic<unsigned> made{0};
    // The process id separates programs, the counter objects within one: process 812 makes 812-0,
    // then 812-1.
    FPath = "\\\\.\\pipe\\kuvo-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
            std::to_string(made++);
    FServer->handle = ::CreateNamedPipeW(Platform::Windows::toWide(FPath).c_str(),
                                         PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                         PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    if (FServer->handle == INVALID_HANDLE_VALUE) throw std::runtime_error("no pipe " + FPath);
}

TWaitingPipe::~TWaitingPipe() = default;

}  // namespace Quendo::Testing
