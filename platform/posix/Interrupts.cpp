// SIGINT and SIGTERM blocked and taken through a signalfd on the watch's own thread:
// no code runs inside a signal handler. Signals whose disposition is SIG_IGN are
// left out of the set: blocked, they would be kept pending and taken after all.
// The thread only polls the descriptor and reads it under the mutex, so a request
// is always either pending for the process or counted, never in between.

#include "platform/Interrupts.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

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
    int descriptor = -1;
    std::thread thread;

    void run() {
        pollfd ready{descriptor, POLLIN, 0};
        for (;;) {
            ::poll(&ready, 1, static_cast<int>(POLL_INTERVAL.count()));
            std::function<void()> handler;
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                signalfd_siginfo info{};
                bool took = false;
                while (::read(descriptor, &info, sizeof info) == sizeof info) {
                    ++pending;
                    took = true;
                }
                if (took) {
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
    if (!FState->watching) return;
    FState->descriptor = ::signalfd(-1, &FState->requests, SFD_NONBLOCK | SFD_CLOEXEC);
    // Started after the blocking, so the thread inherits it.
    if (FState->descriptor >= 0) {
        FState->thread = std::thread([state = FState.get()] { state->run(); });
    }
}

TInterruptWatch::~TInterruptWatch() {
    if (FState->thread.joinable()) {
        {
            std::lock_guard lock(FState->mutex);
            FState->stopping = true;
        }
        FState->thread.join();
    }
    if (FState->descriptor >= 0) ::close(FState->descriptor);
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
    std::lock_guard lock(FState->mutex);
    if (FState->pending > 0) return true;
    // One the watch's thread has not read yet is still pending for the process.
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
