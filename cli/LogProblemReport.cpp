/*
 * Tells the user about log files and folders that cannot be used or written, through a reporter
 * that is registered while a TLogProblemReport exists. The reporter drops repeats, words the
 * problem in German and hands one finished line to writeLine.
 */
#include "cli/LogProblemReport.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "cli/CommandLine.h"
#include "framework/logging/OutputProblems.h"
#include "platform/ErrorCodes.h"

namespace Quendo::KuvoOnlineCheck::CLI::LogProblemReport {
namespace {

using Quendo::System::Logging::OutputProblems::eOutputProblem;

std::string reasonText(std::uint32_t error) {
    // The pronouns follow the noun in messageText: "Sie" stands for the Protokolldatei, "Er" for
    // the Protokollordner.
    switch (error) {
        case Platform::ERROR_BAD_FILE_TYPE:
            return "Sie ist keine reguläre Datei.";
        case Platform::ERROR_CANT_RESOLVE_FILENAME:
            return "Sie ist eine Verknüpfung.";
        case Platform::ERROR_ACCESS_DENIED:
            return "Er gehört einem anderen Benutzer.";
        default:
            return Platform::systemErrorMessage(error) + ".";
    }
}

std::string messageText(eOutputProblem problem, const std::string& path, std::uint32_t error) {
    switch (problem) {
        case eOutputProblem::FILE_REFUSED:
            return "Die Protokolldatei »" + path + "« wird nicht beschrieben: " + reasonText(error);
        case eOutputProblem::FOLDER_REFUSED:
            return "Der Protokollordner »" + path + "« wird nicht benutzt: " + reasonText(error);
        case eOutputProblem::WRITE_FAILED:
            break;
    }
    // A write failure may come without a path; the sentence then speaks of the log as a whole.
    return (path.empty() ? std::string("Das Protokoll") : "Das Protokoll »" + path + "«") +
           " ist unvollständig: " + Platform::systemErrorMessage(error) + ".";
}

// What was told already; the reporter runs under the problems' own lock.
struct TTold {
    std::set<std::pair<eOutputProblem, std::string>> refusals;
    bool incomplete = false;
};

}  // namespace

TLogProblemReport::TLogProblemReport(std::function<void(std::string_view)> writeLine) {
    // std::function copies its target, so the memory of what was told is shared; otherwise each
    // copy would keep its own and could repeat a message.
    Quendo::System::Logging::OutputProblems::setOutputProblemReporter(
        [writeLine = std::move(writeLine), told = std::make_shared<TTold>()](
            eOutputProblem problem, const std::string& path, std::uint32_t error) {
            if (problem == eOutputProblem::WRITE_FAILED) {
                // One flag serves all paths: after a failed write to one file, a failure on a
                // second file stays silent. Refusals are remembered per problem and path.
                if (std::exchange(told->incomplete, true)) return;
            } else if (!told->refusals.emplace(problem, path).second) {
                return;
            }
            // The view refers to a temporary string, so writeLine must not keep it beyond the
            // call.
            writeLine(std::string(CommandLine::PROGRAM_NAME) + ": " +
                      messageText(problem, path, error) + "\n");
        });
}

TLogProblemReport::~TLogProblemReport() {
    Quendo::System::Logging::OutputProblems::setOutputProblemReporter({});
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::LogProblemReport
