/*
 * Checks the logger configuration classes in memory and as files: default values, setters that add
 * or replace by name, and round trips through JSON, INI and XML. One helper builds a sample object
 * graph and another compares it field by field after reading, so the two must change together. The
 * rules for hand-written or damaged files are tested on a JSON text made from a template, in which
 * single serial versions can be altered. The file tests write inside a temporary folder that each
 * of them makes for itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/logging/Configuration.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::Common::Logging::Configuration;
using Quendo::System::EArgumentNilException;
using Quendo::System::Logging::Common::LOG_LEVEL_DEBUG;
using Quendo::System::Logging::Common::LOG_LEVEL_ERROR;
using Quendo::System::Logging::Common::LOG_LEVEL_INFO;
using Quendo::System::Logging::Common::LOG_LEVEL_OFF;
using Quendo::System::Logging::Common::LOG_LEVEL_TRACE;
using Quendo::System::Logging::Common::LOG_LEVEL_WARN;
using Quendo::System::Logging::Common::LOG_ROTATION_DAILY;
using Quendo::System::Logging::Common::LOG_ROTATION_MONTHLY;
using Quendo::System::Logging::Common::LOG_ROTATION_NONE;
using Quendo::Testing::TTempDir;

// Binary mode keeps the bytes as given, so a byte-order mark and bare line feeds reach the reader
// unchanged. An existing file is overwritten, and the stream closes on return, so the text can be
// read at once.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream stream(path, std::ios::binary);
    stream << text;
}

// Turns an absent result into a null pointer, which lets a test check once with ASSERT_NE and then
// use the configuration directly.
std::shared_ptr<TLoggerConfiguration> readJSON(const std::string& path) {
    return TLoggerConfiguration::readFromJSON(path).orElse(nullptr);
}

// These values matter beyond the constructors: a context read from a file without a usable level
// is expected to have the same LOG_LEVEL_OFF as a context made here.
TEST(LoggerConfigurationDefaults, ParameterlessConstructorsGiveTheDocumentedValues) {
    const TLoggerContextConfiguration context;
    EXPECT_EQ(context.getContext(), "");
    EXPECT_EQ(context.getLogLevel(), LOG_LEVEL_OFF);
    EXPECT_TRUE(context.getAppenders().empty());

    const TAppenderConfiguration appender;
    EXPECT_EQ(appender.getName(), "");
    EXPECT_EQ(appender.getAppenderType(), LOGGER_APPENDER_TYPE_NULL);
    EXPECT_FALSE(appender.getFileAppenderConfiguration().isPresent());
    EXPECT_FALSE(appender.getPathAppenderConfiguration().isPresent());

    const TFileAppenderConfiguration file;
    EXPECT_EQ(file.getFilePath(), "");
    EXPECT_EQ(file.getLogRotation(), LOG_ROTATION_NONE);

    const TPathAppenderConfiguration path;
    EXPECT_EQ(path.getLogPath(), "");
    EXPECT_EQ(path.getLogRotation(), LOG_ROTATION_NONE);
    EXPECT_FALSE(path.shouldAppendModuleName());
    EXPECT_TRUE(path.getModuleNameRegexFilters().empty());

    const TLoggerConfiguration configuration;
    // The built-in root does not count as configured. A caller that asks for "Root" by name finds
    // nothing here, while getRootContextConfiguration still gives an object.
    EXPECT_FALSE(configuration.hasConfiguration("Root"));
    EXPECT_TRUE(configuration.getContextConfigurations().empty());
    EXPECT_TRUE(configuration.getAppenderConfigurations().empty());
}

TEST(LoggerConfigurationDefaults, ConstructorsWithValuesKeepThem) {
    const TLoggerContextConfiguration context("Ctx", {"a", "b"}, LOG_LEVEL_INFO);
    EXPECT_EQ(context.getContext(), "Ctx");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(context.getAppenders(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(context.getLogLevel(), LOG_LEVEL_INFO);

    const TAppenderConfiguration appender("out", LOGGER_APPENDER_TYPE_PATH);
    EXPECT_EQ(appender.getName(), "out");
    EXPECT_EQ(appender.getAppenderType(), LOGGER_APPENDER_TYPE_PATH);

    // The rotation may be left out and is then LOG_ROTATION_NONE; the path settings below are
    // given one explicitly.
    const TFileAppenderConfiguration file("f.log");
    EXPECT_EQ(file.getFilePath(), "f.log");
    EXPECT_EQ(file.getLogRotation(), LOG_ROTATION_NONE);
    const TPathAppenderConfiguration path("Logs", LOG_ROTATION_MONTHLY);
    EXPECT_EQ(path.getLogPath(), "Logs");
    EXPECT_EQ(path.getLogRotation(), LOG_ROTATION_MONTHLY);
}

// An empty configuration still answers these two getters with usable objects, so their callers
// need no null check.
TEST(LoggerConfigurationDefaults, BuiltInRootAndNullAppender) {
    const TLoggerConfiguration configuration;
    const auto root = configuration.getRootContextConfiguration();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContext(), "Root");
    // The built-in root starts at LOG_LEVEL_WARN, unlike a context made without parameters, which
    // is off.
    EXPECT_EQ(root->getLogLevel(), LOG_LEVEL_WARN);
    EXPECT_TRUE(root->getAppenders().empty());

    const auto nullAppender = configuration.getNullAppenderConfiguration();
    ASSERT_NE(nullAppender, nullptr);
    EXPECT_EQ(nullAppender->getName(), "");
    EXPECT_EQ(nullAppender->getAppenderType(), LOGGER_APPENDER_TYPE_NULL);
    // Compares pointers, not contents: two separate configurations must hand out the very same
    // null appender.
    EXPECT_EQ(nullAppender, TLoggerConfiguration().getNullAppenderConfiguration());
}

TEST(LoggerConfiguration, ConfiguredRootReplacesTheBuiltInOne) {
    TLoggerConfiguration configuration;
    const auto root = std::make_shared<TLoggerContextConfiguration>(
        "Root", std::vector<std::string>{"x"}, LOG_LEVEL_DEBUG);
    configuration.setContextConfiguration(root);
    // Pointer equality again: the configuration keeps the object it was given and does not store a
    // copy.
    EXPECT_EQ(configuration.getRootContextConfiguration(), root);
    // Context names are case-sensitive: "root" is no root.
    TLoggerConfiguration lowerCase;
    lowerCase.setContextConfiguration(std::make_shared<TLoggerContextConfiguration>(
        "root", std::vector<std::string>{}, LOG_LEVEL_DEBUG));
    // The entry "root" has LOG_LEVEL_DEBUG, so reading LOG_LEVEL_WARN proves that the built-in
    // root answered and the entry was passed over.
    EXPECT_EQ(lowerCase.getRootContextConfiguration()->getLogLevel(), LOG_LEVEL_WARN);
}

// The name inside the object is the key. Setting a second object with the same name replaces the
// first, and names that differ only in case are different keys.
TEST(LoggerConfiguration, SettersAddOrReplaceByNameAndRefuseNull) {
    TLoggerConfiguration configuration;
    const auto first = std::make_shared<TLoggerContextConfiguration>(
        "A", std::vector<std::string>{}, LOG_LEVEL_INFO);
    const auto second = std::make_shared<TLoggerContextConfiguration>(
        "A", std::vector<std::string>{}, LOG_LEVEL_ERROR);
    configuration.setContextConfiguration(first);
    configuration.setContextConfiguration(second);
    EXPECT_TRUE(configuration.hasConfiguration("A"));
    EXPECT_FALSE(configuration.hasConfiguration("a"));
    // The get() here takes the shared pointer out of the optional, so the comparison shows that
    // the second object itself is stored.
    EXPECT_EQ(configuration.getContextConfiguration("A").get(), second);
    EXPECT_FALSE(configuration.getContextConfiguration("B").isPresent());

    const auto appender =
        std::make_shared<TAppenderConfiguration>("out", LOGGER_APPENDER_TYPE_FILE);
    configuration.setAppenderConfiguration(appender);
    EXPECT_EQ(configuration.getAppenderConfiguration("out").get(), appender);
    EXPECT_FALSE(configuration.getAppenderConfiguration("Out").isPresent());

    // A try block is used instead of EXPECT_THROW because the message text is checked as well.
    // FAIL ends the test if the setter accepts the null.
    try {
        configuration.setContextConfiguration(nullptr);
        FAIL() << "no exception";
    } catch (const EArgumentNilException& e) {
        EXPECT_STREQ(e.what(), "configuration is nil");
    }
    EXPECT_THROW(configuration.setAppenderConfiguration(nullptr), EArgumentNilException);
}

// The array setters are a second way into the same name-keyed storage. They replace the whole
// content, where the single setters add to it.
TEST(LoggerConfiguration, ArrayPropertiesTranslateToTheDictionaries) {
    TLoggerConfiguration configuration;
    const auto earlier = std::make_shared<TLoggerContextConfiguration>(
        "A", std::vector<std::string>{}, LOG_LEVEL_INFO);
    const auto later = std::make_shared<TLoggerContextConfiguration>(
        "A", std::vector<std::string>{}, LOG_LEVEL_TRACE);
    const auto other = std::make_shared<TLoggerContextConfiguration>(
        "B", std::vector<std::string>{}, LOG_LEVEL_TRACE);
    configuration.setContextConfiguration(other);
    // The list is taken in order: the first object is stored under "A", the null is skipped, and
    // the last one replaces the first under the same key. One entry remains, at LOG_LEVEL_TRACE.
    configuration.setContextConfigurations({earlier, nullptr, later});
    EXPECT_FALSE(configuration.hasConfiguration("B"));  // setting replaces the dictionary
    EXPECT_EQ(configuration.getContextConfiguration("A").get(), later);
    EXPECT_EQ(configuration.getContextConfigurations(),
              TLoggerConfiguration::TContextConfigurations{later});

    // Appenders follow the same rule: both are named "x", so the later one with the path type is
    // the one kept.
    configuration.setAppenderConfigurations(
        {std::make_shared<TAppenderConfiguration>("x", LOGGER_APPENDER_TYPE_FILE),
         std::make_shared<TAppenderConfiguration>("x", LOGGER_APPENDER_TYPE_PATH)});
    ASSERT_EQ(configuration.getAppenderConfigurations().size(), 1U);
    EXPECT_EQ(configuration.getAppenderConfiguration("x").get()->getAppenderType(),
              LOGGER_APPENDER_TYPE_PATH);
}

// Configurations of classes other than the file's read as null in the file's arrays
// and nested properties.
class TOtherContext : public ILoggerContextConfiguration {
public:
    // The interface returns references, so the name and the list have to be members that live as
    // long as the object.
    const std::string& getContext() const override { return FName; }
    eLOG_LEVEL getLogLevel() const override { return LOG_LEVEL_INFO; }
    const std::vector<std::string>& getAppenders() const override { return FAppenders; }

private:
    std::string FName = "other";
    std::vector<std::string> FAppenders;
};

// One text serves as both pattern and replacement, since the test looks at the class of the filter
// and not at its content.
class TOtherFilter : public IRegexFilter {
public:
    const std::string& getRegexPattern() const override { return FText; }
    const std::string& getReplacementValue() const override { return FText; }

private:
    std::string FText = "x";
};

// Implements the interface without being a TFileAppenderConfiguration, which is what makes the
// stored form of the setting null.
class TOtherFileSettings : public IFileAppenderConfiguration {
public:
    const std::string& getFilePath() const override { return FText; }
    eLOG_ROTATION getLogRotation() const override { return LOG_ROTATION_NONE; }

private:
    std::string FText = "x";
};

// Two views of the same data are compared. The interface getters show whatever object was set,
// while the getters used for the file form show null for a class that the file form does not know.
TEST(LoggerConfiguration, ForeignClassesReadAsNullInTheFileForm) {
    TLoggerConfiguration configuration;
    configuration.setContextConfiguration(std::make_shared<TOtherContext>());
    EXPECT_TRUE(configuration.getContextConfiguration("other").isPresent());
    // The foreign context keeps its place in the array as a null element, so the array has one
    // element and is not empty.
    EXPECT_EQ(configuration.getContextConfigurations(),
              TLoggerConfiguration::TContextConfigurations{nullptr});

    TPathAppenderConfiguration path;
    const auto own = std::make_shared<TRegexFilter>("a", "b");
    // A null in the list and a foreign class are treated differently. The null is dropped on
    // setting and the foreign filter is kept, which leaves two filters.
    path.setModuleNameRegexFilters({std::make_shared<TOtherFilter>(), nullptr, own});
    EXPECT_EQ(path.getModuleNameRegexFilters().size(), 2U);
    // The stored form has the same length and order as the interface form, with null in the place
    // of the foreign filter.
    EXPECT_EQ(path.getStoredRegexFilters(),
              (std::vector<std::shared_ptr<TRegexFilter>>{nullptr, own}));

    TAppenderConfiguration appender;
    appender.setFileAppenderConfiguration(std::make_shared<TOtherFileSettings>());
    EXPECT_TRUE(appender.getFileAppenderConfiguration().isPresent());
    EXPECT_EQ(appender.getStoredFileAppenderConfig(), nullptr);
    // Null is a valid value here and clears the setting, unlike the setters of
    // TLoggerConfiguration, which throw on it.
    appender.setFileAppenderConfiguration(nullptr);
    EXPECT_FALSE(appender.getFileAppenderConfiguration().isPresent());
}

// Builds a new graph on each call, so a test may change or write its own without touching another.
// Its values differ from the defaults where it can, so that a field lost in a file shows up as a
// wrong value. A change here needs the same change in expectSampleConfiguration.
std::shared_ptr<TLoggerConfiguration> sampleConfiguration() {
    auto configuration = std::make_shared<TLoggerConfiguration>();
    configuration->setContextConfiguration(std::make_shared<TLoggerContextConfiguration>(
        "Root", std::vector<std::string>{"debug"}, LOG_LEVEL_ERROR));
    configuration->setContextConfiguration(std::make_shared<TLoggerContextConfiguration>(
        "KuvoOnlineCheck", std::vector<std::string>{"files", "shared", "debug"}, LOG_LEVEL_TRACE));

    auto files = std::make_shared<TAppenderConfiguration>("files", LOGGER_APPENDER_TYPE_PATH);
    // The "<TEMP>" part is plain text for these classes: it must come back from a file exactly as
    // written, not replaced by a folder.
    auto path = std::make_shared<TPathAppenderConfiguration>("<TEMP>/Logs", LOG_ROTATION_DAILY);
    path->setAppendModuleName(true);
    // The first filter has a backslash in its pattern and an empty replacement, two things that a
    // text format can easily lose or alter. Having two filters also makes their order visible.
    path->setModuleNameRegexFilters(
        {std::make_shared<TRegexFilter>("-\\d+", ""), std::make_shared<TRegexFilter>("Kuvo", "K")});
    files->setPathAppenderConfiguration(path);
    configuration->setAppenderConfiguration(files);

    auto shared = std::make_shared<TAppenderConfiguration>("shared", LOGGER_APPENDER_TYPE_FILE);
    shared->setFileAppenderConfiguration(
        std::make_shared<TFileAppenderConfiguration>("shared.log", LOG_ROTATION_MONTHLY));
    configuration->setAppenderConfiguration(shared);
    // This appender has no nested settings, so the formats must also cope with an appender whose
    // file and path settings are both unset.
    configuration->setAppenderConfiguration(
        std::make_shared<TAppenderConfiguration>("debug", LOGGER_APPENDER_TYPE_DEBUG_OUTPUT));
    return configuration;
}

// An ASSERT in a helper leaves only the helper, not the calling test, and it requires the return
// type void. The ASSERT lines stand before each get() or index that depends on them.
void expectSampleConfiguration(const TLoggerConfiguration& read) {
    const auto root = read.getContextConfiguration("Root");
    ASSERT_TRUE(root.isPresent());
    EXPECT_EQ(root.get()->getLogLevel(), LOG_LEVEL_ERROR);
    EXPECT_EQ(root.get()->getAppenders(), std::vector<std::string>{"debug"});
    const auto kuvo = read.getContextConfiguration("KuvoOnlineCheck");
    ASSERT_TRUE(kuvo.isPresent());
    EXPECT_EQ(kuvo.get()->getLogLevel(), LOG_LEVEL_TRACE);
    EXPECT_EQ(kuvo.get()->getAppenders(), (std::vector<std::string>{"files", "shared", "debug"}));

    const auto files = read.getAppenderConfiguration("files");
    ASSERT_TRUE(files.isPresent());
    EXPECT_EQ(files.get()->getAppenderType(), LOGGER_APPENDER_TYPE_PATH);
    // A setting that was not set must come back as absent, not as an object filled with default
    // values.
    EXPECT_FALSE(files.get()->getFileAppenderConfiguration().isPresent());
    const auto path = files.get()->getPathAppenderConfiguration();
    ASSERT_TRUE(path.isPresent());
    EXPECT_EQ(path.get()->getLogPath(), "<TEMP>/Logs");
    EXPECT_EQ(path.get()->getLogRotation(), LOG_ROTATION_DAILY);
    EXPECT_TRUE(path.get()->shouldAppendModuleName());
    const auto filters = path.get()->getModuleNameRegexFilters();
    // The size is asserted first, because the lines below index the vector directly.
    ASSERT_EQ(filters.size(), 2U);
    EXPECT_EQ(filters[0]->getRegexPattern(), "-\\d+");
    EXPECT_EQ(filters[0]->getReplacementValue(), "");
    EXPECT_EQ(filters[1]->getRegexPattern(), "Kuvo");
    EXPECT_EQ(filters[1]->getReplacementValue(), "K");

    const auto shared = read.getAppenderConfiguration("shared");
    ASSERT_TRUE(shared.isPresent());
    EXPECT_EQ(shared.get()->getAppenderType(), LOGGER_APPENDER_TYPE_FILE);
    EXPECT_FALSE(shared.get()->getPathAppenderConfiguration().isPresent());
    const auto file = shared.get()->getFileAppenderConfiguration();
    ASSERT_TRUE(file.isPresent());
    EXPECT_EQ(file.get()->getFilePath(), "shared.log");
    EXPECT_EQ(file.get()->getLogRotation(), LOG_ROTATION_MONTHLY);

    const auto debug = read.getAppenderConfiguration("debug");
    ASSERT_TRUE(debug.isPresent());
    EXPECT_EQ(debug.get()->getAppenderType(), LOGGER_APPENDER_TYPE_DEBUG_OUTPUT);
    // The counts show that reading adds nothing of its own, for example no entry for the null
    // appender.
    EXPECT_EQ(read.getAppenderConfigurations().size(), 3U);
    EXPECT_EQ(read.getContextConfigurations().size(), 2U);
}

// One row of the format table. The functions hide which pair of methods is used, so a test can
// loop over formats with the same steps. The name serves in failure messages and as a file
// extension.
struct TFormatCase {
    const char* name;
    std::function<void(TLoggerConfiguration&, const std::string&)> write;
    std::function<IOptional<std::shared_ptr<TLoggerConfiguration>>(const std::string&)> read;
};

// The write methods need an object and are wrapped in lambdas, while the read functions are static
// and are passed as they are. A row added here is covered by the round trip and by the write
// failure test.
const TFormatCase FORMATS[] = {
    {"JSON", [](TLoggerConfiguration& c, const std::string& p) { c.writeToJSON(p); },
     TLoggerConfiguration::readFromJSON},
    {"INI", [](TLoggerConfiguration& c, const std::string& p) { c.writeToINI(p); },
     TLoggerConfiguration::readFromINI},
    {"XML", [](TLoggerConfiguration& c, const std::string& p) { c.writeToXML(p); },
     TLoggerConfiguration::readFromXML},
};

TEST(LoggerConfigurationFile, RoundTripThroughEachFormat) {
    const TTempDir dir;
    for (const auto& format : FORMATS) {
        SCOPED_TRACE(format.name);
        // Gives names such as config.JSON and config.INI, so each format has a file of its own in
        // the shared folder.
        const std::string path = dir / (std::string("config.") + format.name);
        auto written = sampleConfiguration();
        format.write(*written, path);
        const auto read = format.read(path);
        // Reading must succeed before get() is used. This ASSERT ends the whole test, so a failure
        // in one format keeps the later ones from running.
        ASSERT_TRUE(read.isPresent());
        expectSampleConfiguration(*read.get());
    }
}

TEST(LoggerConfigurationFile, WriteFailureNamesThePath) {
    const TTempDir dir;
    // The parent folder does not exist, and the writers are expected to report that and not to
    // create it.
    const std::string path = dir / "missing-folder/config.json";
    for (const auto& format : FORMATS) {
        SCOPED_TRACE(format.name);
        // An empty configuration is enough, since the failure comes from the path and not from the
        // content.
        TLoggerConfiguration configuration;
        try {
            format.write(configuration, path);
            FAIL() << "no exception";
        } catch (const ELoggerConfigurationException& e) {
            // The full path is part of the message, and the text is the same for the three
            // formats.
            EXPECT_EQ(std::string(e.what()), "Serialization failed: " + path);
        }
    }
}

// The round trip would still pass if writer and reader changed their layout together. This test
// pins parts of the text itself, so that files already written stay readable.
TEST(LoggerConfigurationFile, JSONIsIndentedAndCarriesTheUniqueKeys) {
    const TTempDir dir;
    const std::string path = dir / "config.json";
    sampleConfiguration()->writeToJSON(path);
    std::ifstream stream(path);
    // The parentheses around the first iterator are needed: without them the line would declare a
    // function named text.
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("\"Quendo.Common.Logging.Configuration.TLoggerConfiguration\""),
              std::string::npos);
    // The space after the colon is part of the match, so a change in the writer's spacing fails
    // here even if the file means the same.
    EXPECT_NE(text.find("\"SerialVersionUID\": 76211810"), std::string::npos);
    // Enum values are written by name, not by number, so the names of the constants are part of
    // the file format.
    EXPECT_NE(text.find("\"LOG_LEVEL_TRACE\""), std::string::npos);
    EXPECT_NE(text.find("\"LOGGER_APPENDER_TYPE_PATH\""), std::string::npos);
}

// The full name with its namespaces is required as the top-level key. A file that uses the bare
// class name is refused in a later test.
const std::string R = "Quendo.Common.Logging.Configuration.TLoggerConfiguration";

// The serial version member, or another member in its place when uid is empty.
std::string uidMember(const std::string& uid) {
    // Some member has to stand in the place, because the template has a comma after it. Leaving
    // nothing would make the JSON malformed and test a different failure.
    return uid.empty() ? "\"Version\": 1" : "\"SerialVersionUID\": " + uid;
}

// The text to find must not be empty, since an empty text matches at each position and the loop
// would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// A file written by hand in the documented layout, with a byte-order mark. R is the
// configuration's key, A0 and A1 the appender elements' keys, P the path settings' key
// (written with a leading @).
std::string documentedFile(const std::string& contextUID = "12713206",
                           const std::string& pathAppenderUID = "8851388",
                           const std::string& filterUID = "1412582") {
    // Within the raw string, the two backslashes of the pattern are JSON escaping for one. The
    // reader should therefore give -\d+, which the test writes as a C++ literal that looks the
    // same. The level of "Quiet" is left out on purpose and that of "Odd" is an unknown name.
    std::string text = R"({
  "@R": {
    "SerialVersionUID": 76211810,
    "ContextConfigurations": [
      {"@R.ContextConfigurations.0": {"SerialVersionUID": 12713206,
        "Context": "KuvoOnlineCheck", "LogLevel": "LOG_LEVEL_INFO", "Appenders": ["files"]}},
      {"@R.ContextConfigurations.1": {"SerialVersionUID": 12713206,
        "Context": "KuvoOnlineCheck", "LogLevel": "log_level_debug",
        "Appenders": ["files", "single"]}},
      {"@R.ContextConfigurations.2": {CONTEXT_UID, "Context": "Quiet", "Appenders": []}},
      {"@R.ContextConfigurations.3": {"SerialVersionUID": 12713206,
        "Context": "Odd", "LogLevel": "LOG_LEVEL_LOUD", "Appenders": []}}
    ],
    "AppenderConfigurations": [
      {"@A0": {"SerialVersionUID": 548339, "Name": "files",
        "AppenderType": "LOGGER_APPENDER_TYPE_PATH",
        "@P": {PATH_UID, "LogPath": "<TEMP>/Kuvo", "AppendModuleName": true,
          "ModuleNameRegexFilters": [
            {"@P.ModuleNameRegexFilters.0": {FILTER_UID,
              "RegexPattern": "-\\d+", "ReplaceString": "_"}}
          ],
          "LogRotation": "LOG_ROTATION_MONTHLY"}}},
      {"@A1": {"SerialVersionUID": 548339, "Name": "single",
        "AppenderType": "logger_appender_type_file",
        "@A1.FileAppenderConfig": {"SerialVersionUID": 61789009,
          "FilePath": "kuvo.log", "LogRotation": "LOG_ROTATION_DAILY"}}}
    ]
  }
})";
    // The order of these four calls matters, because each replacement brings in a marker that a
    // later call resolves. "@P" becomes "@A0.PathAppenderConfig", then
    // "@R.AppenderConfigurations.0.PathAppenderConfig", and at last the full key. Replacing "@R"
    // first would leave markers in the text.
    replaceAll(text, "@P", "@A0.PathAppenderConfig");
    replaceAll(text, "@A0", "@R.AppenderConfigurations.0");
    replaceAll(text, "@A1", "@R.AppenderConfigurations.1");
    replaceAll(text, "@R", R);
    // Only the context "Quiet" takes its serial version from the argument. The other three
    // contexts have the accepted one fixed in the template.
    replaceAll(text, "CONTEXT_UID", uidMember(contextUID));
    replaceAll(text, "PATH_UID", uidMember(pathAppenderUID));
    replaceAll(text, "FILTER_UID", uidMember(filterUID));
    // The mark goes in front of the finished text, so each test that uses this file also checks
    // that the reader skips it.
    return "\xEF\xBB\xBF" + text;
}

TEST(LoggerConfigurationFile, ReadsAHandWrittenFileInTheDocumentedLayout) {
    const TTempDir dir;
    const std::string path = dir / "KuvoOnlineCheck.logger.cfg.json";
    writeText(path, documentedFile());
    const auto configuration = readJSON(path);
    ASSERT_NE(configuration, nullptr);

    // The later of two entries with the same context wins; lower-case names match.
    const auto kuvo = configuration->getContextConfiguration("KuvoOnlineCheck");
    ASSERT_TRUE(kuvo.isPresent());
    // The level is written as "log_level_debug" in the second entry. The first entry had
    // LOG_LEVEL_INFO and one appender, and nothing of it is merged into the result.
    EXPECT_EQ(kuvo.get()->getLogLevel(), LOG_LEVEL_DEBUG);
    EXPECT_EQ(kuvo.get()->getAppenders(), (std::vector<std::string>{"files", "single"}));
    // A missing or unknown level name keeps LOG_LEVEL_OFF.
    EXPECT_EQ(configuration->getContextConfiguration("Quiet").get()->getLogLevel(), LOG_LEVEL_OFF);
    EXPECT_EQ(configuration->getContextConfiguration("Odd").get()->getLogLevel(), LOG_LEVEL_OFF);
    // The file has no "Root" context, so the built-in one applies after reading just as in an
    // empty configuration.
    EXPECT_EQ(configuration->getRootContextConfiguration()->getLogLevel(), LOG_LEVEL_WARN);

    const auto files = configuration->getAppenderConfiguration("files");
    ASSERT_TRUE(files.isPresent());
    const auto path_ = files.get()->getPathAppenderConfiguration();
    ASSERT_TRUE(path_.isPresent());
    EXPECT_EQ(path_.get()->getLogPath(), "<TEMP>/Kuvo");
    EXPECT_TRUE(path_.get()->shouldAppendModuleName());
    EXPECT_EQ(path_.get()->getLogRotation(), LOG_ROTATION_MONTHLY);
    ASSERT_EQ(path_.get()->getModuleNameRegexFilters().size(), 1U);
    EXPECT_EQ(path_.get()->getModuleNameRegexFilters()[0]->getRegexPattern(), "-\\d+");
    EXPECT_EQ(path_.get()->getModuleNameRegexFilters()[0]->getReplacementValue(), "_");

    const auto single = configuration->getAppenderConfiguration("single");
    ASSERT_TRUE(single.isPresent());
    // The type name is in lower case in the file, so appender types ignore case in the same way as
    // levels.
    EXPECT_EQ(single.get()->getAppenderType(), LOGGER_APPENDER_TYPE_FILE);
    ASSERT_TRUE(single.get()->getFileAppenderConfiguration().isPresent());
    EXPECT_EQ(single.get()->getFileAppenderConfiguration().get()->getFilePath(), "kuvo.log");
}

// The object serialization keeps a property whose child object does not match (or
// holds an element that does not), so only that appender loses its path settings
// and writes nothing; the rest of the file stays in force.
TEST(LoggerConfigurationFile, MismatchingNestedSettingsAreLeftOut) {
    const TTempDir dir;
    // The first case is one off the accepted 8851388 and the last one off 1412582. The values are
    // close but wrong, so the check has to be for equality.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"wrong serial version", documentedFile("12713206", "8851389")},
        {"missing serial version", documentedFile("12713206", "")},
        {"wrong serial version of a filter", documentedFile("12713206", "8851388", "1412583")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use one path in turn; each write replaces the file of the case before.
        const std::string path = dir / "config.json";
        writeText(path, c.text);
        const auto configuration = readJSON(path);
        ASSERT_NE(configuration, nullptr);
        const auto files = configuration->getAppenderConfiguration("files");
        ASSERT_TRUE(files.isPresent());
        // In the third case the mismatch sits one level deeper, in a filter. It still takes the
        // whole path settings along, not just that filter.
        EXPECT_FALSE(files.get()->getPathAppenderConfiguration().isPresent());
        EXPECT_TRUE(configuration->getAppenderConfiguration("single").isPresent());
    }
}

// These faults refuse the whole file. A wrong serial version in a single one of the four contexts
// is enough, while the same fault in an appender's path settings costs only those settings.
TEST(LoggerConfigurationFile, InvalidFilesGiveNoConfiguration) {
    const TTempDir dir;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"wrong serial version of a context", documentedFile("12713207")},
        {"missing serial version of a context", documentedFile("")},
        {"malformed JSON", "{\"" + R + "\": {\"SerialVersionUID\": 76211810,"},
        {"other top-level key", "{\"TLoggerConfiguration\": {\"SerialVersionUID\": 76211810}}"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "config.json";
        writeText(path, c.text);
        // An empty optional is the expected answer, so a caller needs no exception handling for a
        // bad file.
        EXPECT_FALSE(TLoggerConfiguration::readFromJSON(path).isPresent());
    }
    // A missing file and a folder in place of a file count as no configuration too, and neither
    // throws.
    EXPECT_FALSE(TLoggerConfiguration::readFromJSON(dir / "absent.json").isPresent());
    EXPECT_FALSE(TLoggerConfiguration::readFromJSON(dir.path()).isPresent());
}

}  // namespace
