#include "framework/diagnostics/ReentrancyCheck.h"

#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "platform/ThreadLocalKey.h"

namespace Quendo::System::Utils::Reentrancy::Check {

namespace {

using TCounts = std::unordered_map<std::string, std::uint32_t>;

// The thread's counts: made on its first guarded run, kept under a thread key and
// freed by the key's destructor when the thread ends. (Not a thread_local object
// with a destructor: built with mingw-w64, such a destructor ran on corrupted
// storage when a thread ended after raising and resolving an exception.)
void freeCounts(void* counts) {
    delete static_cast<TCounts*>(counts);
}

// Allocated once, never freed: threads may end at any time.
Quendo::Platform::TThreadKey countsKey() {
    static const Quendo::Platform::TThreadKey key = [] {
        Quendo::Platform::TThreadKey made = Quendo::Platform::INVALID_THREAD_KEY;
        Quendo::Platform::allocateThreadKey(made, freeCounts);
        return made;
    }();
    return key;
}

TCounts* countsOrNull() noexcept {
    const Quendo::Platform::TThreadKey key = countsKey();
    return key == Quendo::Platform::INVALID_THREAD_KEY
               ? nullptr
               : static_cast<TCounts*>(Quendo::Platform::getThreadKeyValue(key));
}
// Set while the failure to make the counts is being reported. Constructing the report
// records its stack, which runs guarded code again; that run must fail plainly
// instead of reporting once more.
thread_local bool tReportingFailure = false;

TCounts& countsOfThisThread() {
    if (TCounts* counts = countsOrNull()) return *counts;
    try {
        const Quendo::Platform::TThreadKey key = countsKey();
        if (key == Quendo::Platform::INVALID_THREAD_KEY) {
            throw std::runtime_error("no thread key for the reentrancy counts");
        }
        auto counts = std::make_unique<TCounts>();
        if (Quendo::Platform::setThreadKeyValue(key, counts.get()) != 0) {
            throw std::runtime_error("the reentrancy counts cannot be kept for the thread");
        }
        return *counts.release();
    } catch (const std::exception& e) {
        if (tReportingFailure) throw;
        tReportingFailure = true;
        struct TReset {
            ~TReset() { tReportingFailure = false; }
        } reset;
        throw EReentrancyCheckException(
            std::string("Failed to retrieve thread-local reentrancy context hashmap\r\n") +
            e.what());
    }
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

void TReentrancyCheck::leave(const std::string& context, std::uint32_t count) noexcept {
    TCounts* const counts = countsOrNull();
    if (counts == nullptr) return;
    const auto found = counts->find(context);
    if (found == counts->end()) return;
    if (count <= 1) {
        counts->erase(found);
    } else {
        found->second = count - 1;
    }
}

void TReentrancyCheck::thresholdViolated(std::uint32_t count) {
    throw EReentrancyCheckException(
        "Invocation threshold is violated. Current reentrant invocation count : " +
        std::to_string(count));
}

std::uint32_t TReentrancyCheck::getReentrantInvocationCount(const std::string& context) {
    const TCounts* const counts = countsOrNull();
    if (counts == nullptr) return 0;
    const auto found = counts->find(context);
    return found == counts->end() ? 0 : found->second;
}

bool TReentrancyCheck::isReentrant(const std::string& context) {
    return getReentrantInvocationCount(context) != 0;
}

}  // namespace Quendo::System::Utils::Reentrancy::Check
