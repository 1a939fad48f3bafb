#pragma once
// How the file outputs tell the program that its log is not what the configuration
// asked for. Outputs never raise for such problems (the log must not stop the
// program); a front end that can tell the user installs a reporter, which hears of
// each problem as it happens. Without a reporter the problems go unheard.
//
// Thread safety: every operation may be called from any thread; the reporter is
// called on the thread that met the problem (usually the logging worker), under a
// lock, so it sees one call at a time. It must not log.

#include <cstdint>
#include <functional>
#include <string>

namespace Quendo::System::Logging::OutputProblems {

enum class eOutputProblem {
    // The log file is no regular file (a pipe, a device, a folder) or a link, or
    // cannot be opened; the output writes nothing.
    FILE_REFUSED,
    // The log folder belongs to another user or cannot be made; no file is put there.
    FOLDER_REFUSED,
    // Writing failed (a full disk, the file size limit): entries are missing from the
    // file, which still ends with a whole entry.
    WRITE_FAILED,
};

// path: the file or folder concerned; error: its Windows-numbered code (ErrorCodes.h).
using TOutputProblemReporter =
    std::function<void(eOutputProblem problem, const std::string& path, std::uint32_t error)>;

// Installs reporter (empty: none) and answers the one it replaces.
TOutputProblemReporter setOutputProblemReporter(TOutputProblemReporter reporter);

// Tells the installed reporter; its exceptions are swallowed.
void reportOutputProblem(eOutputProblem problem, const std::string& path,
                         std::uint32_t error) noexcept;

}  // namespace Quendo::System::Logging::OutputProblems
