#include "framework/logging/LoggerConfigurationFiles.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string_view>

#include "framework/environment/ADirectorys.h"
#include "framework/environment/ApplicationBase.h"
#include "framework/lang/AsciiText.h"
#include "framework/lang/RegularExpression.h"
#include "platform/FileSystem.h"
#include "platform/LogFolder.h"
#include "platform/PathText.h"
#include "platform/TemporaryFolder.h"

namespace Quendo::Common::Logging::Configuration {

using Quendo::Common::Utils::Marker::ApplicationBase::TApplicationBaseMarker;
using Quendo::Platform::PATH_DELIMITER;
using Quendo::System::AsciiText::equalsIgnoringAsciiCase;
using Quendo::System::Windows::ADirectorys::TADirectorys;

namespace {

constexpr std::string_view VERSION_SUFFIX_PATTERN = R"(-(?:\d{1,5}_){3}\d{1,5})";
constexpr std::string_view TEMP_MARKER = "<TEMP>";
constexpr std::string_view LOGS_MARKER = "<LOGS>";
const char* const DEBUG_SUFFIX = ".logger.debug.cfg.json";
const char* const SUFFIX = ".logger.cfg.json";
const char* const APPLICATION_DEBUG_FILE = "application.logger.debug.cfg.json";
const char* const APPLICATION_FILE = "application.logger.cfg.json";

bool startsMarker(const std::string& value, std::size_t at, std::string_view marker) {
    return equalsIgnoringAsciiCase(std::string_view(value).substr(at, marker.size()), marker);
}

// value with its markers replaced; false when the log folder is unknown.
bool replaceMarkers(const std::string& value, std::string& result) {
    std::string temporaryFolder;
    std::string logFolder;
    std::size_t i = 0;
    while (i < value.size()) {
        if (startsMarker(value, i, TEMP_MARKER)) {
            if (temporaryFolder.empty()) temporaryFolder = Quendo::Platform::temporaryFolder();
            result += temporaryFolder;
            i += TEMP_MARKER.size();
        } else if (startsMarker(value, i, LOGS_MARKER)) {
            if (logFolder.empty()) logFolder = Quendo::Platform::logFolder();
            if (logFolder.empty()) return false;
            result += logFolder;
            i += LOGS_MARKER.size();
        } else {
            result += value[i++];
        }
    }
    return true;
}

std::string resolvePath(const std::string& value, const std::string& configurationFilePath) {
    std::string path;
    // Without a log folder nothing is written, rather than somewhere unforeseen.
    if (!replaceMarkers(value, path)) return {};
    // An absolute value keeps its spelling, with this system's delimiter ("<TEMP>/Kuvo"
    // on Windows is "C:\...\Temp\Kuvo", not a folder below the configuration's).
    if (Quendo::Platform::isAbsolutePathText(path)) {
        std::replace(path.begin(), path.end(), '/', PATH_DELIMITER);
        return path;
    }
    path = std::string(Quendo::Platform::folderWithDelimiter(configurationFilePath)) + path;
    return std::filesystem::path(path).lexically_normal().string();
}

IOptional<std::string> applicationBaseOrAbsent(
    const TLoggerConfigurationFiles::TApplicationBaseProvider& applicationBase) {
    if (!applicationBase) return {};
    try {
        return applicationBase();
    } catch (const std::exception&) {
        // Without a base folder only the files beside the program count.
        return {};
    }
}

}  // namespace

std::string TLoggerConfigurationFiles::removeVersionSuffix(const std::string& name) {
    using Quendo::System::RegularExpressions::ERegularExpressionError;
    using Quendo::System::RegularExpressions::TRegularExpression;
    // Compiled once, on the first call, and shared by later calls.
    static const TRegularExpression versionSuffix(VERSION_SUFFIX_PATTERN);
    try {
        return versionSuffix.replace(name, "");
    } catch (const ERegularExpressionError&) {
        return {};
    }
}

std::vector<std::string> TLoggerConfigurationFiles::getCandidateFiles(
    const std::string& modulePath, const TApplicationBaseProvider& applicationBase) {
    std::vector<std::string> candidates;
    if (!modulePath.empty()) {
        const std::string folder(Quendo::Platform::folderWithDelimiter(modulePath));
        const std::string name = std::string(Quendo::Platform::nameWithoutExtension(modulePath));
        const std::string shortName = removeVersionSuffix(name);
        // The suffix is the outer loop, so a debug file under the short name still comes before
        // the plain file under the full name.
        for (const char* suffix : {DEBUG_SUFFIX, SUFFIX}) {
            candidates.push_back(folder + name + suffix);
            // For a name without a version suffix both names are equal and each path is listed
            // twice. This does not change the result, since the search takes the first match.
            if (!shortName.empty()) candidates.push_back(folder + shortName + suffix);
        }
        candidates.push_back(folder + APPLICATION_DEBUG_FILE);
        candidates.push_back(folder + APPLICATION_FILE);
    }
    const auto base = applicationBaseOrAbsent(applicationBase);
    if (base.isPresent()) {
        const std::string folder = TADirectorys::includeTrailingPathDelimiter(base.get());
        candidates.push_back(folder + APPLICATION_DEBUG_FILE);
        candidates.push_back(folder + APPLICATION_FILE);
    }
    return candidates;
}

TFoundLoggerConfiguration TLoggerConfigurationFiles::readFirstConfiguration(
    const std::vector<std::string>& candidates) {
    // Starting with an empty configuration keeps the pointer non-null both when no candidate
    // exists and when the file read yields nothing.
    TFoundLoggerConfiguration found{std::make_shared<TLoggerConfiguration>(), {}};
    for (const auto& candidate : candidates) {
        // A pipe or a device in a candidate's place would block or flood the start.
        if (!Quendo::Platform::isRegularFile(candidate)) continue;
        const auto read = TLoggerConfiguration::readFromJSON(candidate);
        if (read.isPresent()) found.configuration = read.get();
        // Set even when the read gave no configuration, so the caller can tell an unusable file
        // from no file.
        found.configurationFilePath = candidate;
        break;
    }
    return found;
}

TFoundLoggerConfiguration TLoggerConfigurationFiles::readConfiguration(
    const std::string& modulePath) {
    // The base folder is asked for through a lambda rather than here, so that an exception from it
    // is caught in applicationBaseOrAbsent and the files beside the program still count.
    return readFirstConfiguration(
        getCandidateFiles(modulePath, [] { return TApplicationBaseMarker::getApplicationBase(); }));
}

std::string TLoggerConfigurationFiles::resolveFilePath(const std::string& filePath,
                                                       const std::string& configurationFilePath) {
    return resolvePath(filePath, configurationFilePath);
}

std::string TLoggerConfigurationFiles::resolveFolderPath(const std::string& folderPath,
                                                         const std::string& configurationFilePath) {
    const std::string path = resolvePath(folderPath, configurationFilePath);
    return path.empty() ? path : TADirectorys::includeTrailingPathDelimiter(path);
}

}  // namespace Quendo::Common::Logging::Configuration
