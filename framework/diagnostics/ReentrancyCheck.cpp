/*
 * Does the counting behind execute in a map owned by the calling thread. enter checks the
 * arguments and stores the raised count, and execute hands that same count to leave when the run
 * ends. After a refused enter, leave must not be called, because nothing was counted.
 */
#include "framework/diagnostics/ReentrancyCheck.h"

#include <memory>
#include <unordered_map>

namespace Quendo::System::Utils::Reentrancy::Check {

namespace {

using TCounts = std::unordered_map<std::string, std::uint32_t>;

// Made on the thread's first guarded run and freed when the thread ends.
thread_local std::unique_ptr<TCounts> tCounts;
// Set while the failure to make tCounts is being reported. Constructing the report
// records its stack, which runs guarded code again; that run must fail plainly
// instead of reporting once more.
thread_local bool tReportingFailure = false;

TCounts& countsOfThisThread() {
    if (tCounts) return *tCounts;
    try {
        tCounts = std::make_unique<TCounts>();
    } catch (const std::exception& e) {
        if (tReportingFailure) throw;
        tReportingFailure = true;
        // Clears the flag while the exception leaves this block, after the report has been
        // constructed, so a later failure is reported in full again.
        struct TReset {
            ~TReset() { tReportingFailure = false; }
        } reset;
        throw EReentrancyCheckException(
            std::string("Failed to retrieve thread-local reentrancy context hashmap\r\n") +
            e.what());
    }
    return *tCounts;
}

}  // namespace

bool TReentrancyCheck::enter(const std::string& context, bool functionAssigned,
                             std::uint32_t invocationThreshold, std::uint32_t& count) {
    if (!functionAssigned) throw EArgumentNilException("argument is not assigned");
    if (context.empty()) throw EReentrancyCheckException("empty context is invalid");
    if (invocationThreshold == 0) {
        throw EReentrancyCheckException("must satisfy invocationThreshold > 0");
    }
    TCounts& counts = countsOfThisThread();
    const auto found = counts.find(context);
    // With a threshold of 2, nested runs get 1 and 2; the third gets 3 and is refused while the
    // map still holds 2.
    count = (found == counts.end() ? 0 : found->second) + 1;
    if (count > invocationThreshold) return false;
    if (found == counts.end()) {
        counts.emplace(context, count);
    } else {
        found->second = count;
    }
    return true;
}

// Runs from a destructor, possibly during unwinding, so a missing entry is passed over silently. A
// count of 2 stores 1; a count of 1 erases the entry.
void TReentrancyCheck::leave(const std::string& context, std::uint32_t count) noexcept {
    if (!tCounts) return;
    const auto found = tCounts->find(context);
    if (found == tCounts->end()) return;
    if (count <= 1) {
        tCounts->erase(found);
    } else {
        found->second = count - 1;
    }
}

void TReentrancyCheck::thresholdViolated(std::uint32_t count) {
    throw EReentrancyCheckException(
        "Invocation threshold is violated. Current reentrant invocation count : " +
        std::to_string(count));
}

// Asking does not create the map: a thread without one has no active runs.
std::uint32_t TReentrancyCheck::getReentrantInvocationCount(const std::string& context) {
    if (!tCounts) return 0;
    const auto found = tCounts->find(context);
    return found == tCounts->end() ? 0 : found->second;
}

bool TReentrancyCheck::isReentrant(const std::string& context) {
    return getReentrantInvocationCount(context) != 0;
}

}  // namespace Quendo::System::Utils::Reentrancy::Check
