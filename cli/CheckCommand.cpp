/*
 * Runs the program's check from argument list to exit code. runCheckCommand wraps runChecked,
 * which parses the arguments, settles the Quendo folder, the sources and the filter in that order,
 * and returns EXIT_CODE_INVALID_INPUT as soon as one of them cannot be used. With paths to explain
 * it then goes to explainPaths; otherwise it sets up a calculator and leaves start, monitoring and
 * report to runCalculation. Results go to console.out, while error messages, the progress line and
 * diagnostics go to console.err. Exceptions that reach runCheckCommand become a message and
 * EXIT_CODE_CALCULATION_FAILED.
 */
#include "cli/CheckCommand.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "calculation/CalculationStrategy.h"
#include "calculation/InfoContainer.h"
#include "calculation/InstallDirValidation.h"
#include "calculation/PathExplanation.h"
#include "calculation/RecommendationCalculator.h"
#include "calculation/filter/FilterDocument.h"
#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "cli/CalculationMonitor.h"
#include "cli/DiagnosticsLogger.h"
#include "cli/ExplanationReport.h"
#include "cli/ResultReport.h"
#include "framework/environment/ObrixLight.h"
#include "framework/lang/DisplayText.h"
#include "framework/lang/Exceptions.h"
#include "framework/logging/LoggerContainer.h"
#include "framework/logging/NullLogger.h"
#include "platform/ErrorCodes.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/Resources.h"
#include "platform/SystemFolders.h"

namespace Quendo::KuvoOnlineCheck::CLI::CheckCommand {
namespace {

using CommandLine::PROGRAM_NAME;
using CommandLine::TCommandLine;
using InstallDirValidation::TLoggerRef;
using KuvoOnlineFilter::Interfaces::IKuvoOnlineFilter;
using Quendo::System::DisplayText::escapeName;

using KuvoOnlineFilter::FilterDocument::EMBEDDED_FILTER_RESOURCE;
// How long an interrupted calculation is given to end its walk; the program must
// end within a second of the request.
constexpr std::chrono::milliseconds INTERRUPTED_FINISH_WAIT{300};
constexpr const char* MSG_NO_QUENDO_DIR =
    "Der Quendo-Ordner (QUENDO_DIR) fehlt, und die Installation nennt keinen.";

// Writes a message of one or more lines to err, each line after the program's name.
void reportError(std::ostream& err, const std::string& message) {
    std::size_t start = 0;
    // min() turns find's npos into the message's end, so the last line needs no newline. A message
    // of two lines gives two prefixed lines, a newline at the very end adds none, and an empty
    // message writes nothing.
    while (start < message.size()) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        err << PROGRAM_NAME << ": " << std::string_view(message).substr(start, end - start) << "\n";
        start = end + 1;
    }
}

// Why the file or folder at path cannot be used, as a German sentence about it (the
// subject of the message is feminine: "die Filterdatei", "die Sicherungsquelle").
std::string reasonText(std::uint32_t error, const std::string& path) {
    using namespace Quendo::Platform;
    switch (error) {
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY:
            return "Sie existiert nicht.";
        case ERROR_ACCESS_DENIED:
            // A folder opened as a file is refused with the same code.
            return getPathKind(path) == ePathKind::FOLDER ? "Sie ist ein Ordner."
                                                          : "Keine Berechtigung.";
        case ERROR_BAD_FILE_TYPE:
            return "Sie ist keine reguläre Datei.";
        case ERROR_FILENAME_EXCED_RANGE:
            return "Der Pfad ist zu lang.";
        default:
            break;
    }
    // The code comes from the same call that TKuvoOnlineFilterFactory compares with, so a document
    // over its limit is recognised here and the limit is named in whole MiB.
    if (error == windowsErrorFromErrno(EFBIG)) {
        using KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory;
        return "Sie ist größer als " +
               std::to_string(TKuvoOnlineFilterFactory::MAX_FILE_SIZE / (1024 * 1024)) + " MiB.";
    }
    return systemErrorMessage(error) + ".";
}

// Why the installation file named no Quendo folder.
std::string installationFileText(const Quendo::Common::Utils::ObrixLight::TObrixReadState& state) {
    using Quendo::Common::Utils::InstallationIniFile::eIniFileProblem;
    using Quendo::Common::Utils::ObrixLight::eObrixState;
    const std::string file = "Die Installationsdatei »" + escapeName(state.path) + "«";
    // Without an installation file there is nothing to say about it, so the general message stands
    // alone, without the path.
    if (state.state == eObrixState::MISSING) return MSG_NO_QUENDO_DIR;
    if (state.state != eObrixState::UNUSABLE) {
        return file + " nennt keinen Quendo-Ordner (QUENDO_DIR).";
    }
    switch (state.problem) {
        case eIniFileProblem::TOO_LARGE:
            return file + " ist größer als " +
                   std::to_string(
                       Quendo::Common::Utils::InstallationIniFile::TInstallationIniFile::MAX_SIZE /
                       (1024 * 1024)) +
                   " MiB.";
        case eIniFileProblem::EMPTY:
            return file + " ist leer.";
        case eIniFileProblem::NOT_TEXT:
            return file + " ist beschädigt: Sie enthält Nullbytes und ist keine Textdatei.";
        case eIniFileProblem::BAD_UTF16:
            return file + " ist beschädigt: Sie enthält ungültiges UTF-16.";
        case eIniFileProblem::TRUNCATED:
            return file + " ist unvollständig: Sie endet mitten in einer Zeile.";
        // Neither value has a sentence of its own; both leave the switch for the text below, which
        // explains state.error through reasonText.
        case eIniFileProblem::NONE:
        case eIniFileProblem::UNREADABLE:
            break;
    }
    return file + " kann nicht gelesen werden: " + reasonText(state.error, state.path);
}

// The filter document that takes precedence over the embedded one, when it exists.
std::string defaultFilterFile() {
    const std::string file = KuvoOnlineFilter::FilterDocument::filterDocumentFile();
    // An empty string tells loadFilter to take the embedded document. A folder at that path counts
    // as no document.
    return Platform::getPathKind(file) == Platform::ePathKind::FILE ? file : std::string();
}

// The filter rules for quendoDir: from filterFile when given, else from the document
// the wizard would use (FilterDocument.h), else the embedded one. used: the
// document's absolute path, or BUILT_IN_FILTER_DOCUMENT. Null after telling err why
// none could be made.
std::shared_ptr<const IKuvoOnlineFilter> loadFilter(const std::optional<std::string>& filterFile,
                                                    const std::string& quendoDir,
                                                    const TLoggerRef& logger, std::ostream& err,
                                                    std::string& used) {
    const KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory factory(logger);
    // A given file is taken even if it does not exist, so that a mistyped name ends in an error
    // and not in the default rules.
    const std::string file = filterFile ? *filterFile : defaultFilterFile();
    const std::string document = file.empty() ? std::string("Die eingebaute Filterdatei")
                                              : "Die Filterdatei »" + escapeName(file) + "«";
    used = file.empty() ? std::string(BUILT_IN_FILTER_DOCUMENT) : Platform::absolutePath(file);
    logger->info("filter document: " + escapeName(used));
    try {
        if (!file.empty()) return factory.createFilterFromFile(file, quendoDir);
        const auto embedded = Platform::findResource(EMBEDDED_FILTER_RESOURCE);
        if (!embedded) {
            reportError(err, document + " (" + EMBEDDED_FILTER_RESOURCE + ") fehlt.");
            return nullptr;
        }
        return factory.createFilterFromString(*embedded, quendoDir);
    } catch (const Quendo::System::EInOutError& e) {
        // The message is worded by reasonText from the system's code. The exception's own text is
        // left out, as the factory's already names the file.
        reportError(err,
                    document + " kann nicht gelesen werden: " + reasonText(e.getErrorCode(), file));
    } catch (const std::exception& e) {
        reportError(err, document + " ist fehlerhaft: " + e.what());
    }
    return nullptr;
}

// The number of files checked, rewritten in place on a terminal.
class TProgressLine {
public:
    TProgressLine(std::ostream& err, bool enabled) : FErr(err), FEnabled(enabled) {}

    void show(std::uint32_t filesProcessed) {
        const std::string text = PROGRESS_LABEL + std::to_string(filesProcessed);
        // The carriage return puts the new text over the old one without blanking it, which is
        // enough while the count does not lose digits. The flush is needed because no newline
        // follows.
        FErr << '\r' << text << std::flush;
        // clear() overwrites this many columns; a nonzero value also marks that something is on
        // the line.
        FWidth = Quendo::System::DisplayText::displayWidth(text);
    }
    // Blanks the line so that what follows starts on an empty line.
    void clear() {
        // Nothing shown, nothing to blank: output that is not a terminal gets no carriage returns
        // from here.
        if (FWidth == 0) return;
        FErr << '\r' << std::string(FWidth, ' ') << '\r' << std::flush;
        FWidth = 0;
    }
    CalculationMonitor::TProgressSink sink() {
        // An empty function makes the monitor report nothing. The other one holds this, so the
        // object has to live until monitoring ends, as the local in runCalculation does.
        if (!FEnabled) return {};
        return [this](std::uint32_t filesProcessed) { show(filesProcessed); };
    }

private:
    std::ostream& FErr;
    const bool FEnabled;
    std::size_t FWidth = 0;
};

// The console's logger, joined with the diagnostics on standard error when asked for.
TLoggerRef programLogger(const TCommandLine& commandLine, const TConsole& console) {
    using Quendo::System::Logging::Common::TLogItem;
    TLoggerRef logger = Quendo::System::Logging::NullLogger::orNullLogger(console.logger);
    if (!commandLine.diagnostics) return logger;
    auto joined =
        std::make_shared<Quendo::System::Logging::LoggerContainer::TLoggerContainer<TLogItem>>(
            std::vector<TLoggerRef>{
                logger, std::make_shared<DiagnosticsLogger::TDiagnosticsLogger>(
                            console.err, Quendo::System::Logging::Common::LOG_LEVEL_DEBUG)});
    joined->setLevel(Quendo::System::Logging::Common::LOG_LEVEL_ALL);
    return joined;
}

// --why: explains every path with the selection's rules, walking nothing.
int explainPaths(const TCommandLine& commandLine,
                 const std::shared_ptr<const InfoContainer::IUserInfo>& userInfo,
                 const std::shared_ptr<const IKuvoOnlineFilter>& filter, const TConsole& console) {
    // runChecked builds the calculator's strategy the same way from the same filter, which keeps
    // explanations and calculation in step.
    const PathExplanation::TPathExplainer explainer(
        userInfo, std::make_shared<CalculationStrategy::TCalculationStrategy>(filter));
    std::vector<PathExplanation::TPathExplanation> explanations;
    int exitCode = EXIT_CODE_OK;
    for (const std::string& path : commandLine.why) {
        // The list keeps one entry per path, missing ones included, in the order of
        // commandLine.why, with which the formatters get it.
        explanations.push_back(explainer.explain(Platform::absolutePath(path)));
        if (explanations.back().verdict == PathExplanation::eVerdict::MISSING) {
            reportError(console.err, "»" + escapeName(path) + "« wurde nicht gefunden.");
            // One missing path sets the exit code for the whole run, but the others are still
            // explained and printed.
            exitCode = EXIT_CODE_INVALID_INPUT;
        }
    }
    console.out << (commandLine.json
                        ? ExplanationReport::formatExplanationsJson(commandLine.why, explanations)
                        : ExplanationReport::formatExplanationsText(commandLine.why, explanations));
    console.out.flush();
    return exitCode;
}

// Leaves exceptions to runCheckCommand, apart from those loadFilter turns into messages. The order
// of the steps matters: the filter is built on the checked Quendo folder, and both explanation and
// calculation need the filter.
int runChecked(const std::vector<std::string>& args, const TConsole& console,
               const std::string& commonAppDataFolder) {
    const auto parsed = CommandLine::parseCommandLine(args);
    if (!parsed.isValid()) {
        reportError(console.err, parsed.error);
        console.err << CommandLine::usageText() << "Mehr dazu: " << PROGRAM_NAME << " --help\n";
        return EXIT_CODE_INVALID_INPUT;
    }
    // A copy, because a folder found by readDefaultQuendoFolder is entered into it below.
    TCommandLine commandLine = parsed.commandLine;
    if (commandLine.help) {
        console.out << CommandLine::helpText();
        return EXIT_CODE_OK;
    }
    if (commandLine.version) {
        console.out << PROGRAM_NAME << " " << KUVO_VERSION << "\n";
        return EXIT_CODE_OK;
    }

    // Created after help and version are dealt with, which therefore leave no log entries.
    const TLoggerRef logger = programLogger(commandLine, console);
    logger->info(std::string(PROGRAM_NAME) + " " + KUVO_VERSION + " started");

    // The installation is consulted only when no folder was given; state then carries why none was
    // found, for installationFileText.
    if (!commandLine.quendoDir) {
        Quendo::Common::Utils::ObrixLight::TObrixReadState state;
        const auto installed = Quendo::Common::Utils::ObrixLight::readDefaultQuendoFolder(
            logger, commonAppDataFolder, state);
        if (!installed.isPresent()) {
            reportError(console.err, installationFileText(state));
            console.err << CommandLine::usageText() << "Mehr dazu: " << PROGRAM_NAME << " --help\n";
            return EXIT_CODE_INVALID_INPUT;
        }
        // Stored in the command line because the JSON report in runCalculation takes the folder
        // from there.
        commandLine.quendoDir = installed.get();
    }
    const std::string quendoPath = Platform::absolutePath(*commandLine.quendoDir);
    const auto validation = InstallDirValidation::validateInstallDir(quendoPath, logger);
    if (!validation.isValid()) {
        for (const auto& message : validation.messages) reportError(console.err, message);
        return EXIT_CODE_INVALID_INPUT;
    }
    // Folders are passed on with their trailing delimiter, as the filter rules
    // write them.
    const std::string quendoDir = Platform::withTrailingDelimiter(quendoPath);

    std::vector<std::string> dirs;
    for (const auto& source : commandLine.sources) {
        const std::string path = Platform::absolutePath(source);
        std::uint32_t error = 0;
        switch (Platform::getPathKind(path, error)) {
            // MISSING also stands for a path that could not be examined, and error separates the
            // two. Access denied, for instance, is reported as a source that cannot be checked,
            // with the reason from reasonText.
            case Platform::ePathKind::MISSING:
                reportError(console.err,
                            "Die Sicherungsquelle »" + escapeName(source) +
                                (error == Platform::ERROR_PATH_NOT_FOUND ||
                                         error == Platform::ERROR_DIRECTORY
                                     ? "« wurde nicht gefunden."
                                     : "« kann nicht geprüft werden: " + reasonText(error, path)));
                // The first unusable source ends the run, so no result covers just a part of what
                // was asked for.
                return EXIT_CODE_INVALID_INPUT;
            case Platform::ePathKind::FOLDER:
                dirs.push_back(Platform::withTrailingDelimiter(path));
                break;
            case Platform::ePathKind::FILE:
                dirs.push_back(path);
                break;
        }
    }

    std::string filterDocument;
    const auto filter =
        loadFilter(commandLine.filterFile, quendoDir, logger, console.err, filterDocument);
    if (!filter) return EXIT_CODE_INVALID_INPUT;

    const auto userInfo = std::make_shared<InfoContainer::TUserInfo>();
    userInfo->setQuendoDir(quendoDir);
    // Without sources userInfo keeps its defaults, and its getSelectAdditionalDirs is what
    // runCalculation gets as withAdditionalSources.
    if (!dirs.empty()) {
        userInfo->setKuvoOnlineDirs(dirs);
        userInfo->setSelectAdditionalDirs(true);
    }
    userInfo->setKuvoOnlineFilter(filter);
    // Branches off before a calculator exists, so measureExcluded, brief and threads have no
    // effect on explanations.
    if (!commandLine.why.empty()) return explainPaths(commandLine, userInfo, filter, console);
    RecommendationCalculator::TRecommendationCalculator calculator(
        userInfo, std::make_shared<CalculationStrategy::TCalculationStrategy>(filter), logger);
    calculator.setMeasureExcluded(commandLine.measureExcluded);
    calculator.setKeepDetails(!commandLine.brief);
    if (commandLine.threads) calculator.setReadingThreads(*commandLine.threads);
    // The two functions hold calculator by reference. That works because runCalculation calls them
    // before it returns, while calculator is still alive.
    return runCalculation(
        commandLine, calculator, userInfo->getSelectAdditionalDirs(), console,
        [&calculator] { return calculator.getUnreadableFolders(); },
        [&calculator] { return calculator.getDetails(); }, filterDocument);
}

}  // namespace

// Supplies the platform's common application data folder, which is used to look up the
// installation's Quendo folder; the other overload lets the caller name that folder.
int runCheckCommand(const std::vector<std::string>& args, const TConsole& console) {
    return runCheckCommand(args, console, Platform::commonApplicationDataFolder());
}

int runCheckCommand(const std::vector<std::string>& args, const TConsole& console,
                    const std::string& commonAppDataFolder) {
    // bad_alloc is derived from std::exception and so must be caught first, or the general handler
    // would take it and show the exception's bare text. The console's own logger is used because
    // the joined one is local to runChecked.
    try {
        return runChecked(args, console, commonAppDataFolder);
    } catch (const std::bad_alloc& e) {
        Quendo::System::Logging::NullLogger::orNullLogger(console.logger)->catching(&e);
        reportError(console.err, ResultReport::MSG_OUT_OF_MEMORY + std::string("."));
        return EXIT_CODE_CALCULATION_FAILED;
    } catch (const std::exception& e) {
        Quendo::System::Logging::NullLogger::orNullLogger(console.logger)->catching(&e);
        reportError(console.err, e.what());
        return EXIT_CODE_CALCULATION_FAILED;
    }
}

// Starts the calculation, waits for its end or an interrupt, and reports. An interrupt gives
// EXIT_CODE_INTERRUPTED, an abort with a reason or a missing result EXIT_CODE_CALCULATION_FAILED,
// and in these cases nothing is written to console.out. unreadableFolders and detailsSource may be
// empty functions and are called only once a result exists.
int runCalculation(const TCommandLine& commandLine, Common::IRecommendationCalculator& calculator,
                   bool withAdditionalSources, const TConsole& console,
                   const TUnreadableFoldersSource& unreadableFolders,
                   const TDetailsSource& detailsSource, const std::string& filterDocument) {
    // The watch must exist before the calculation starts its thread, which then
    // inherits the blocked interrupt requests.
    std::optional<Platform::TInterruptWatch> ownWatch;
    // A source from the console takes precedence. Otherwise the optional is filled, and its watch
    // lasts until this function returns, past the monitoring.
    Platform::IInterruptSource* interrupts = console.interrupts;
    if (interrupts == nullptr) interrupts = &ownWatch.emplace();

    // Diagnostics entries share standard error with the progress line, so they
    // replace it.
    TProgressLine progress(console.err,
                           console.errIsTerminal && !commandLine.quiet && !commandLine.diagnostics);
    calculator.startCalculation();
    const auto outcome =
        CalculationMonitor::monitorCalculation(calculator, *interrupts, progress.sink());
    // Has to come before any message or result, which would otherwise be appended to the count
    // still on the line.
    progress.clear();

    if (outcome.interrupted) {
        // The aborted calculation still writes its diagnostics; the log then ends by
        // saying why it stopped.
        calculator.waitUntilFinished(INTERRUPTED_FINISH_WAIT);
        Quendo::System::Logging::NullLogger::orNullLogger(console.logger)
            ->warn("Calculation interrupted");
        reportError(console.err, ResultReport::MSG_CALCULATION_ABORTED);
        return EXIT_CODE_INTERRUPTED;
    }
    const auto& status = *outcome.finalStatus;
    // An abort without a reason is not reported here; it goes on to the test for a result.
    if (status.isAborted() && !status.getAbortReason().empty()) {
        reportError(console.err, ResultReport::calculationErrorText(status.getAbortReason()));
        return EXIT_CODE_CALCULATION_FAILED;
    }
    const auto result = calculator.getResult();
    if (!result.isPresent()) {
        reportError(console.err, "Die Berechnung hat kein Ergebnis geliefert.");
        return EXIT_CODE_CALCULATION_FAILED;
    }
    const auto& results = *result.get();
    const ResultReport::TUnreadableFolders unreadable =
        unreadableFolders ? unreadableFolders() : ResultReport::TUnreadableFolders{};
    // Stays empty with brief, for which runChecked has also told the calculator to keep no
    // details. JSON then gets a null pointer, and the text report leaves the section out.
    const auto details =
        detailsSource && !commandLine.brief ? detailsSource() : TDetailsSource::result_type();
    // JSON is a single document that takes the details and the filter document's name along. The
    // text form writes the details as a second part and is not given the filter document.
    if (commandLine.json) {
        console.out << ResultReport::formatResultJson(
            commandLine.quendoDir.value_or(""), commandLine.sources, status,
            results.getRecommendedUnit(), unreadable, details.get(), filterDocument);
    } else {
        console.out << ResultReport::formatResultText(results, status.getCurrentFilesProcessed(),
                                                      withAdditionalSources, unreadable);
        if (details) {
            console.out << ResultReport::formatDetailsText(
                *details, results.getQuendoDirSize() + results.getAdditionalDirsSize(),
                results.getRecommendedUnit(), withAdditionalSources);
        }
    }
    // Flushed so that the whole report has left the stream's buffer when the exit code is
    // returned.
    console.out.flush();
    return EXIT_CODE_OK;
}

}  // namespace Quendo::KuvoOnlineCheck::CLI::CheckCommand
