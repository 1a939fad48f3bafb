/*
 * Supplies example classes for serialisation tests and runs them through JSON, INI or XML. Each
 * class meant to be serialised has a describeSerializable overload that registers its serial
 * version number and its properties, as a getter and setter pair or as a pointer to a public
 * field. The enumerations get their texts from TEnumerationNames specialisations, placed ahead of
 * the descriptions that use them. The templates at the end choose the format at run time, and a
 * read that yields no object comes back as a null pointer.
 */
#pragma once
// Classes of the shapes that the logger configuration serialises (nested objects,
// arrays of objects, enumerations, texts, integers, Booleans, a base class shared by
// two appender kinds, array properties backed by a dictionary), a class with every
// other supported property kind, and helpers that run the three formats alike.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/serialization/INISerialization.h"
#include "framework/serialization/JSONSerialization.h"
#include "framework/serialization/SerializableClass.h"
#include "framework/serialization/SerializationAttributes.h"
#include "framework/serialization/XMLSerialization.h"

namespace Quendo::Testing::Serialization {

// The enumerators count up from 0 without gaps, so each value is also the position of its name in
// the NAMES table below: TEST_LEVEL_WARN is 2 and NAMES[2] is its text. A new level has to go into
// both lists at the same place.
enum eTestLevel : std::uint8_t {
    TEST_LEVEL_ALL,
    TEST_LEVEL_DEBUG,
    TEST_LEVEL_WARN,
    TEST_LEVEL_OFF,
};

enum class eTestAppenderType { APPENDER_NULL, APPENDER_FILE, APPENDER_PATH };

enum eTestRotation : std::uint8_t { ROTATION_NONE, ROTATION_DAILY, ROTATION_MONTHLY };

}  // namespace Quendo::Testing::Serialization

// An explicit specialisation has to be declared in a namespace that encloses the primary template.
// Quendo::Testing::Serialization does not, so it is closed before the three tables and reopened
// after them.
template <>
struct Quendo::System::Utils::Serialization::SerializableClass::TEnumerationNames<
    Quendo::Testing::Serialization::eTestLevel> {
    // The size is written out: a text too many does not compile, but one too few leaves an empty
    // name at the end of the array.
    static constexpr std::array<std::string_view, 4> NAMES = {"TEST_LEVEL_ALL", "TEST_LEVEL_DEBUG",
                                                              "TEST_LEVEL_WARN", "TEST_LEVEL_OFF"};
};

template <>
struct Quendo::System::Utils::Serialization::SerializableClass::TEnumerationNames<
    Quendo::Testing::Serialization::eTestAppenderType> {
    static constexpr std::array<std::string_view, 3> NAMES = {"APPENDER_NULL", "APPENDER_FILE",
                                                              "APPENDER_PATH"};
};

template <>
struct Quendo::System::Utils::Serialization::SerializableClass::TEnumerationNames<
    Quendo::Testing::Serialization::eTestRotation> {
    static constexpr std::array<std::string_view, 3> NAMES = {"ROTATION_NONE", "ROTATION_DAILY",
                                                              "ROTATION_MONTHLY"};
};

namespace Quendo::Testing::Serialization {

using System::Utils::Serialization::INISerialization::TINISerialization;
using System::Utils::Serialization::JSONSerialization::TJSONSerialization;
using System::Utils::Serialization::SerializableClass::TSerializableClass;
using System::Utils::Serialization::SerializationAttributes::ISerializable;
using System::Utils::Serialization::SerializationAttributes::SerializationAttribute;
using System::Utils::Serialization::SerializationAttributes::SerialVersionUIDAttribute;
using System::Utils::Serialization::SerializationAttributes::TransientAttribute;
using System::Utils::Serialization::XMLSerialization::TXMLSerialization;

// Keeps its two texts private, so its properties are registered through getter and setter pairs,
// unlike the classes further down that expose fields.
class TRegexFilter : public ISerializable {
public:
    TRegexFilter() = default;
    TRegexFilter(std::string pattern, std::string replacement)
        : FRegexPattern(std::move(pattern)), FReplaceString(std::move(replacement)) {}
    const std::string& getRegexPattern() const { return FRegexPattern; }
    void setRegexPattern(const std::string& pattern) { FRegexPattern = pattern; }
    const std::string& getReplaceString() const { return FReplaceString; }
    void setReplaceString(const std::string& replacement) { FReplaceString = replacement; }

private:
    std::string FRegexPattern;
    std::string FReplaceString;
};

// The argument type selects the overload, so the classes can share one function name. The quoted
// names appear in the written text: changing one changes the format, while renaming a member does
// not.
inline void describeSerializable(TSerializableClass<TRegexFilter>& c) {
    c.attribute(SerialVersionUIDAttribute(1412582));
    c.property("RegexPattern", &TRegexFilter::getRegexPattern, &TRegexFilter::setRegexPattern);
    c.property("ReplaceString", &TRegexFilter::getReplaceString, &TRegexFilter::setReplaceString);
}

// The path is stored here but not registered by this class's own description: the two derived
// classes publish the same getter and setter under different names, FilePath and LogPath.
class TFilePathAppenderConfigurationBase : public ISerializable {
public:
    const std::string& getPath() const { return FPath; }
    void setPath(const std::string& path) { FPath = path; }
    eTestRotation getLogRotation() const { return FLogRotation; }
    void setLogRotation(eTestRotation rotation) { FLogRotation = rotation; }

private:
    std::string FPath;
    eTestRotation FLogRotation = ROTATION_NONE;
};

inline void describeSerializable(TSerializableClass<TFilePathAppenderConfigurationBase>& c) {
    c.attribute(SerialVersionUIDAttribute(89151213));
    c.property("LogRotation", &TFilePathAppenderConfigurationBase::getLogRotation,
               &TFilePathAppenderConfigurationBase::setLogRotation);
}

class TFileAppenderConfiguration : public TFilePathAppenderConfigurationBase {};

inline void describeSerializable(TSerializableClass<TFileAppenderConfiguration>& c) {
    c.attribute(SerialVersionUIDAttribute(61789009));
    c.property("FilePath", &TFileAppenderConfiguration::getPath,
               &TFileAppenderConfiguration::setPath);
    // Adds the LogRotation property of the base; without this call the rotation would not be part
    // of this description.
    c.inherits<TFilePathAppenderConfigurationBase>();
}

class TPathAppenderConfiguration : public TFilePathAppenderConfigurationBase {
public:
    bool FAppendModuleName = false;
    // Elements may be null. The XML layout test puts a null at index 1 and expects an empty
    // Element there, so the position is not lost.
    std::vector<std::shared_ptr<TRegexFilter>> FModuleNameRegexFilters;
};

inline void describeSerializable(TSerializableClass<TPathAppenderConfiguration>& c) {
    c.attribute(SerialVersionUIDAttribute(8851388));
    c.property("LogPath", &TPathAppenderConfiguration::getPath,
               &TPathAppenderConfiguration::setPath);
    c.property("AppendModuleName", &TPathAppenderConfiguration::FAppendModuleName);
    c.property("ModuleNameRegexFilters", &TPathAppenderConfiguration::FModuleNameRegexFilters);
    c.inherits<TFilePathAppenderConfigurationBase>();
}

class TLoggerContextConfiguration : public ISerializable {
public:
    std::string FContext;
    eTestLevel FLogLevel = TEST_LEVEL_OFF;
    std::vector<std::string> FAppenders;
};

inline void describeSerializable(TSerializableClass<TLoggerContextConfiguration>& c) {
    c.attribute(SerialVersionUIDAttribute(12713206));
    c.property("Context", &TLoggerContextConfiguration::FContext);
    c.property("LogLevel", &TLoggerContextConfiguration::FLogLevel);
    c.property("Appenders", &TLoggerContextConfiguration::FAppenders);
}

// The type and the two configuration pointers are independent: both pointers start null, and
// setting one neither changes FAppenderType nor clears the other. Whoever fills an object keeps
// them consistent.
class TAppenderConfiguration : public ISerializable {
public:
    std::string FName;
    eTestAppenderType FAppenderType = eTestAppenderType::APPENDER_NULL;
    std::shared_ptr<TFileAppenderConfiguration> FFileAppenderConfig;
    std::shared_ptr<TPathAppenderConfiguration> FPathAppenderConfig;
};

inline void describeSerializable(TSerializableClass<TAppenderConfiguration>& c) {
    c.attribute(SerialVersionUIDAttribute(548339));
    c.property("Name", &TAppenderConfiguration::FName);
    c.property("AppenderType", &TAppenderConfiguration::FAppenderType);
    c.property("FileAppenderConfig", &TAppenderConfiguration::FFileAppenderConfig);
    c.property("PathAppenderConfig", &TAppenderConfiguration::FPathAppenderConfig);
}

// The array properties read and replace dictionaries keyed by name; a later element
// with the same name replaces an earlier one.
class TLoggerConfiguration : public ISerializable {
public:
    using TContexts = std::vector<std::shared_ptr<TLoggerContextConfiguration>>;
    using TAppenders = std::vector<std::shared_ptr<TAppenderConfiguration>>;

    // Returns the values in key order, since std::map iterates sorted: contexts added as "b" then
    // "a" come out as "a", "b". The vector is new, but its pointers share the stored objects, so
    // changing an element changes this configuration.
    TContexts getContextConfigurations() const {
        TContexts contexts;
        for (const auto& [name, context] : FContextConfigurations) contexts.push_back(context);
        return contexts;
    }
    // Replaces the whole dictionary, so an empty array empties it. The key is copied from FContext
    // at this moment; changing FContext later leaves the entry under its old key.
    void setContextConfigurations(const TContexts& contexts) {
        FContextConfigurations.clear();
        for (const auto& context : contexts) {
            // Null elements are skipped because the key is read through the pointer. For the names
            // A, null, A, two assignments go to the same key and one entry remains.
            if (context) FContextConfigurations[context->FContext] = context;
        }
    }
    TAppenders getAppenderConfigurations() const {
        TAppenders appenders;
        for (const auto& [name, appender] : FAppenderConfigurations) appenders.push_back(appender);
        return appenders;
    }
    // Works like the context setter but is keyed by FName. Appenders without a name share the
    // empty key, so two of them end up as one entry.
    void setAppenderConfigurations(const TAppenders& appenders) {
        FAppenderConfigurations.clear();
        for (const auto& appender : appenders) {
            if (appender) FAppenderConfigurations[appender->FName] = appender;
        }
    }

    // Code that fills these dictionaries directly has to keep each key equal to the name inside
    // the object, because the setters rebuild the keys from the objects.
    std::map<std::string, std::shared_ptr<TLoggerContextConfiguration>> FContextConfigurations;
    std::map<std::string, std::shared_ptr<TAppenderConfiguration>> FAppenderConfigurations;
};

inline void describeSerializable(TSerializableClass<TLoggerConfiguration>& c) {
    c.attribute(SerialVersionUIDAttribute(76211810));
    c.property("ContextConfigurations", &TLoggerConfiguration::getContextConfigurations,
               &TLoggerConfiguration::setContextConfigurations);
    c.property("AppenderConfigurations", &TLoggerConfiguration::getAppenderConfigurations,
               &TLoggerConfiguration::setAppenderConfigurations);
}

// Not serialisable: a class property of this type is left out.
class TPlain {
public:
    int FValue = 0;
};

// Every other property kind, as public fields.
// The initial values of FInteger, FText, FLevel, FLevelList and FChild show what
// reading keeps and what it replaces.
class TAllKinds : public ISerializable {
public:
    std::int32_t FInteger = 7;
    std::int64_t FInt64 = 0;
    std::uint8_t FSmall = 0;
    std::uint32_t FUnsigned = 0;
    char FLetter = '\0';
    double FDouble = 0;
    float FSingle = 0;
    bool FFlag = false;
    std::string FText = "preset";
    eTestLevel FLevel = TEST_LEVEL_WARN;
    // A std::set holds each level once and in ascending order, whereas FLevelList keeps duplicates
    // and the order given.
    std::set<eTestLevel> FLevels;
    std::vector<eTestLevel> FLevelList = {TEST_LEVEL_ALL};
    std::vector<std::string> FTexts;
    std::vector<std::uint16_t> FWords;
    std::vector<std::int64_t> FLongs;
    std::vector<double> FDoubles;
    std::vector<char> FChars;
    std::shared_ptr<TRegexFilter> FChild = std::make_shared<TRegexFilter>("preset", "");
    std::vector<std::shared_ptr<TRegexFilter>> FChildren;
    // A newly constructed object holds this text, so a read that leaves the transient property
    // alone can be told from one that stores an empty text.
    std::string FSecret = "constructor";
    std::string FRenamed;
    std::shared_ptr<TPlain> FPlain;
};

inline void describeSerializable(TSerializableClass<TAllKinds>& c) {
    // The one negative number among these classes, so its sign has to survive writing and reading.
    c.attribute(SerialVersionUIDAttribute(-42));
    c.property("Integer", &TAllKinds::FInteger);
    c.property("Int64", &TAllKinds::FInt64);
    c.property("Small", &TAllKinds::FSmall);
    c.property("Unsigned", &TAllKinds::FUnsigned);
    c.property("Letter", &TAllKinds::FLetter);
    c.property("Double", &TAllKinds::FDouble);
    c.property("Single", &TAllKinds::FSingle);
    c.property("Flag", &TAllKinds::FFlag);
    c.property("Text", &TAllKinds::FText);
    c.property("Level", &TAllKinds::FLevel);
    c.property("Levels", &TAllKinds::FLevels);
    c.property("LevelList", &TAllKinds::FLevelList);
    c.property("Texts", &TAllKinds::FTexts);
    c.property("Words", &TAllKinds::FWords);
    c.property("Longs", &TAllKinds::FLongs);
    c.property("Doubles", &TAllKinds::FDoubles);
    c.property("Chars", &TAllKinds::FChars);
    c.property("Child", &TAllKinds::FChild);
    c.property("Children", &TAllKinds::FChildren);
    c.property("Secret", &TAllKinds::FSecret, TransientAttribute());
    c.property("Renamed", &TAllKinds::FRenamed, SerializationAttribute("Alias"));
    c.property("Plain", &TAllKinds::FPlain);
}

// A new format needs a case in each of the five switches below. None has a default label, so
// compilers that warn about unhandled enumerators can point to them.
enum class eFormat { JSON, INI, XML };

inline std::string formatName(eFormat format) {
    switch (format) {
        case eFormat::JSON:
            return "JSON";
        case eFormat::INI:
            return "INI";
        case eFormat::XML:
            return "XML";
    }
    // Reached only when the value is none of the three enumerators, for example after a cast.
    // Without it, control would run off the end of a function that returns a value, which is
    // undefined behaviour.
    return {};
}

// The switch runs at run time but the templates are resolved at compile time, so one call
// instantiates all three writers; T must work with JSON, INI and XML even if one format is asked
// for.
template <typename T>
std::string writeAs(eFormat format, const std::shared_ptr<T>& o) {
    switch (format) {
        case eFormat::JSON:
            return TJSONSerialization<T>::serialize(o);
        case eFormat::INI:
            return TINISerialization<T>::serialize(o);
        case eFormat::XML:
            return TXMLSerialization<T>::serialize(o);
    }
    return {};
}

// The result of deserialize may be empty, and orElse(nullptr) turns that into a null pointer. No
// reason for a failure is passed on: a test sees null or an object.
template <typename T>
std::shared_ptr<T> readAs(eFormat format, const std::string& text) {
    switch (format) {
        case eFormat::JSON:
            return TJSONSerialization<T>::deserialize(text).orElse(nullptr);
        case eFormat::INI:
            return TINISerialization<T>::deserialize(text).orElse(nullptr);
        case eFormat::XML:
            return TXMLSerialization<T>::deserialize(text).orElse(nullptr);
    }
    return nullptr;
}

template <typename T>
bool writeToStreamAs(eFormat format, const std::shared_ptr<T>& o, std::ostream& stream) {
    switch (format) {
        case eFormat::JSON:
            return TJSONSerialization<T>::serializeToStream(o, stream);
        case eFormat::INI:
            return TINISerialization<T>::serializeToStream(o, stream);
        case eFormat::XML:
            return TXMLSerialization<T>::serializeToStream(o, stream);
    }
    return false;
}

// As in readAs, null stands both for an empty result and for a format outside the enumeration; in
// the latter case the stream is not touched.
template <typename T>
std::shared_ptr<T> readFromStreamAs(eFormat format, std::istream& stream) {
    switch (format) {
        case eFormat::JSON:
            return TJSONSerialization<T>::deserializeFromStream(stream).orElse(nullptr);
        case eFormat::INI:
            return TINISerialization<T>::deserializeFromStream(stream).orElse(nullptr);
        case eFormat::XML:
            return TXMLSerialization<T>::deserializeFromStream(stream).orElse(nullptr);
    }
    return nullptr;
}

}  // namespace Quendo::Testing::Serialization
