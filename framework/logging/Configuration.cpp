/*
 * Holds a logger configuration in memory and maps it to and from JSON, INI and XML. Contexts and
 * appenders sit in two maps keyed by their own names, and lookups answer from these, with built-in
 * objects standing in for the root context and the null appender. The describeSerializable
 * functions bind each file key to a getter and setter pair. Since the maps hold interface pointers
 * while the file needs concrete classes, separate accessors cast on the way out and go back
 * through the ordinary setters on the way in.
 */
#include "framework/logging/Configuration.h"

#include <utility>

#include "framework/serialization/INISerialization.h"
#include "framework/serialization/JSONSerialization.h"
#include "framework/serialization/XMLSerialization.h"

namespace Quendo::Common::Logging::Configuration {

using Quendo::System::Lang::Functional::Monads::TOptional;
using Quendo::System::Utils::Serialization::INISerialization::TINISerialization;
using Quendo::System::Utils::Serialization::JSONSerialization::TJSONSerialization;
using Quendo::System::Utils::Serialization::SerializationAttributes::SerialVersionUIDAttribute;
using Quendo::System::Utils::Serialization::XMLSerialization::TXMLSerialization;

namespace {

// Serves both as the lookup key and as the name of the built-in root, so the two cannot drift
// apart. The match is exact: a context called "root" is not found as the root.
const char* const ROOT_CONTEXT = "Root";

// The two map setters call this before they read the name from the pointer, so a null argument
// ends in an exception and leaves the map unchanged.
void checkConfigurationAssigned(bool assigned) {
    if (!assigned) throw Quendo::System::EArgumentNilException("configuration is nil");
}

// A non-owning reference for the serializers, which only read the object.
std::shared_ptr<TLoggerConfiguration> unownedReference(TLoggerConfiguration& configuration) {
    // The aliasing constructor pairs an empty owner with the object's address, so releasing the
    // pointer never deletes the configuration. It also keeps nothing alive: the pointer must not
    // be used after the configuration is gone.
    return std::shared_ptr<TLoggerConfiguration>(std::shared_ptr<void>(), &configuration);
}

// Turns the serializers' boolean result into an exception, so the three write methods report
// failure the same way.
void checkWritten(bool written, const std::string& path) {
    if (!written) throw ELoggerConfigurationException("Serialization failed: " + path);
}

}  // namespace

TRegexFilter::TRegexFilter(std::string regexPattern, std::string replaceString)
    : FRegexPattern(std::move(regexPattern)), FReplaceString(std::move(replaceString)) {}

void describeSerializable(TSerializableClass<TRegexFilter>& c) {
    c.attribute(SerialVersionUIDAttribute(1412582));
    c.property("RegexPattern", &TRegexFilter::getRegexPattern, &TRegexFilter::setRegexPattern);
    c.property("ReplaceString", &TRegexFilter::getReplacementValue,
               &TRegexFilter::setReplaceString);
}

TFilePathAppenderConfigurationBase::TFilePathAppenderConfigurationBase(std::string path)
    : FPath(std::move(path)) {}

TFilePathAppenderConfigurationBase::TFilePathAppenderConfigurationBase(std::string path,
                                                                       eLOG_ROTATION logRotation)
    : FPath(std::move(path)), FLogRotation(logRotation) {}

void describeSerializable(TSerializableClass<TFilePathAppenderConfigurationBase>& c) {
    c.attribute(SerialVersionUIDAttribute(89151213));
    c.property("LogRotation", &TFilePathAppenderConfigurationBase::getRotation,
               &TFilePathAppenderConfigurationBase::setLogRotation);
}

void describeSerializable(TSerializableClass<TFileAppenderConfiguration>& c) {
    c.attribute(SerialVersionUIDAttribute(61789009));
    c.property("FilePath", &TFileAppenderConfiguration::getPath,
               &TFileAppenderConfiguration::setPath);
    // Brings in the rotation property of the base class; without this call LogRotation would not
    // be part of a file appender's description.
    c.inherits<TFilePathAppenderConfigurationBase>();
}

std::vector<std::shared_ptr<IRegexFilter>> TPathAppenderConfiguration::getModuleNameRegexFilters()
    const {
    // The caller gets a copy of the list but shares the filters themselves: adding to the result
    // changes nothing here, while altering a filter does.
    return FModuleNameRegexFilters;
}

void TPathAppenderConfiguration::setModuleNameRegexFilters(
    const std::vector<std::shared_ptr<IRegexFilter>>& filters) {
    FModuleNameRegexFilters.clear();
    for (const auto& filter : filters) {
        // No other method adds to this list, so it never holds null. A null in the result of
        // getStoredRegexFilters therefore means a filter of another class.
        if (filter) FModuleNameRegexFilters.push_back(filter);
    }
}

std::vector<std::shared_ptr<TRegexFilter>> TPathAppenderConfiguration::getStoredRegexFilters()
    const {
    std::vector<std::shared_ptr<TRegexFilter>> filters;
    filters.reserve(FModuleNameRegexFilters.size());
    for (const auto& filter : FModuleNameRegexFilters) {
        // A failed cast still adds an element, so positions match the stored list: with a foreign
        // filter in the middle of three, the result is first, null, third.
        filters.push_back(std::dynamic_pointer_cast<TRegexFilter>(filter));
    }
    return filters;
}

void TPathAppenderConfiguration::setStoredRegexFilters(
    const std::vector<std::shared_ptr<TRegexFilter>>& filters) {
    // The braces build a temporary list of interface pointers from the concrete ones. The setter
    // then drops nulls, so a list of first, null, third is stored as two filters.
    setModuleNameRegexFilters({filters.begin(), filters.end()});
}

void describeSerializable(TSerializableClass<TPathAppenderConfiguration>& c) {
    c.attribute(SerialVersionUIDAttribute(8851388));
    c.property("LogPath", &TPathAppenderConfiguration::getPath,
               &TPathAppenderConfiguration::setPath);
    c.property("AppendModuleName", &TPathAppenderConfiguration::shouldAppendModuleName,
               &TPathAppenderConfiguration::setAppendModuleName);
    c.property("ModuleNameRegexFilters", &TPathAppenderConfiguration::getStoredRegexFilters,
               &TPathAppenderConfiguration::setStoredRegexFilters);
    c.inherits<TFilePathAppenderConfigurationBase>();
}

// Both settings pointers start null; the appender type given here neither creates settings nor
// requires them.
TAppenderConfiguration::TAppenderConfiguration(std::string name, eLOGGER_APPENDER_TYPE appenderType)
    : FName(std::move(name)), FAppenderType(appenderType) {}

IOptional<std::shared_ptr<IFileAppenderConfiguration>>
TAppenderConfiguration::getFileAppenderConfiguration() const {
    // The pointer may be null, because nothing has been set or null was stored, hence fromNullable
    // here and not from as in the map lookups.
    return TOptional<std::shared_ptr<IFileAppenderConfiguration>>::fromNullable(
        FFileAppenderConfig);
}

void TAppenderConfiguration::setFileAppenderConfiguration(
    std::shared_ptr<IFileAppenderConfiguration> configuration) {
    // Null is accepted and removes the settings. Neither the path settings nor the appender type
    // changes with them.
    FFileAppenderConfig = std::move(configuration);
}

IOptional<std::shared_ptr<IPathAppenderConfiguration>>
TAppenderConfiguration::getPathAppenderConfiguration() const {
    return TOptional<std::shared_ptr<IPathAppenderConfiguration>>::fromNullable(
        FPathAppenderConfig);
}

void TAppenderConfiguration::setPathAppenderConfiguration(
    std::shared_ptr<IPathAppenderConfiguration> configuration) {
    FPathAppenderConfig = std::move(configuration);
}

std::shared_ptr<TFileAppenderConfiguration> TAppenderConfiguration::getStoredFileAppenderConfig()
    const {
    // Settings of another class come out as null here, although getFileAppenderConfiguration still
    // returns them. Such settings are therefore missing from what the file property reads.
    return std::dynamic_pointer_cast<TFileAppenderConfiguration>(FFileAppenderConfig);
}

void TAppenderConfiguration::setStoredFileAppenderConfig(
    const std::shared_ptr<TFileAppenderConfiguration>& config) {
    FFileAppenderConfig = config;
}

std::shared_ptr<TPathAppenderConfiguration> TAppenderConfiguration::getStoredPathAppenderConfig()
    const {
    return std::dynamic_pointer_cast<TPathAppenderConfiguration>(FPathAppenderConfig);
}

void TAppenderConfiguration::setStoredPathAppenderConfig(
    const std::shared_ptr<TPathAppenderConfiguration>& config) {
    FPathAppenderConfig = config;
}

void describeSerializable(TSerializableClass<TAppenderConfiguration>& c) {
    c.attribute(SerialVersionUIDAttribute(548339));
    c.property("Name", &TAppenderConfiguration::getName, &TAppenderConfiguration::setName);
    c.property("AppenderType", &TAppenderConfiguration::getAppenderType,
               &TAppenderConfiguration::setAppenderType);
    // The file property uses the stored accessors because it needs one concrete class for both
    // reading and writing, which the interface accessors do not offer.
    c.property("FileAppenderConfig", &TAppenderConfiguration::getStoredFileAppenderConfig,
               &TAppenderConfiguration::setStoredFileAppenderConfig);
    c.property("PathAppenderConfig", &TAppenderConfiguration::getStoredPathAppenderConfig,
               &TAppenderConfiguration::setStoredPathAppenderConfig);
}

TLoggerContextConfiguration::TLoggerContextConfiguration(std::string context,
                                                         std::vector<std::string> appenders,
                                                         eLOG_LEVEL logLevel)
    : FContext(std::move(context)), FLogLevel(logLevel), FAppenders(std::move(appenders)) {}

void describeSerializable(TSerializableClass<TLoggerContextConfiguration>& c) {
    c.attribute(SerialVersionUIDAttribute(12713206));
    c.property("Context", &TLoggerContextConfiguration::getContext,
               &TLoggerContextConfiguration::setContext);
    // A context whose file entry gives no level keeps LOG_LEVEL_OFF, not the LOG_LEVEL_WARN of the
    // built-in root, so only LOG_LEVEL_ALL items pass its filter.
    c.property("LogLevel", &TLoggerContextConfiguration::getLogLevel,
               &TLoggerContextConfiguration::setLogLevel);
    c.property("Appenders", &TLoggerContextConfiguration::getAppenders,
               &TLoggerContextConfiguration::setAppenders);
}

std::shared_ptr<const ILoggerContextConfiguration>
TLoggerConfiguration::getRootContextConfiguration() const {
    const auto root = FContextConfigurations.find(ROOT_CONTEXT);
    // A configured root replaces the built-in one entirely; the two are not merged, so a
    // configured root without appenders does not gain any.
    if (root != FContextConfigurations.end()) return root->second;
    return builtInRootContextConfiguration();
}

std::shared_ptr<const IAppenderConfiguration> TLoggerConfiguration::getNullAppenderConfiguration()
    const {
    // The map is not consulted, so even an appender stored under the empty name does not take the
    // place of this one.
    return builtInNullAppenderConfiguration();
}

IOptional<std::shared_ptr<ILoggerContextConfiguration>>
TLoggerConfiguration::getContextConfiguration(const std::string& context) const {
    const auto found = FContextConfigurations.find(context);
    // An unknown name gives an absent value, with no fallback to the root. This holds for "Root"
    // as well, as long as it has not been configured.
    if (found == FContextConfigurations.end()) {
        return TOptional<std::shared_ptr<ILoggerContextConfiguration>>::empty();
    }
    return TOptional<std::shared_ptr<ILoggerContextConfiguration>>::from(found->second);
}

void TLoggerConfiguration::setContextConfiguration(
    std::shared_ptr<ILoggerContextConfiguration> configuration) {
    checkConfigurationAssigned(configuration != nullptr);
    // The name is copied before the pointer is moved away. It is read only once: calling
    // setContext on the object later does not move it to another key. An entry already stored
    // under the name is replaced.
    const std::string context = configuration->getContext();
    FContextConfigurations[context] = std::move(configuration);
}

IOptional<std::shared_ptr<IAppenderConfiguration>> TLoggerConfiguration::getAppenderConfiguration(
    const std::string& appender) const {
    const auto found = FAppenderConfigurations.find(appender);
    if (found == FAppenderConfigurations.end()) {
        return TOptional<std::shared_ptr<IAppenderConfiguration>>::empty();
    }
    return TOptional<std::shared_ptr<IAppenderConfiguration>>::from(found->second);
}

void TLoggerConfiguration::setAppenderConfiguration(
    std::shared_ptr<IAppenderConfiguration> configuration) {
    checkConfigurationAssigned(configuration != nullptr);
    // As with contexts, the key is the name at this moment, and a later setName leaves the entry
    // where it is. An empty name is accepted as a key.
    const std::string name = configuration->getName();
    FAppenderConfigurations[name] = std::move(configuration);
}

bool TLoggerConfiguration::hasConfiguration(const std::string& context) const {
    // Looks at stored entries only: on an empty configuration it answers false for "Root",
    // although getRootContextConfiguration still returns an object.
    return FContextConfigurations.contains(context);
}

TLoggerConfiguration::TContextConfigurations TLoggerConfiguration::getContextConfigurations()
    const {
    TContextConfigurations configurations;
    configurations.reserve(FContextConfigurations.size());
    // The map iterates in name order, so the order of the file is not kept: contexts read as "b",
    // "a" are listed as "a", "b".
    for (const auto& [context, configuration] : FContextConfigurations) {
        configurations.push_back(
            std::dynamic_pointer_cast<TLoggerContextConfiguration>(configuration));
    }
    return configurations;
}

void TLoggerConfiguration::setContextConfigurations(const TContextConfigurations& configurations) {
    // Clearing first makes this a replacement and not a merge: contexts absent from the new list
    // are gone afterwards.
    FContextConfigurations.clear();
    for (const auto& configuration : configurations) {
        // The null test is needed because setContextConfiguration throws on null, which would stop
        // the loop with the map half filled.
        if (configuration) setContextConfiguration(configuration);
    }
}

TLoggerConfiguration::TAppenderConfigurations TLoggerConfiguration::getAppenderConfigurations()
    const {
    TAppenderConfigurations configurations;
    configurations.reserve(FAppenderConfigurations.size());
    for (const auto& [name, configuration] : FAppenderConfigurations) {
        // An appender of another class keeps its place as null, so the list is as long as the map.
        // Passing the list back to the setter loses that entry.
        configurations.push_back(std::dynamic_pointer_cast<TAppenderConfiguration>(configuration));
    }
    return configurations;
}

void TLoggerConfiguration::setAppenderConfigurations(
    const TAppenderConfigurations& configurations) {
    FAppenderConfigurations.clear();
    for (const auto& configuration : configurations) {
        // Nulls are skipped before the call for the same reason as with contexts: the single
        // setter throws on them.
        if (configuration) setAppenderConfiguration(configuration);
    }
}

IOptional<std::shared_ptr<TLoggerConfiguration>> TLoggerConfiguration::readFromJSON(
    const std::string& path) {
    // The method is static and works on no existing object, so a failed read leaves a
    // configuration already in use as it was.
    return TJSONSerialization<TLoggerConfiguration>::deserializeFromFile(path);
}

IOptional<std::shared_ptr<TLoggerConfiguration>> TLoggerConfiguration::readFromINI(
    const std::string& path) {
    return TINISerialization<TLoggerConfiguration>::deserializeFromFile(path);
}

IOptional<std::shared_ptr<TLoggerConfiguration>> TLoggerConfiguration::readFromXML(
    const std::string& path) {
    return TXMLSerialization<TLoggerConfiguration>::deserializeFromFile(path);
}

void TLoggerConfiguration::writeToJSON(const std::string& path) {
    // The final argument requests indented output. The temporary pointer only has to last for this
    // call, during which the configuration exists.
    checkWritten(TJSONSerialization<TLoggerConfiguration>::serializeToFile(unownedReference(*this),
                                                                           path, true),
                 path);
}

void TLoggerConfiguration::writeToINI(const std::string& path) {
    checkWritten(
        TINISerialization<TLoggerConfiguration>::serializeToFile(unownedReference(*this), path),
        path);
}

void TLoggerConfiguration::writeToXML(const std::string& path) {
    checkWritten(
        TXMLSerialization<TLoggerConfiguration>::serializeToFile(unownedReference(*this), path),
        path);
}

void describeSerializable(TSerializableClass<TLoggerConfiguration>& c) {
    c.attribute(SerialVersionUIDAttribute(76211810));
    c.property("ContextConfigurations", &TLoggerConfiguration::getContextConfigurations,
               &TLoggerConfiguration::setContextConfigurations);
    // Contexts name their appenders by plain text, and nothing here checks that each name has an
    // entry. Whoever resolves the names must handle an absent result.
    c.property("AppenderConfigurations", &TLoggerConfiguration::getAppenderConfigurations,
               &TLoggerConfiguration::setAppenderConfigurations);
}

std::shared_ptr<const TAppenderConfiguration> builtInNullAppenderConfiguration() {
    // Created on the first call and then shared. Initialisation of a local static runs once even
    // when several threads arrive together, and the const type keeps callers from changing it.
    static const auto configuration =
        std::make_shared<const TAppenderConfiguration>("", LOGGER_APPENDER_TYPE_NULL);
    return configuration;
}

std::shared_ptr<const TLoggerContextConfiguration> builtInRootContextConfiguration() {
    // Has no appenders, and its level lets WARN, ERROR and FATAL through but stops INFO, as 3 is
    // below 4.
    static const auto configuration = std::make_shared<const TLoggerContextConfiguration>(
        ROOT_CONTEXT, std::vector<std::string>(), Quendo::System::Logging::Common::LOG_LEVEL_WARN);
    return configuration;
}

}  // namespace Quendo::Common::Logging::Configuration
