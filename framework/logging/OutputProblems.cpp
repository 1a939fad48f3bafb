/*
 * Holds the process's single problem reporter and uses one mutex for both replacing and calling
 * it.
 */
#include "framework/logging/OutputProblems.h"

#include <utility>

#include "framework/threading/Mutex.h"

namespace Quendo::System::Logging::OutputProblems {
namespace {

struct TReporterSlot {
    Quendo::System::Lang::Synchronization::TMutex mutex;
    TOutputProblemReporter reporter QUENDO_GUARDED_BY(mutex);
};

TReporterSlot& slot() {
    // Built on first use, so a problem reported during static initialisation still finds a
    // constructed slot.
    static TReporterSlot reporterSlot;
    return reporterSlot;
}

}  // namespace

TOutputProblemReporter setOutputProblemReporter(TOutputProblemReporter reporter) {
    auto& s = slot();
    const Quendo::System::Lang::Synchronization::TMutexGuard hold(s.mutex);
    return std::exchange(s.reporter, std::move(reporter));
}

void reportOutputProblem(eOutputProblem problem, const std::string& path,
                         std::uint32_t error) noexcept {
    auto& s = slot();
    try {
        const Quendo::System::Lang::Synchronization::TMutexGuard hold(s.mutex);
        // Called with the mutex held, so once setOutputProblemReporter has returned, the replaced
        // reporter is no longer running on another thread.
        if (s.reporter) s.reporter(problem, path, error);
    } catch (...) {
        // A reporter that fails leaves the problem unheard, never the log broken.
    }
}

}  // namespace Quendo::System::Logging::OutputProblems
