// Ctrl-C, Ctrl-Break and the console's close request through SetConsoleCtrlHandler:
// the handler, which the system runs on a thread of its own, only counts the request
// and signals events; waitForInterrupt waits for them, and an overdue handler runs
// on a thread of the watch's.

#include "platform/Interrupts.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/windows/Win32.h"

namespace Quendo::Platform {
namespace {

// What the control handler reaches of the watch in force.
struct TControlTarget {
    HANDLE requests = nullptr;  // auto-reset: one request taken per wait
    HANDLE first = nullptr;     // manual-reset: some request arrived
    std::atomic<bool> pending{false};
};

std::atomic<TControlTarget*> gTarget{nullptr};

BOOL WINAPI onControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) return FALSE;
    TControlTarget* const target = gTarget.load();
    if (target == nullptr || target->requests == nullptr) return FALSE;  // the process ends
    target->pending.store(true);
    ::SetEvent(target->requests);
    ::SetEvent(target->first);
    return TRUE;
}

}  // namespace

struct TInterruptWatch::TState {
    TControlTarget target;
    TControlTarget* previous = nullptr;
    HANDLE ended = nullptr;  // manual-reset: the watch ends
    std::mutex overdueMutex;
    std::chrono::milliseconds grace{0};
    std::function<void()> overdueHandler;
    std::thread overdue;
};

TInterruptWatch::TInterruptWatch() : FState(std::make_unique<TState>()) {
    FState->target.requests = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    FState->target.first = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    FState->ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    FState->previous = gTarget.exchange(&FState->target);
    ::SetConsoleCtrlHandler(onControl, TRUE);
}

TInterruptWatch::~TInterruptWatch() {
    ::SetConsoleCtrlHandler(onControl, FALSE);
    gTarget.store(FState->previous);
    if (FState->ended != nullptr) ::SetEvent(FState->ended);
    if (FState->overdue.joinable()) FState->overdue.join();
    for (const HANDLE event : {FState->target.requests, FState->target.first, FState->ended}) {
        if (event != nullptr) ::CloseHandle(event);
    }
}

bool TInterruptWatch::waitForInterrupt(std::chrono::milliseconds timeout) {
    const auto milliseconds = timeout.count() < 0 ? 0 : timeout.count();
    if (FState->target.requests == nullptr) {
        ::Sleep(static_cast<DWORD>(milliseconds));
        return false;
    }
    if (::WaitForSingleObject(FState->target.requests, static_cast<DWORD>(milliseconds)) !=
        WAIT_OBJECT_0)
        return false;
    FState->target.pending.store(false);
    return true;
}

bool TInterruptWatch::hasRequest() const {
    return FState->target.pending.load();
}

void TInterruptWatch::setOverdueHandler(std::chrono::milliseconds grace,
                                        std::function<void()> handler) {
    {
        const std::lock_guard<std::mutex> hold(FState->overdueMutex);
        FState->grace = grace.count() < 0 ? std::chrono::milliseconds(0) : grace;
        FState->overdueHandler = std::move(handler);
    }
    if (FState->overdue.joinable() || FState->target.first == nullptr || FState->ended == nullptr)
        return;
    TState* const state = FState.get();
    FState->overdue = std::thread([state] {
        const HANDLE firstOrEnd[] = {state->target.first, state->ended};
        if (::WaitForMultipleObjects(2, firstOrEnd, FALSE, INFINITE) != WAIT_OBJECT_0) return;
        std::function<void()> onOverdue;
        DWORD wait = 0;
        {
            const std::lock_guard<std::mutex> hold(state->overdueMutex);
            onOverdue = state->overdueHandler;
            wait = static_cast<DWORD>(state->grace.count());
        }
        if (::WaitForSingleObject(state->ended, wait) != WAIT_TIMEOUT) return;
        if (onOverdue) onOverdue();
    });
}

}  // namespace Quendo::Platform
