/*
 * Prepares what stays the same for a logger's files and returns the function that opens each one.
 * makeNextLogFileStrategy works out the folder, the computer name and the context part once and
 * captures them by value, so the function does not depend on the configuration object or strings
 * it was built from. The process id and the item's timestamp are taken anew at each call.
 */
#include "framework/logging/NextLogFileStrategy.h"

#include <string_view>

#include "framework/environment/AComputerName.h"
#include "framework/lang/RegularExpression.h"
#include "framework/logging/LogUtility.h"
#include "framework/logging/LoggerConfigurationFiles.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/ProcessInfo.h"

namespace Quendo::Common::Logging::Manager {
namespace {

using Quendo::Platform::PATH_DELIMITER;
using Quendo::System::RegularExpressions::eRegExOption;
using Quendo::System::RegularExpressions::ERegularExpressionError;
using Quendo::System::RegularExpressions::TRegularExpression;

constexpr std::string_view CONTEXT_CHARACTERS_REPLACED = "<>:\"/\\|?*";

}  // namespace

std::string filterModuleName(const std::string& moduleFileName,
                             const std::vector<std::shared_ptr<IRegexFilter>>& filters) {
    const std::string unfiltered =
        std::string(Quendo::Platform::nameWithoutExtension(moduleFileName));
    std::string name = unfiltered;
    // Each filter works on the result of the one before it, so their order matters; null entries
    // are skipped.
    for (const auto& filter : filters) {
        if (!filter) continue;
        try {
            const TRegularExpression expression(filter->getRegexPattern(),
                                                eRegExOption::IGNORE_CASE);
            name = expression.replace(name, filter->getReplacementValue());
        } catch (const ERegularExpressionError&) {
            // Also discards what earlier filters replaced: if the first turned "AppTest" into
            // "App" and the second has a bad pattern, the result is "AppTest".
            return unfiltered;
        }
    }
    return name;
}

std::string joinLogPath(const std::string& path, const std::string& name) {
    // With an empty path, a delimiter put in front would turn a relative name into a rooted one.
    if (path.empty() || Quendo::Platform::isAbsolutePathText(name)) return name;
    if (path.back() == PATH_DELIMITER) return path + name;
    return path + PATH_DELIMITER + name;
}

std::string logFileContextPart(const std::string& context) {
    std::string part = context;
    for (char& c : part) {
        // Replaces one character by one, so "net/http:in" becomes "net$http$in"; a slash left in
        // place would be read as a folder boundary.
        if (CONTEXT_CHARACTERS_REPLACED.find(c) != std::string_view::npos) c = '$';
    }
    return part;
}

std::string resolveLogFolder(const IPathAppenderConfiguration& config,
                             const std::string& moduleFileName,
                             const std::string& configurationFilePath) {
    std::string path = config.getLogPath();
    if (config.shouldAppendModuleName()) {
        // Joined before resolving, so a relative log path and the module name are resolved
        // together as one folder.
        path =
            joinLogPath(path, filterModuleName(moduleFileName, config.getModuleNameRegexFilters()));
    }
    return Configuration::TLoggerConfigurationFiles::resolveFolderPath(path, configurationFilePath);
}

TNextLogFileStrategy<TLogItem> makeNextLogFileStrategy(const std::string& context,
                                                       const IPathAppenderConfiguration& config,
                                                       const std::string& moduleFileName,
                                                       const std::string& configurationFilePath) {
    using Quendo::System::Windows::AComputerName::ComputerNameDnsFullyQualified;
    using Quendo::System::Windows::AComputerName::TAComputerName;
    const std::string folder = resolveLogFolder(config, moduleFileName, configurationFilePath);
    const std::string computerName =
        TAComputerName::GetComputerNameEx(ComputerNameDnsFullyQualified);
    const std::string contextPart = logFileContextPart(context);
    return [folder, computerName, contextPart](const TLogItem& item) {
        auto file = Utility::TLogUtility::getUniqueLogFile(
            folder, Quendo::Platform::currentProcessId(), computerName, true, item.getTimestamp(),
            contextPart);
        // A missing file is answered with an invalid handle, on which the rotating logger's flush
        // writes nothing.
        if (!file.isPresent()) return Quendo::Platform::TFileHandle();
        return std::move(file).get().handle;
    };
}

}  // namespace Quendo::Common::Logging::Manager
