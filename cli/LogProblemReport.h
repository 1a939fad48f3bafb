#pragma once
// Tells the user on standard error when the log is not what the configuration
// asked for: a log file or folder that is refused, and a log that is incomplete
// because writing failed. Each refusal is told once per file or folder, an
// incomplete log once per run; every line begins with the program's name.
//
// Thread safety: the report runs on whichever thread meets the problem (the
// logging worker); one line is written at a time, through a writer that may be
// called from any thread.

#include <functional>
#include <string_view>

namespace Quendo::KuvoOnlineCheck::CLI::LogProblemReport {

// Reports through writeLine (each call one whole line) from construction to
// destruction.
class TLogProblemReport {
public:
    explicit TLogProblemReport(std::function<void(std::string_view)> writeLine);
    ~TLogProblemReport();
    TLogProblemReport(const TLogProblemReport&) = delete;
    TLogProblemReport& operator=(const TLogProblemReport&) = delete;
};

}  // namespace Quendo::KuvoOnlineCheck::CLI::LogProblemReport
