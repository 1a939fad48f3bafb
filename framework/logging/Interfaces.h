#pragma once
// What the logging pipeline reads from a logger configuration: per context name a
// level and a list of appender names, per appender name the kind of output and its
// settings.
//
// Configurations are built once (from a file or by code) and then only read; the
// objects themselves are not synchronised, so whoever changes one must not share it
// with readers at the same time. Objects are held by std::shared_ptr.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/lang/Monads.h"
#include "framework/logging/Common.h"

namespace Quendo::Common::Logging::Interfaces {

using Quendo::System::Lang::Functional::Monads::IOptional;
using Quendo::System::Logging::Common::eLOG_LEVEL;
using Quendo::System::Logging::Common::eLOG_ROTATION;

// The kinds of output an appender configuration asks for. The ordinal is the value
// written to configuration files by name (LOGGER_APPENDER_TYPE_NAMES).
enum eLOGGER_APPENDER_TYPE : std::uint8_t {
    LOGGER_APPENDER_TYPE_NULL = 0,          // no output
    LOGGER_APPENDER_TYPE_DEBUG_OUTPUT = 1,  // the shared debug-output logger
    LOGGER_APPENDER_TYPE_FILE = 2,          // one plain file, shared by its contexts
    LOGGER_APPENDER_TYPE_PATH = 3,          // rotating files in a folder, one series per context
    LOGGER_APPENDER_TYPE_CUSTOM = 4,        // a logger from the custom logger source
};

inline constexpr std::array<std::string_view, 5> LOGGER_APPENDER_TYPE_NAMES = {
    "LOGGER_APPENDER_TYPE_NULL", "LOGGER_APPENDER_TYPE_DEBUG_OUTPUT", "LOGGER_APPENDER_TYPE_FILE",
    "LOGGER_APPENDER_TYPE_PATH", "LOGGER_APPENDER_TYPE_CUSTOM"};

// One replacement applied to the module name of a rotating log series: every match
// of the pattern (PCRE syntax) is replaced by the replacement value.
class IRegexFilter {
public:
    virtual ~IRegexFilter() = default;
    virtual const std::string& getRegexPattern() const = 0;
    virtual const std::string& getReplacementValue() const = 0;
};

// Settings of an output to one plain file. The path is the value as configured;
// the pipeline resolves it (TLoggerConfigurationFiles::resolveFilePath).
class IFileAppenderConfiguration {
public:
    virtual ~IFileAppenderConfiguration() = default;
    virtual const std::string& getFilePath() const = 0;
    virtual eLOG_ROTATION getLogRotation() const = 0;
};

// Settings of rotating log files in a folder. The folder is the value as configured.
class IPathAppenderConfiguration {
public:
    virtual ~IPathAppenderConfiguration() = default;
    virtual const std::string& getLogPath() const = 0;
    virtual eLOG_ROTATION getLogRotation() const = 0;
    // Whether the program's module name (after the filters) is appended to the folder.
    virtual bool shouldAppendModuleName() const = 0;
    // The filters in the order they are applied; elements are never null.
    virtual std::vector<std::shared_ptr<IRegexFilter>> getModuleNameRegexFilters() const = 0;
};

// One named output. The file settings matter for LOGGER_APPENDER_TYPE_FILE, the path
// settings for LOGGER_APPENDER_TYPE_PATH.
class IAppenderConfiguration {
public:
    virtual ~IAppenderConfiguration() = default;
    virtual const std::string& getName() const = 0;
    virtual eLOGGER_APPENDER_TYPE getAppenderType() const = 0;
    // Absent when no file settings are stored.
    virtual IOptional<std::shared_ptr<IFileAppenderConfiguration>> getFileAppenderConfiguration()
        const = 0;
    // A null configuration removes the stored one.
    virtual void setFileAppenderConfiguration(
        std::shared_ptr<IFileAppenderConfiguration> configuration) = 0;
    // Absent when no path settings are stored.
    virtual IOptional<std::shared_ptr<IPathAppenderConfiguration>> getPathAppenderConfiguration()
        const = 0;
    // A null configuration removes the stored one.
    virtual void setPathAppenderConfiguration(
        std::shared_ptr<IPathAppenderConfiguration> configuration) = 0;
};

// The level and the outputs (appender names, case-sensitive) of one context name.
class ILoggerContextConfiguration {
public:
    virtual ~ILoggerContextConfiguration() = default;
    virtual const std::string& getContext() const = 0;
    virtual eLOG_LEVEL getLogLevel() const = 0;
    virtual const std::vector<std::string>& getAppenders() const = 0;
};

// The context configurations by context name and the appender configurations by
// appender name (both case-sensitive).
class ILoggerConfiguration {
public:
    virtual ~ILoggerConfiguration() = default;
    // The configuration of the context "Root" when present, else the built-in root
    // context (no appenders, LOG_LEVEL_WARN), which is shared and read-only.
    virtual std::shared_ptr<const ILoggerContextConfiguration> getRootContextConfiguration()
        const = 0;
    // The built-in null appender (empty name, LOGGER_APPENDER_TYPE_NULL), shared and
    // read-only.
    virtual std::shared_ptr<const IAppenderConfiguration> getNullAppenderConfiguration() const = 0;
    virtual IOptional<std::shared_ptr<ILoggerContextConfiguration>> getContextConfiguration(
        const std::string& context) const = 0;
    // Adds or replaces under the configuration's context name; EArgumentNilException
    // "configuration is nil" for a null configuration.
    virtual void setContextConfiguration(
        std::shared_ptr<ILoggerContextConfiguration> configuration) = 0;
    virtual IOptional<std::shared_ptr<IAppenderConfiguration>> getAppenderConfiguration(
        const std::string& appender) const = 0;
    // Adds or replaces under the configuration's name; EArgumentNilException
    // "configuration is nil" for a null configuration.
    virtual void setAppenderConfiguration(
        std::shared_ptr<IAppenderConfiguration> configuration) = 0;
    virtual bool hasConfiguration(const std::string& context) const = 0;
};

}  // namespace Quendo::Common::Logging::Interfaces
