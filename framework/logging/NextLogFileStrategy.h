#pragma once
// The next-file function of a path appender: where a rotating file logger's next
// file is created and what it is called.
//
// Prepared once per logger: the log folder is the appender's log path, with the
// program's name (filtered) appended when the appender asks for it, resolved like
// every configured path ("<TEMP>", relative to the configuration file's folder) and
// given a trailing delimiter. Each call then creates a new, uniquely named file there
// (LogUtility.h) for the computer's fully qualified name (taken once), the current
// process and the date of the item that starts the file, with the context name made
// safe for a file name.
//
// Module-name filters are regular expressions (PCRE syntax) whose matches are
// replaced in order; a filter that cannot be applied (a bad pattern or replacement)
// leaves the unfiltered name and ends the filtering.
//
// Errors: preparing raises nothing but std::bad_alloc; the function answers the
// invalid handle when no file could be created. Thread safety: the prepared function
// holds only immutable values and may be called from any thread.

#include <memory>
#include <string>
#include <vector>

#include "framework/logging/Common.h"
#include "framework/logging/Interfaces.h"
#include "framework/logging/RotatingFileLogger.h"

namespace Quendo::Common::Logging::Manager {

using Quendo::Common::Logging::Interfaces::IPathAppenderConfiguration;
using Quendo::Common::Logging::Interfaces::IRegexFilter;
using Quendo::System::Logging::Common::TLogItem;
using Quendo::System::Logging::RotatingFileLogger::TNextLogFileStrategy;

// The file name of moduleFileName without its folder and extension, with filters
// applied in order; their expressions match without regard to case.
std::string filterModuleName(const std::string& moduleFileName,
                             const std::vector<std::shared_ptr<IRegexFilter>>& filters);

// path and name joined: name when path is empty or name is absolute; otherwise with
// one path delimiter between them.
std::string joinLogPath(const std::string& path, const std::string& name);

// context with each of < > : " / \ | ? * replaced by "$".
std::string logFileContextPart(const std::string& context);

// The log folder for config, with a trailing delimiter.
std::string resolveLogFolder(const IPathAppenderConfiguration& config,
                             const std::string& moduleFileName,
                             const std::string& configurationFilePath);

// The next-file function for context and config; moduleFileName is the program's
// full path, configurationFilePath the file the configuration was read from (empty
// when none).
TNextLogFileStrategy<TLogItem> makeNextLogFileStrategy(const std::string& context,
                                                       const IPathAppenderConfiguration& config,
                                                       const std::string& moduleFileName,
                                                       const std::string& configurationFilePath);

}  // namespace Quendo::Common::Logging::Manager
