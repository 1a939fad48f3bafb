/*
 * Checks how a program's logger configuration is found, read and used to resolve paths.
 * getCandidateFiles turns a program path and a base folder provider into an ordered list, and
 * readFirstConfiguration takes the first regular file in it, together with its path;
 * readConfiguration does both and asks TApplicationBaseMarker for the base folder. Expected paths
 * are written in POSIX form and passed through native(), so one table serves both kinds of system.
 * Tests that write files do so in their own temporary folder. The marker's start folder provider
 * is shared static state, so the test that sets it also resets it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/environment/ApplicationBase.h"
#include "framework/logging/LoggerConfigurationFiles.h"
#include "platform/FileContent.h"
#include "platform/FileSystem.h"
#include "platform/LogFolder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::Common::Logging::Configuration;
using Quendo::Common::Utils::Marker::ApplicationBase::TApplicationBaseMarker;
using Quendo::Platform::PATH_DELIMITER;
using Quendo::System::Lang::Functional::Monads::TOptional;
using Quendo::System::Logging::Common::LOG_LEVEL_DEBUG;
using Quendo::System::Logging::Common::LOG_LEVEL_INFO;
using Quendo::System::Logging::Common::LOG_LEVEL_WARN;
using Quendo::Testing::TEMPORARY_FOLDER_VARIABLE;
using Quendo::Testing::TScopedEnvironment;
using Quendo::Testing::TTempDir;
using TFiles = TLoggerConfigurationFiles;
using TList = std::vector<std::string>;

// The folder must exist already, because a stream creates none and a failed open goes unreported
// here. Existing content is replaced, and the stream's destructor closes the file, so the text is
// complete on disk before the caller reads it.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream stream(path, std::ios::binary);
    stream << text;
}

// A valid configuration file whose only context "Root" has the given level.
std::string configurationWithRootLevel(const std::string& level) {
    // The qualified name serves twice: as the key of the outer object and, with
    // ".ContextConfigurations.0" appended, as the key of the single context. The level is inserted
    // without escaping, so it must be a plain constant name.
    const std::string r = "Quendo.Common.Logging.Configuration.TLoggerConfiguration";
    return "{\"" + r + "\": {\"SerialVersionUID\": 76211810, \"ContextConfigurations\": [{\"" + r +
           ".ContextConfigurations.0\": {\"SerialVersionUID\": 12713206, \"Context\": \"Root\", "
           "\"LogLevel\": \"" +
           level + "\", \"Appenders\": []}}], \"AppenderConfigurations\": []}}";
}

// The folder is captured by value because callers pass temporaries such as native("/base"), which
// are gone by the time the provider runs.
TFiles::TApplicationBaseProvider baseAt(const std::string& folder) {
    return [folder] { return TOptional<std::string>::from(folder); };
}

// A path written in POSIX form as this system writes it: "/" is the delimiter, and
// where that is "\\" an absolute path lies on drive C:.
std::string native(std::string path) {
    if (PATH_DELIMITER == '/') return path;
    // The drive has to be added before the delimiters are replaced, since the test looks for a
    // leading "/". "/opt/kuvo/" becomes "C:\opt\kuvo\", while the relative "Logs/a" becomes
    // "Logs\a" without a drive.
    if (path.starts_with('/')) path = "C:" + path;
    std::replace(path.begin(), path.end(), '/', PATH_DELIMITER);
    return path;
}

TList native(TList paths) {
    for (auto& path : paths) path = native(path);
    return paths;
}

// A version is a dash and four groups of one to five digits joined by underscores. It is cut
// wherever it stands and as often as it occurs: "Kuvo-1_2_3_4-5_6_7_8" loses both, and
// "Kuvo-1_2_3_4Beta" keeps its tail and becomes "KuvoBeta".
TEST(LoggerConfigurationFiles, VersionSuffixesAreRemoved) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"KuvoOnlineCheck-1_2_3_4", "KuvoOnlineCheck"},
        {"KuvoOnlineCheck-12345_0_99999_7", "KuvoOnlineCheck"},
        {"Kuvo-1_2_3_4-5_6_7_8", "Kuvo"},
        {"Kuvo-1_2_3_4Beta", "KuvoBeta"},
        {"KuvoOnlineCheck", "KuvoOnlineCheck"},
        {"Kuvo-1_2_3", "Kuvo-1_2_3"},                // three groups are no version
        {"Kuvo-123456_1_1_1", "Kuvo-123456_1_1_1"},  // six digits are too many
        {"Kuvo-a_b_c_d", "Kuvo-a_b_c_d"},
        {"kuvo-online-check", "kuvo-online-check"},
        {"K\xFCvo-1_2_3_4", "K\xFCvo"},  // a program name need not be UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TFiles::removeVersionSuffix(c.name), c.expected) << c.name;
    }
}

TEST(LoggerConfigurationFiles, CandidatesInTheirOrder) {
    // The extension ".exe" is dropped but the version stays in the first name. Beside the program,
    // debug ranks above version: "KuvoOnlineCheck.logger.debug.cfg.json" precedes
    // "KuvoOnlineCheck-1_2_3_4.logger.cfg.json". The general names follow, first beside the
    // program and then in the base folder.
    EXPECT_EQ(TFiles::getCandidateFiles(native("/opt/kuvo/bin/KuvoOnlineCheck-1_2_3_4.exe"),
                                        baseAt(native("/opt/kuvo/"))),
              native(TList{"/opt/kuvo/bin/KuvoOnlineCheck-1_2_3_4.logger.debug.cfg.json",
                           "/opt/kuvo/bin/KuvoOnlineCheck.logger.debug.cfg.json",
                           "/opt/kuvo/bin/KuvoOnlineCheck-1_2_3_4.logger.cfg.json",
                           "/opt/kuvo/bin/KuvoOnlineCheck.logger.cfg.json",
                           "/opt/kuvo/bin/application.logger.debug.cfg.json",
                           "/opt/kuvo/bin/application.logger.cfg.json",
                           "/opt/kuvo/application.logger.debug.cfg.json",
                           "/opt/kuvo/application.logger.cfg.json"}));
}

TEST(LoggerConfigurationFiles, CandidatesWithoutBaseFolderOrProgramPath) {
    // A name without a version is the same before and after the suffix is removed, so both forms
    // give one path. The list keeps the duplicates, which makes six entries instead of four.
    const TList besideProgram =
        native(TList{"/p/kuvo.logger.debug.cfg.json", "/p/kuvo.logger.debug.cfg.json",
                     "/p/kuvo.logger.cfg.json", "/p/kuvo.logger.cfg.json",
                     "/p/application.logger.debug.cfg.json", "/p/application.logger.cfg.json"});
    const TFiles::TApplicationBaseProvider absent = [] { return TOptional<std::string>::empty(); };
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void and would not fit the provider type.
    const TFiles::TApplicationBaseProvider failing =
        []() -> Quendo::System::Lang::Functional::Monads::IOptional<std::string> {
        throw std::runtime_error("search failed");
    };
    // An empty result, an exception and no provider at all must give the same list. A failing base
    // search therefore costs only the base folder's two files and does not reach the caller.
    EXPECT_EQ(TFiles::getCandidateFiles(native("/p/kuvo"), absent), besideProgram);
    EXPECT_EQ(TFiles::getCandidateFiles(native("/p/kuvo"), failing), besideProgram);
    EXPECT_EQ(TFiles::getCandidateFiles(native("/p/kuvo"), {}), besideProgram);
    // An unknown program path leaves out the files beside the program, and the base
    // folder's files are named with a delimiter even when the folder lacks one.
    EXPECT_EQ(TFiles::getCandidateFiles("", baseAt(native("/base"))),
              native(TList{"/base/application.logger.debug.cfg.json",
                           "/base/application.logger.cfg.json"}));
}

TEST(LoggerConfigurationFiles, NoFileGivesTheEmptyConfiguration) {
    const TTempDir dir;
    dir.makeFolder("bin/kuvo.logger.debug.cfg.json");  // a folder is no configuration file
    const auto found = TFiles::readFirstConfiguration(
        TFiles::getCandidateFiles(dir / "bin/kuvo", baseAt(dir.path())));
    // This one is an assertion because the lines below dereference the pointer. Callers get a
    // configuration object even when no candidate exists, and the empty path tells them that no
    // file was used.
    ASSERT_NE(found.configuration, nullptr);
    EXPECT_EQ(found.configurationFilePath, "");
    EXPECT_TRUE(found.configuration->getContextConfigurations().empty());
    // The root context can be asked for although the list of contexts is empty: it then comes with
    // the level WARN and no appenders.
    const auto root = found.configuration->getRootContextConfiguration();
    EXPECT_EQ(root->getLogLevel(), LOG_LEVEL_WARN);
    EXPECT_TRUE(root->getAppenders().empty());
}

TEST(LoggerConfigurationFiles, FirstExistingCandidateWins) {
    const TTempDir dir;
    dir.makeFolder("bin");
    const std::string program = dir / "bin/KuvoOnlineCheck-1_0_0_7";
    // The list is built once, before the files exist, and serves all three reads. Files are then
    // added from the lowest rank to the highest, at places eight, four and one of the list, so
    // each new file has to win over those already there.
    const auto candidates = TFiles::getCandidateFiles(program, baseAt(dir.path() + PATH_DELIMITER));

    // The general file in the base folder is used when it is the only one.
    writeText(dir / "application.logger.cfg.json", configurationWithRootLevel("LOG_LEVEL_INFO"));
    auto found = TFiles::readFirstConfiguration(candidates);
    EXPECT_EQ(found.configurationFilePath, dir / "application.logger.cfg.json");
    EXPECT_EQ(found.configuration->getRootContextConfiguration()->getLogLevel(), LOG_LEVEL_INFO);

    // A file named without the version suffix comes before the general names.
    writeText(dir / "bin/KuvoOnlineCheck.logger.cfg.json",
              configurationWithRootLevel("LOG_LEVEL_WARN"));
    found = TFiles::readFirstConfiguration(candidates);
    EXPECT_EQ(found.configurationFilePath, dir / "bin/KuvoOnlineCheck.logger.cfg.json");

    // The program's own debug file comes first of all.
    writeText(dir / "bin/KuvoOnlineCheck-1_0_0_7.logger.debug.cfg.json",
              configurationWithRootLevel("LOG_LEVEL_DEBUG"));
    found = TFiles::readFirstConfiguration(candidates);
    EXPECT_EQ(found.configurationFilePath,
              dir / "bin/KuvoOnlineCheck-1_0_0_7.logger.debug.cfg.json");
    EXPECT_EQ(found.configuration->getRootContextConfiguration()->getLogLevel(), LOG_LEVEL_DEBUG);
}

// A regular file that is too large holds no configuration, and is not read.
TEST(LoggerConfigurationFiles, OversizedFileHoldsNoConfiguration) {
    const TTempDir dir;
    writeText(dir / "kuvo.logger.debug.cfg.json", configurationWithRootLevel("LOG_LEVEL_INFO"));
    // Growing the file keeps the valid JSON at its start and adds zero bytes until it is one byte
    // over the limit. Its size is thus what is tested, not a broken beginning.
    std::filesystem::resize_file(dir / "kuvo.logger.debug.cfg.json",
                                 Quendo::Platform::MAX_DOCUMENT_SIZE + 1);
    // This valid file of the next rank must stay unused: an oversized candidate still ends the
    // search.
    writeText(dir / "kuvo.logger.cfg.json", configurationWithRootLevel("LOG_LEVEL_DEBUG"));
    const auto found = TFiles::readFirstConfiguration(TFiles::getCandidateFiles(dir / "kuvo", {}));
    EXPECT_EQ(found.configurationFilePath, dir / "kuvo.logger.debug.cfg.json");
    // hasConfiguration tells a configured root from the default one, which
    // getRootContextConfiguration returns even when nothing was read.
    EXPECT_FALSE(found.configuration->hasConfiguration("Root"));
}

TEST(LoggerConfigurationFiles, AnInvalidFirstFileEndsTheSearchButIsRemembered) {
    const TTempDir dir;
    writeText(dir / "kuvo.logger.debug.cfg.json", "{ not json");
    // A readable file of lower rank, to show that the search does not go on past a broken one. If
    // it did, "Root" would be configured below.
    writeText(dir / "kuvo.logger.cfg.json", configurationWithRootLevel("LOG_LEVEL_DEBUG"));
    const auto found = TFiles::readFirstConfiguration(TFiles::getCandidateFiles(dir / "kuvo", {}));
    // The path of the broken file is reported, which sets this result apart from the one without
    // any file, where the path is empty.
    EXPECT_EQ(found.configurationFilePath, dir / "kuvo.logger.debug.cfg.json");
    ASSERT_NE(found.configuration, nullptr);
    EXPECT_FALSE(found.configuration->hasConfiguration("Root"));
}

TEST(LoggerConfigurationFiles, ProgramConfigurationFoundInTheApplicationBaseFolder) {
    const TTempDir dir;
    dir.makeFolder("bin");
    // The marker lies one level above the start folder "bin/", so the search has to climb to find
    // it. An empty file is enough to mark the folder.
    writeText(dir / "application.base.marker", "");
    writeText(dir / "application.logger.debug.cfg.json",
              configurationWithRootLevel("LOG_LEVEL_DEBUG"));
    // The provider holds a reference to the local folder object, so it must be taken out again
    // before that object is destroyed.
    TApplicationBaseMarker::setStartFolderProvider([&dir] { return dir / "bin/"; });
    const auto found = TFiles::readConfiguration(dir / "bin/kuvo");
    TApplicationBaseMarker::setStartFolderProvider({});
    // The base search reports the folder in its own spelling, so compare the name only.
    EXPECT_TRUE(found.configurationFilePath.ends_with(
        PATH_DELIMITER + std::string("application.logger.debug.cfg.json")))
        << found.configurationFilePath;
    EXPECT_EQ(found.configuration->getRootContextConfiguration()->getLogLevel(), LOG_LEVEL_DEBUG);
}

TEST(LoggerConfigurationFiles, PathValuesAreResolved) {
    // The variable's value ends in a delimiter, yet the results must hold just one between the
    // temporary folder and the rest.
    const TScopedEnvironment temporary(TEMPORARY_FOLDER_VARIABLE, native("/var/tmp/kuvo-user/"));
    const std::string configuration = native("/srv/kuvo/bin/KuvoOnlineCheck.logger.cfg.json");
    // A folder result ends in one delimiter, while a file result gets none added. "../logs/./x/.."
    // starts from /srv/kuvo/bin/: ".." leads to /srv/kuvo/, "logs" is entered, "." drops out and
    // "x/.." cancels itself. The delimiter before the last ".." remains, so there the file form
    // ends in one too.
    const struct {
        std::string value;
        const char* folder;  // resolved as a folder value
        const char* file;    // resolved as a file value
    } cases[] = {
        {"Logs", "/srv/kuvo/bin/Logs/", "/srv/kuvo/bin/Logs"},
        {"<TEMP>/Kuvo", "/var/tmp/kuvo-user/Kuvo/", "/var/tmp/kuvo-user/Kuvo"},
        {"<temp>/a", "/var/tmp/kuvo-user/a/", "/var/tmp/kuvo-user/a"},
        {"../logs/./x/..", "/srv/kuvo/logs/", "/srv/kuvo/logs/"},
        {native("/var/log/kuvo"), "/var/log/kuvo/", "/var/log/kuvo"},
        {native("/var/log/kuvo/"), "/var/log/kuvo/", "/var/log/kuvo/"},
        {"kuvo.log", "/srv/kuvo/bin/kuvo.log/", "/srv/kuvo/bin/kuvo.log"},
        // Nothing but the marker is interpreted: no variables, no commands, no home.
        {"$(touch x)/`id`", "/srv/kuvo/bin/$(touch x)/`id`/", "/srv/kuvo/bin/$(touch x)/`id`"},
        {"~/$HOME/%TEMP%", "/srv/kuvo/bin/~/$HOME/%TEMP%/", "/srv/kuvo/bin/~/$HOME/%TEMP%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TFiles::resolveFolderPath(c.value, configuration), native(c.folder)) << c.value;
        EXPECT_EQ(TFiles::resolveFilePath(c.value, configuration), native(c.file)) << c.value;
    }  // Without a configuration file there is no folder to place a relative value in.
    // The value is still tidied and given its delimiter, but the result stays relative: "Logs/./a"
    // becomes "Logs/a/".
    EXPECT_EQ(TFiles::resolveFolderPath("Logs/./a", ""), native("Logs/a/"));
}

// "<LOGS>" names where the system keeps the user's logs, as the temporary folder
// marker does.
TEST(LoggerConfigurationFiles, LogFolderMarkerIsResolved) {
    // The expected folder is asked from the platform, as it differs between systems and users. The
    // comparisons below rely on it having no trailing delimiter.
    const std::string logs = Quendo::Platform::logFolder();
    ASSERT_FALSE(logs.empty());
    const std::string configuration = native("/c/k.logger.cfg.json");
    // The marker is matched without regard to case, and the configuration file's folder /c/ plays
    // no part in the result.
    EXPECT_EQ(TFiles::resolveFolderPath("<LOGS>/kuvo-online-check", configuration),
              logs + PATH_DELIMITER + "kuvo-online-check" + PATH_DELIMITER);
    EXPECT_EQ(TFiles::resolveFilePath("<logs>/kuvo.log", configuration),
              logs + PATH_DELIMITER + "kuvo.log");
}

}  // namespace
