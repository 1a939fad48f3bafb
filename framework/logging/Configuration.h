#pragma once
// The logger configuration's classes, their defaults and their file form.
//
// Every class is serialisable (SerializableClass.h); TLoggerConfiguration reads and
// writes whole configuration files. A file's objects carry their class's serial
// version number; an object without it, or with another, makes the whole file
// invalid. Enumeration names are matched without regard to case; an unknown or
// missing name keeps the parameterless constructor's value.
//
// Objects are not synchronised: build or read a configuration on one thread, then
// share it only for reading.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/lang/Exceptions.h"
#include "framework/lang/Monads.h"
#include "framework/logging/Common.h"
#include "framework/logging/Interfaces.h"
#include "framework/serialization/SerializableClass.h"
#include "framework/serialization/SerializationAttributes.h"

template <>
struct Quendo::System::Utils::Serialization::SerializableClass::TEnumerationNames<
    Quendo::System::Logging::Common::eLOG_LEVEL> {
    static constexpr auto& NAMES = Quendo::System::Logging::Common::LOG_LEVEL_NAMES;
};

template <>
struct Quendo::System::Utils::Serialization::SerializableClass::TEnumerationNames<
    Quendo::System::Logging::Common::eLOG_ROTATION> {
    static constexpr std::array<std::string_view, 3> NAMES = {
        "LOG_ROTATION_NONE", "LOG_ROTATION_DAILY", "LOG_ROTATION_MONTHLY"};
};

template <>
struct Quendo::System::Utils::Serialization::SerializableClass::TEnumerationNames<
    Quendo::Common::Logging::Interfaces::eLOGGER_APPENDER_TYPE> {
    static constexpr auto& NAMES = Quendo::Common::Logging::Interfaces::LOGGER_APPENDER_TYPE_NAMES;
};

namespace Quendo::Common::Logging::Configuration {

using namespace Quendo::Common::Logging::Interfaces;
using Quendo::System::Lang::Functional::Monads::IOptional;
using Quendo::System::Logging::Common::eLOG_LEVEL;
using Quendo::System::Logging::Common::eLOG_ROTATION;
using Quendo::System::Utils::Serialization::SerializableClass::TSerializableClass;
using Quendo::System::Utils::Serialization::SerializationAttributes::ISerializable;

// Reading or writing a configuration file failed.
QUENDO_DECLARE_EXCEPTION(ELoggerConfigurationException, Quendo::System::Exception);

class TRegexFilter : public ISerializable, public IRegexFilter {
public:
    TRegexFilter() = default;
    TRegexFilter(std::string regexPattern, std::string replaceString);

    const std::string& getRegexPattern() const override { return FRegexPattern; }
    const std::string& getReplacementValue() const override { return FReplaceString; }
    void setRegexPattern(const std::string& regexPattern) { FRegexPattern = regexPattern; }
    void setReplaceString(const std::string& replaceString) { FReplaceString = replaceString; }

private:
    std::string FRegexPattern;
    std::string FReplaceString;
};

void describeSerializable(TSerializableClass<TRegexFilter>& c);

// The path and rotation that file and path appenders share. The path's key in the
// file is the derived class's own ("FilePath", "LogPath").
class TFilePathAppenderConfigurationBase : public ISerializable {
public:
    TFilePathAppenderConfigurationBase() = default;
    explicit TFilePathAppenderConfigurationBase(std::string path);
    TFilePathAppenderConfigurationBase(std::string path, eLOG_ROTATION logRotation);

    const std::string& getPath() const { return FPath; }
    void setPath(const std::string& path) { FPath = path; }
    eLOG_ROTATION getRotation() const { return FLogRotation; }
    void setLogRotation(eLOG_ROTATION logRotation) { FLogRotation = logRotation; }

private:
    std::string FPath;
    eLOG_ROTATION FLogRotation = Quendo::System::Logging::Common::LOG_ROTATION_NONE;
};

void describeSerializable(TSerializableClass<TFilePathAppenderConfigurationBase>& c);

class TFileAppenderConfiguration : public TFilePathAppenderConfigurationBase,
                                   public IFileAppenderConfiguration {
public:
    using TFilePathAppenderConfigurationBase::TFilePathAppenderConfigurationBase;

    const std::string& getFilePath() const override { return getPath(); }
    eLOG_ROTATION getLogRotation() const override { return getRotation(); }
};

void describeSerializable(TSerializableClass<TFileAppenderConfiguration>& c);

class TPathAppenderConfiguration : public TFilePathAppenderConfigurationBase,
                                   public IPathAppenderConfiguration {
public:
    using TFilePathAppenderConfigurationBase::TFilePathAppenderConfigurationBase;

    const std::string& getLogPath() const override { return getPath(); }
    eLOG_ROTATION getLogRotation() const override { return getRotation(); }
    bool shouldAppendModuleName() const override { return FAppendModuleName; }
    void setAppendModuleName(bool appendModuleName) { FAppendModuleName = appendModuleName; }
    std::vector<std::shared_ptr<IRegexFilter>> getModuleNameRegexFilters() const override;
    // Null elements are dropped.
    void setModuleNameRegexFilters(const std::vector<std::shared_ptr<IRegexFilter>>& filters);

    // The filters as the file holds them: those that are TRegexFilter objects, null
    // in the places of any other kind.
    std::vector<std::shared_ptr<TRegexFilter>> getStoredRegexFilters() const;
    void setStoredRegexFilters(const std::vector<std::shared_ptr<TRegexFilter>>& filters);

private:
    bool FAppendModuleName = false;
    std::vector<std::shared_ptr<IRegexFilter>> FModuleNameRegexFilters;
};

void describeSerializable(TSerializableClass<TPathAppenderConfiguration>& c);

class TAppenderConfiguration : public ISerializable, public IAppenderConfiguration {
public:
    TAppenderConfiguration() = default;
    TAppenderConfiguration(std::string name, eLOGGER_APPENDER_TYPE appenderType);

    const std::string& getName() const override { return FName; }
    void setName(const std::string& name) { FName = name; }
    eLOGGER_APPENDER_TYPE getAppenderType() const override { return FAppenderType; }
    void setAppenderType(eLOGGER_APPENDER_TYPE appenderType) { FAppenderType = appenderType; }
    IOptional<std::shared_ptr<IFileAppenderConfiguration>> getFileAppenderConfiguration()
        const override;
    void setFileAppenderConfiguration(
        std::shared_ptr<IFileAppenderConfiguration> configuration) override;
    IOptional<std::shared_ptr<IPathAppenderConfiguration>> getPathAppenderConfiguration()
        const override;
    void setPathAppenderConfiguration(
        std::shared_ptr<IPathAppenderConfiguration> configuration) override;

    // The stored settings when they are of the file's classes, else null.
    std::shared_ptr<TFileAppenderConfiguration> getStoredFileAppenderConfig() const;
    void setStoredFileAppenderConfig(const std::shared_ptr<TFileAppenderConfiguration>& config);
    std::shared_ptr<TPathAppenderConfiguration> getStoredPathAppenderConfig() const;
    void setStoredPathAppenderConfig(const std::shared_ptr<TPathAppenderConfiguration>& config);

private:
    std::string FName;
    eLOGGER_APPENDER_TYPE FAppenderType = LOGGER_APPENDER_TYPE_NULL;
    std::shared_ptr<IFileAppenderConfiguration> FFileAppenderConfig;
    std::shared_ptr<IPathAppenderConfiguration> FPathAppenderConfig;
};

void describeSerializable(TSerializableClass<TAppenderConfiguration>& c);

class TLoggerContextConfiguration : public ISerializable, public ILoggerContextConfiguration {
public:
    TLoggerContextConfiguration() = default;
    TLoggerContextConfiguration(std::string context, std::vector<std::string> appenders,
                                eLOG_LEVEL logLevel);

    const std::string& getContext() const override { return FContext; }
    void setContext(const std::string& context) { FContext = context; }
    eLOG_LEVEL getLogLevel() const override { return FLogLevel; }
    void setLogLevel(eLOG_LEVEL logLevel) { FLogLevel = logLevel; }
    const std::vector<std::string>& getAppenders() const override { return FAppenders; }
    void setAppenders(const std::vector<std::string>& appenders) { FAppenders = appenders; }

private:
    std::string FContext;
    eLOG_LEVEL FLogLevel = Quendo::System::Logging::Common::LOG_LEVEL_OFF;
    std::vector<std::string> FAppenders;
};

void describeSerializable(TSerializableClass<TLoggerContextConfiguration>& c);

// The empty configuration (no contexts, no appenders) is the program's default.
class TLoggerConfiguration : public ISerializable, public ILoggerConfiguration {
public:
    using TContextConfigurations = std::vector<std::shared_ptr<TLoggerContextConfiguration>>;
    using TAppenderConfigurations = std::vector<std::shared_ptr<TAppenderConfiguration>>;

    TLoggerConfiguration() = default;

    std::shared_ptr<const ILoggerContextConfiguration> getRootContextConfiguration() const override;
    std::shared_ptr<const IAppenderConfiguration> getNullAppenderConfiguration() const override;
    IOptional<std::shared_ptr<ILoggerContextConfiguration>> getContextConfiguration(
        const std::string& context) const override;
    void setContextConfiguration(
        std::shared_ptr<ILoggerContextConfiguration> configuration) override;
    IOptional<std::shared_ptr<IAppenderConfiguration>> getAppenderConfiguration(
        const std::string& appender) const override;
    void setAppenderConfiguration(std::shared_ptr<IAppenderConfiguration> configuration) override;
    bool hasConfiguration(const std::string& context) const override;

    // The dictionaries as the file's arrays. Reading lists the values (null in the
    // places of configurations of other classes); setting replaces the dictionary,
    // skipping null elements, a later element replacing an earlier one of the same name.
    TContextConfigurations getContextConfigurations() const;
    void setContextConfigurations(const TContextConfigurations& configurations);
    TAppenderConfigurations getAppenderConfigurations() const;
    void setAppenderConfigurations(const TAppenderConfigurations& configurations);

    // Read a configuration file; absent when the file cannot be read or holds no valid
    // configuration. Only JSON is used by the program.
    static IOptional<std::shared_ptr<TLoggerConfiguration>> readFromJSON(const std::string& path);
    static IOptional<std::shared_ptr<TLoggerConfiguration>> readFromINI(const std::string& path);
    static IOptional<std::shared_ptr<TLoggerConfiguration>> readFromXML(const std::string& path);

    // Write the configuration (JSON indented); ELoggerConfigurationException
    // "Serialization failed: " followed by the path when the file is not written.
    void writeToJSON(const std::string& path);
    void writeToINI(const std::string& path);
    void writeToXML(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<ILoggerContextConfiguration>> FContextConfigurations;
    std::map<std::string, std::shared_ptr<IAppenderConfiguration>> FAppenderConfigurations;
};

void describeSerializable(TSerializableClass<TLoggerConfiguration>& c);

// The built-in objects, shared by every configuration and never changed.
std::shared_ptr<const TAppenderConfiguration> builtInNullAppenderConfiguration();
std::shared_ptr<const TLoggerContextConfiguration> builtInRootContextConfiguration();

}  // namespace Quendo::Common::Logging::Configuration
