// The next-file function of a path appender: the filtered program name, how it is
// joined to the log path, "<TEMP>" and relative log paths, the context part of the
// name, and the file it creates.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "framework/environment/AComputerName.h"
#include "framework/logging/Common.h"
#include "framework/logging/Configuration.h"
#include "framework/logging/NextLogFileStrategy.h"
#include "platform/FileSystem.h"
#include "platform/ProcessInfo.h"
#include "platform/TemporaryFolder.h"
#include "tests/support/NativePath.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::Common::Logging::Manager;
using Quendo::Common::Logging::Configuration::TPathAppenderConfiguration;
using Quendo::Common::Logging::Configuration::TRegexFilter;
using Quendo::System::Logging::Common::LOG_LEVEL_ERROR;
using Quendo::System::Logging::Common::LOG_ROTATION_DAILY;
using Quendo::Testing::nativePath;
using Quendo::Testing::TTempDir;

// Building a filter from an invalid pattern such as "([" must not throw, because the case table
// below creates such filters before the first check runs. The error shows only when the name is
// filtered.
std::shared_ptr<IRegexFilter> filter(const std::string& pattern, const std::string& replacement) {
    return std::make_shared<TRegexFilter>(pattern, replacement);
}

const std::string MODULE = nativePath("/opt/kuvo/KuvoOnlineCheck-1_2_3_4.bin");
// Three groups of one to five digits, each followed by an underscore, then a fourth without one:
// in "-1_2_3_4" these are "1_", "2_", "3_" and "4". The raw string lets the backslashes reach the
// expression unchanged.
const std::string VERSION = R"(-(?:\d{1,5}_){3}\d{1,5})";

TEST(NextLogFileStrategyTest, ModuleNameFiltersApplyInOrder) {
    struct TCase {
        const char* what;
        std::string module;
        std::vector<std::shared_ptr<IRegexFilter>> filters;
        std::string expected;
    };
    // Each filter works on the result of the one before: the version goes first, which puts
    // "Check" at the end, and "-$0" then sets a dash before the whole match. Filtering is all or
    // nothing: if one filter is invalid, the name comes back as it was before the first, so the
    // version is back in "KuvoOnlineCheck-1_2_3_4". "$9" is invalid because "Kuvo" has no such
    // group. An empty module still passes through the filters, which is how "^$" can name it.
    const TCase cases[] = {
        {"no filter", MODULE, {}, "KuvoOnlineCheck-1_2_3_4"},
        {"version suffix removed", MODULE, {filter(VERSION, "")}, "KuvoOnlineCheck"},
        {"in order", MODULE, {filter(VERSION, ""), filter("Check$", "-$0")}, "KuvoOnline-Check"},
        {"every match, without regard to case",
         nativePath("/bin/aAaA"),
         {filter("a", "x")},
         "xxxx"},
        {"letter case of a version suffix",
         nativePath("/bin/Kuvo-V2"),
         {filter("-v\\d$", "")},
         "Kuvo"},
        {"group references",
         nativePath("/bin/left-right.exe"),
         {filter("(\\w+)-(\\w+)", "$2.$1")},
         "right.left"},
        {"invalid pattern: unfiltered, later filters ignored",
         MODULE,
         {filter(VERSION, ""), filter("([", "x"), filter("Kuvo", "K")},
         "KuvoOnlineCheck-1_2_3_4"},
        {"a pattern that backtracks without end: unfiltered",
         nativePath("/bin/") + std::string(40, 'a') + "!",
         {filter("(a+)+$", "x")},
         std::string(40, 'a') + "!"},
        {"invalid replacement counts as invalid",
         MODULE,
         {filter("Kuvo", "$9")},
         "KuvoOnlineCheck-1_2_3_4"},
        {"null filters are passed over", MODULE, {nullptr, filter(VERSION, "")}, "KuvoOnlineCheck"},
        {"no extension", nativePath("/bin/tool"), {}, "tool"},
        {"unknown module", "", {filter("^$", "unknown")}, "unknown"},
        {"bytes that are not UTF-8",
         nativePath("/bin/a\xFF"
                    "b.x"),
         {filter("b", "c")},
         "a\xFF"
         "c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filterModuleName(c.module, c.filters), c.expected) << c.what;
    }
}

TEST(NextLogFileStrategyTest, JoiningTheLogPathAndTheName) {
    struct TCase {
        std::string path;
        std::string name;
        std::string expected;
    };
    // An absolute name wins over the path, and an empty path adds nothing. Otherwise a delimiter
    // is put in only where the path lacks one, even before an empty name, so the result can serve
    // as a folder. "<TEMP>" is left as it is at this step.
    const TCase cases[] = {
        {"", "app", "app"},
        {"logs", nativePath("/abs/app"), nativePath("/abs/app")},
        {nativePath("logs/"), "app", nativePath("logs/app")},
        {"logs", "app", nativePath("logs/app")},
        {"<TEMP>", "app", nativePath("<TEMP>/app")},
        {nativePath("/var/log"), "", nativePath("/var/log/")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joinLogPath(c.path, c.name), c.expected) << c.path << " + " << c.name;
    }
}

TEST(NextLogFileStrategyTest, ContextPartReplacesCharactersNoFileNameMayHold) {
    // Nine characters are replaced, each by one "$", so the length stays the same. Dots are kept,
    // but without its delimiter "../.." becomes the plain name "..$.." and can no longer lead to
    // another folder.
    EXPECT_EQ(logFileContextPart(R"(a<b>c:d"e/f\g|h?i*j)"), "a$b$c$d$e$f$g$h$i$j");
    EXPECT_EQ(logFileContextPart("KuvoOnlineCheck"), "KuvoOnlineCheck");
    EXPECT_EQ(logFileContextPart("../.."), "..$..");
}

TEST(NextLogFileStrategyTest, LogFolderIsResolvedWithATrailingDelimiter) {
    const std::string temp = Quendo::Platform::temporaryFolder() + Quendo::Platform::PATH_DELIMITER;
    struct TCase {
        std::string logPath;
        bool appendModule;
        std::string configurationFile;
        std::string expected;
    };
    // With the module name appended, its filtered form becomes a subfolder. "../Logs" is taken
    // from the configuration file's folder: /etc/kuvo/ and ".." give /etc/, then "Logs/" and
    // "KuvoOnlineCheck/" follow. The "<TEMP>" rows need no configuration file, as the marker
    // supplies an absolute folder.
    const TCase cases[] = {
        {"<TEMP>", true, "", temp + nativePath("KuvoOnlineCheck/")},
        {nativePath("<temp>/logs"), false, "", temp + nativePath("logs/")},
        {"Logs", false, nativePath("/etc/kuvo/app.logger.cfg.json"), nativePath("/etc/kuvo/Logs/")},
        {nativePath("../Logs"), true, nativePath("/etc/kuvo/app.logger.cfg.json"),
         nativePath("/etc/Logs/KuvoOnlineCheck/")},
        {nativePath("/var/log/kuvo/"), true, nativePath("/etc/kuvo/app.logger.cfg.json"),
         nativePath("/var/log/kuvo/KuvoOnlineCheck/")},
    };
    for (const auto& c : cases) {
        TPathAppenderConfiguration config(c.logPath, LOG_ROTATION_DAILY);
        config.setAppendModuleName(c.appendModule);
        config.setModuleNameRegexFilters({filter(VERSION, "")});
        EXPECT_EQ(resolveLogFolder(config, MODULE, c.configurationFile), c.expected) << c.logPath;
    }
}

TEST(NextLogFileStrategyTest, EachCallCreatesANewFileNamedForThisProcessAndTheItem) {
    const TTempDir dir;
    // Neither "logs" nor the module's folder in it exists yet, so the strategy has to create both
    // before it can create a file.
    TPathAppenderConfiguration config(dir / "logs", LOG_ROTATION_DAILY);
    config.setAppendModuleName(true);
    config.setModuleNameRegexFilters({filter(VERSION, "")});
    const auto next = makeNextLogFileStrategy("Kuvo/Online", config, MODULE, "");
    const std::string computer =
        Quendo::System::Windows::AComputerName::TAComputerName::GetComputerNameEx(
            Quendo::System::Windows::AComputerName::ComputerNameDnsFullyQualified);
    const std::string pid = std::to_string(Quendo::Platform::currentProcessId());

    // The date in the file name comes from the item's timestamp and not from the clock, which
    // keeps the expected text fixed.
    const TLogItem item("x", 1, 45000.5, LOG_LEVEL_ERROR);  // 15 March 2023
    EXPECT_TRUE(next(item).isValid());
    // The same item again gives the same computer, process, date and context, so only the end of
    // the name can keep the two files apart.
    EXPECT_TRUE(next(item).isValid());

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "logs/KuvoOnlineCheck")) {
        names.push_back(entry.path().filename().string());
    }
    // Both names are indexed next, so a wrong count must stop the test here. The folder is listed
    // in no particular order, and the checks below do not depend on one.
    ASSERT_EQ(names.size(), 2U);
    EXPECT_NE(names[0], names[1]);
    // The slash in the context "Kuvo/Online" shows up as "$". The name ends in four upper-case
    // hexadecimal digits in brackets, followed by ".log".
    for (const auto& name : names) {
        EXPECT_TRUE(name.starts_with("[" + computer + "][" + pid + "][15-03-2023]Kuvo$Online["))
            << name;
        // std::regex: GoogleTest's own expressions on Windows know no brackets.
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(.*\[[0-9A-F]{4}\]\.log)"))) << name;
    }
}

TEST(NextLogFileStrategyTest, NoFileWhereTheFolderCannotBeMade) {
    const TTempDir dir;
    // A regular file takes the place where the log folder would have to be, so the module's
    // subfolder cannot be created below it.
    dir.writeFile("file");
    TPathAppenderConfiguration config(dir / "file", LOG_ROTATION_DAILY);
    config.setAppendModuleName(true);
    const auto next = makeNextLogFileStrategy("ctx", config, MODULE, "");
    // The failure is reported by an invalid handle, not by an exception, and the file in the way
    // must still be a file afterwards.
    EXPECT_FALSE(next(TLogItem("x", 1, 45000.5, LOG_LEVEL_ERROR)).isValid());
    EXPECT_EQ(Quendo::Platform::getPathKind(dir / "file"), Quendo::Platform::ePathKind::FILE);
}

}  // namespace
