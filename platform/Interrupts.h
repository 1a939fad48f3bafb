#pragma once
// Interrupt requests of the user (Ctrl-C) and of the system (a request to
// terminate), taken as ordinary events instead of in a signal handler.
//
// A TInterruptWatch blocks the requests for the thread that creates it and for
// every thread started afterwards, and takes them on a thread of its own, where
// they wait until waitForInterrupt takes them. A request that the starting process
// ignored (nohup, "trap '' INT", a background job of a shell) stays ignored and is
// never seen. Create the watch on the program's main thread before starting other
// threads, use it on that thread only, and end it on that thread; when it ends the
// previous blocking is restored, and requests not taken are forgotten
// (hasRequest tells of them first).
//
// A program that must end within a time after a request, whatever it is doing
// (waiting for a write that does not return, say), sets an overdue handler: it
// runs on the watch's thread when the watch still exists that long after the
// first request, and is expected to end the process.

#include <chrono>
#include <functional>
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
    // Whether a request arrived that waitForInterrupt has not taken.
    bool hasRequest() const;
    // handler runs once, grace after the first request, unless the watch has
    // ended by then. Set it before the requests matter; it replaces an earlier one.
    void setOverdueHandler(std::chrono::milliseconds grace, std::function<void()> handler);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

}  // namespace Quendo::Platform
