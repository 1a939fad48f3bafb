// SIGINT and SIGTERM blocked and taken with sigtimedwait on the watch's own thread:
// no code runs inside a signal handler. Signals whose disposition is SIG_IGN are
// left out of the set: blocked, they would be kept pending and taken after all.

#include "platform/Interrupts.h"

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>

namespace Quendo::Platform {
namespace {

using TClock = std::chrono::steady_clock;

// How often the watch's thread looks whether it is to end or a handler is due.
constexpr std::chrono::milliseconds POLL_INTERVAL{20};

bool isIgnored(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

struct TInterruptWatch::TState {
    sigset_t requests;
    sigset_t previous;
    bool watching = false;
    mutable std::mutex mutex;
    std::condition_variable arrived;
    int pending = 0;
    bool stopping = false;
    std::optional<TClock::time_point> firstRequest;
    std::chrono::milliseconds grace{0};
    std::function<void()> overdueHandler;
    std::thread thread;

    void run() {
        const timespec wait{0, std::chrono::nanoseconds(POLL_INTERVAL).count()};
        for (;;) {
            const bool took = ::sigtimedwait(&requests, nullptr, &wait) >= 0;
            std::function<void()> handler;
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                if (took) {
                    ++pending;
                    if (!firstRequest) firstRequest = TClock::now();
                    arrived.notify_all();
                }
                if (firstRequest && overdueHandler && TClock::now() - *firstRequest >= grace) {
                    handler = std::move(overdueHandler);
                    overdueHandler = nullptr;
                }
            }
            if (handler) handler();
        }
    }
};

TInterruptWatch::TInterruptWatch() : FState(std::make_unique<TState>()) {
    sigemptyset(&FState->requests);
    for (const int signal : {SIGINT, SIGTERM}) {
        if (isIgnored(signal)) continue;
        sigaddset(&FState->requests, signal);
        FState->watching = true;
    }
    pthread_sigmask(SIG_BLOCK, &FState->requests, &FState->previous);
    // Started after the blocking, so the thread inherits it.
    if (FState->watching) FState->thread = std::thread([state = FState.get()] { state->run(); });
}

TInterruptWatch::~TInterruptWatch() {
    if (FState->thread.joinable()) {
        {
            std::lock_guard lock(FState->mutex);
            FState->stopping = true;
        }
        FState->thread.join();
    }
    // Requests that arrived after the thread's last look are taken here, so that
    // restoring the blocking cannot end the process by them.
    const timespec now{0, 0};
    while (FState->watching && ::sigtimedwait(&FState->requests, nullptr, &now) >= 0) {
    }
    pthread_sigmask(SIG_SETMASK, &FState->previous, nullptr);
}

bool TInterruptWatch::waitForInterrupt(std::chrono::milliseconds timeout) {
    std::unique_lock lock(FState->mutex);
    if (!FState->arrived.wait_for(lock, timeout, [this] { return FState->pending > 0; })) {
        return false;
    }
    --FState->pending;
    return true;
}

bool TInterruptWatch::hasRequest() const {
    {
        std::lock_guard lock(FState->mutex);
        if (FState->pending > 0) return true;
    }
    // A request the watch's thread has not taken yet (it may not have run since it
    // arrived) waits as pending for the process.
    sigset_t waiting;
    if (!FState->watching || ::sigpending(&waiting) != 0) return false;
    for (const int signal : {SIGINT, SIGTERM}) {
        if (sigismember(&FState->requests, signal) == 1 && sigismember(&waiting, signal) == 1) {
            return true;
        }
    }
    return false;
}

void TInterruptWatch::setOverdueHandler(std::chrono::milliseconds grace,
                                        std::function<void()> handler) {
    std::lock_guard lock(FState->mutex);
    FState->grace = grace;
    FState->overdueHandler = std::move(handler);
}

}  // namespace Quendo::Platform
