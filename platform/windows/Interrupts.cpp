// Ctrl-C, Ctrl-Break and the console's close request through SetConsoleCtrlHandler:
// the handler only signals an event, which waitForInterrupt waits for.

#include "platform/Interrupts.h"

#include <atomic>

#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

// The event of the watch in force; the handler runs on a thread of the system's.
std::atomic<HANDLE> gRequests{nullptr};

BOOL WINAPI onControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) return FALSE;
    const HANDLE requests = gRequests.load();
    if (requests == nullptr) return FALSE;  // the system's treatment: the process ends
    ::SetEvent(requests);
    return TRUE;
}

}  // namespace

struct TInterruptWatch::TState {
    HANDLE requests = nullptr;
    HANDLE previous = nullptr;
};

TInterruptWatch::TInterruptWatch() : FState(std::make_unique<TState>()) {
    FState->requests = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    FState->previous = gRequests.exchange(FState->requests);
    ::SetConsoleCtrlHandler(onControl, TRUE);
}

TInterruptWatch::~TInterruptWatch() {
    ::SetConsoleCtrlHandler(onControl, FALSE);
    gRequests.store(FState->previous);
    if (FState->requests != nullptr) ::CloseHandle(FState->requests);
}

bool TInterruptWatch::waitForInterrupt(std::chrono::milliseconds timeout) {
    if (FState->requests == nullptr) {
        ::Sleep(static_cast<DWORD>(timeout.count()));
        return false;
    }
    const auto milliseconds = timeout.count() < 0 ? 0 : timeout.count();
    return ::WaitForSingleObject(FState->requests, static_cast<DWORD>(milliseconds)) ==
           WAIT_OBJECT_0;
}

}  // namespace Quendo::Platform
