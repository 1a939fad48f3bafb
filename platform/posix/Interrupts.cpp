// SIGINT and SIGTERM blocked and taken with sigtimedwait: no code runs inside a
// signal handler.

#include "platform/Interrupts.h"

#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace Quendo::Platform {

struct TInterruptWatch::TState {
    sigset_t requests;
    sigset_t previous;
};

TInterruptWatch::TInterruptWatch() : FState(std::make_unique<TState>()) {
    sigemptyset(&FState->requests);
    sigaddset(&FState->requests, SIGINT);
    sigaddset(&FState->requests, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &FState->requests, &FState->previous);
}

TInterruptWatch::~TInterruptWatch() {
    pthread_sigmask(SIG_SETMASK, &FState->previous, nullptr);
}

bool TInterruptWatch::waitForInterrupt(std::chrono::milliseconds timeout) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(timeout - seconds);
    const timespec wait{static_cast<time_t>(seconds.count()),
                        static_cast<long>(nanoseconds.count())};
    // EAGAIN (time passed) and EINTR (another signal) both answer false.
    return sigtimedwait(&FState->requests, nullptr, &wait) >= 0;
}

}  // namespace Quendo::Platform
