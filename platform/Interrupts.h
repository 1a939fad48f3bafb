#pragma once
// Interrupt requests of the user (Ctrl-C) and of the system (a request to
// terminate), taken as ordinary events instead of in a signal handler.
//
// A TInterruptWatch blocks the requests for the thread that creates it and for
// every thread started afterwards, so they stay pending until waitForInterrupt
// takes them. Create it on the program's main thread before starting other
// threads, use it on that thread only, and end it on that thread. When it ends the
// previous blocking is restored; a request not taken by then gets the system's
// default treatment (the process ends).

#include <chrono>
#include <memory>

namespace Quendo::Platform {

class IInterruptSource {
public:
    virtual ~IInterruptSource() = default;
    // Waits up to timeout for a request. True when one arrived (it is used up);
    // false when the time passed, possibly early.
    virtual bool waitForInterrupt(std::chrono::milliseconds timeout) = 0;
};

class TInterruptWatch final : public IInterruptSource {
public:
    TInterruptWatch();
    ~TInterruptWatch() override;
    TInterruptWatch(const TInterruptWatch&) = delete;
    TInterruptWatch& operator=(const TInterruptWatch&) = delete;

    bool waitForInterrupt(std::chrono::milliseconds timeout) override;

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

}  // namespace Quendo::Platform
