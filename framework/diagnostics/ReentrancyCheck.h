#pragma once
// A per-thread guard that bounds how deeply a piece of code may run inside itself.
//
// Every thread keeps its own counts, one per context name, so the guard never
// blocks and never sees other threads. execute counts the context up while its
// function runs and down afterwards (also when the function raises); a count that
// reaches 0 is removed.
//
// Errors of execute: an empty function raises EArgumentNilException "argument is not
// assigned"; an empty context EReentrancyCheckException "empty context is invalid";
// a threshold of 0 EReentrancyCheckException "must satisfy invocationThreshold > 0";
// when this thread's counts cannot be made, EReentrancyCheckException "Failed to
// retrieve thread-local reentrancy context hashmap\r\n" and the cause's text. What
// the function raises passes through.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "framework/lang/Exceptions.h"

namespace Quendo::System::Utils::Reentrancy::Check {

QUENDO_DECLARE_EXCEPTION(EReentrancyCheckException, Quendo::System::Exception);

class TReentrancyCheck {
public:
    TReentrancyCheck() = delete;

    // Runs function when this thread's count of context plus one stays within
    // invocationThreshold. Beyond it: with useDefaultOnViolation, the result of
    // defaultFunction (or T's empty value when defaultFunction is empty); without it,
    // EReentrancyCheckException "Invocation threshold is violated. Current reentrant
    // invocation count : " and the count it would have had.
    template <typename T>
    static T execute(const std::string& context,
                     const std::type_identity_t<std::function<T()>>& function,
                     bool useDefaultOnViolation,
                     const std::type_identity_t<std::function<T()>>& defaultFunction,
                     std::uint32_t invocationThreshold);

    // How many runs of context are active on this thread; 0 when none.
    static std::uint32_t getReentrantInvocationCount(const std::string& context);
    // True when a run of context is active on this thread.
    static bool isReentrant(const std::string& context);

private:
    // Checks the arguments and counts context up; false when the threshold is
    // exceeded (nothing is counted then). count receives the new count, or the one
    // that was refused.
    static bool enter(const std::string& context, bool functionAssigned,
                      std::uint32_t invocationThreshold, std::uint32_t& count);
    // Stores count - 1 for context, removing it at 0.
    static void leave(const std::string& context, std::uint32_t count) noexcept;
    [[noreturn]] static void thresholdViolated(std::uint32_t count);
};

template <typename T>
T TReentrancyCheck::execute(const std::string& context,
                            const std::type_identity_t<std::function<T()>>& function,
                            bool useDefaultOnViolation,
                            const std::type_identity_t<std::function<T()>>& defaultFunction,
                            std::uint32_t invocationThreshold) {
    std::uint32_t count = 0;
    if (!enter(context, static_cast<bool>(function), invocationThreshold, count)) {
        if (!useDefaultOnViolation) thresholdViolated(count);
        return defaultFunction ? defaultFunction() : T();
    }
    struct TLeave {
        const std::string& context;
        std::uint32_t count;
        ~TLeave() { leave(context, count); }
    } leaveOnExit{context, count};
    return function();
}

}  // namespace Quendo::System::Utils::Reentrancy::Check
