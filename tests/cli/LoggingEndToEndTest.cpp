// The program's logging seen from outside: the example configuration placed beside
// a copy of the program switches log files on, nothing is written without it, an
// unusable log folder changes nothing about the result, a closed standard output
// leaves the log whole, a folder, pipe, device or link named as the log file is
// refused with one message, and --diagnostics puts the calculation's entries on
// standard error (what only POSIX has: LoggingEndToEndPosixTest.cpp).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "tests/cli/LoggedProgram.h"
#include "tests/cli/ProgramRunner.h"
#include "tests/support/Links.h"
#include "tests/support/NativePath.h"
#include "tests/support/SystemNames.h"
#include "tests/support/WaitingPipe.h"

namespace {

using Quendo::Platform::ePathKind;
using Quendo::Platform::PATH_DELIMITER;
using Quendo::Testing::contentOf;
using Quendo::Testing::runProgram;
using Quendo::Testing::TLoggedProgram;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace fs = std::filesystem;

const std::string kProgram = KUVO_CLI_PROGRAM;
const std::string kDemo = KUVO_DEMO_INSTALLATION "/";
const std::vector<std::string> kJson = {"--json", kDemo};

class LoggingEndToEndTest : public ::testing::Test {
protected:
    TLoggedProgram FProgram;
};

TEST_F(LoggingEndToEndTest, TheConfigurationBesideTheProgramSwitchesLogFilesOn) {
    FProgram.placeConfiguration();
    const auto result = FProgram.run(kJson);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    ASSERT_TRUE(fs::is_directory(FProgram.logFolder()));
    const fs::path file = FProgram.logFile();
    ASSERT_FALSE(file.empty());
    // std::regex: GoogleTest's own on Windows knows no brackets or counts.
    EXPECT_TRUE(std::regex_match(file.filename().string(),
                                 std::regex(R"(\[.*\]\[[0-9]+\]\[[0-9][0-9]-[0-9][0-9]-[0-9]{4}\])"
                                            R"(KuvoOnlineCheck\[[0-9A-F]{4}\]\.log)")))
        << file.filename().string();
    const std::string log = contentOf(file);
    EXPECT_EQ(log.rfind("\xEF\xBB\xBF", 0), 0U);
    EXPECT_THAT(log, HasSubstr("TID[Main]"));
    EXPECT_THAT(log, HasSubstr("[LOG_LEVEL_INFO]: kuvo-online-check "));
    EXPECT_THAT(log, HasSubstr("[LOG_LEVEL_INFO]: Skipped directories:\r\n"));
    EXPECT_THAT(log, HasSubstr("[LOG_LEVEL_DEBUG]: Examined directories (> 0 Byte):\r\n"));
    EXPECT_THAT(log, HasSubstr("[LOG_LEVEL_INFO]: Total files: "));
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

TEST_F(LoggingEndToEndTest, WithoutConfigurationNothingIsWritten) {
    const auto result = FProgram.run(kJson);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::is_empty(FProgram.temporaryFolder()));
    EXPECT_FALSE(fs::exists(FProgram.stateFolder()));
}

TEST_F(LoggingEndToEndTest, AnUnusableLogFolderChangesNothingAboutTheResult) {
    FProgram.placeConfiguration();
    // "<TEMP>" is a file, so the log folder below it cannot be made.
    const fs::path notAFolder = FProgram.temporaryFolder() / "file";
    std::ofstream(notAFolder) << "x";
    const auto withoutLog = FProgram.run(kJson);
    const auto result = FProgram.run(kJson, {}, notAFolder.string());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, withoutLog.out);
}

// With standard output closed the log file could take its place (on POSIX it would
// get descriptor 1), and the result would be written over the log's first entries.
TEST_F(LoggingEndToEndTest, AClosedStandardOutputLeavesTheLogAlone) {
    FProgram.placeConfiguration();
    const auto result = FProgram.run(kJson, {.output = Quendo::Testing::eStandardOutput::CLOSED});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kuvo-online-check: Die Ausgabe konnte nicht geschrieben werden: " +
                              Quendo::Testing::closedOutputReason() + "\n");
    const std::string log = contentOf(FProgram.logFile());
    EXPECT_THAT(log, StartsWith("\xEF\xBB\xBFPID["));
    EXPECT_THAT(log, Not(HasSubstr("\"quendoDir\"")));
    EXPECT_THAT(log, HasSubstr("[LOG_LEVEL_WARN]: Output could not be written: " +
                               Quendo::Testing::closedOutputReason() + "\r\n"));
}

// A folder named as the log file: refused at once with one message, and the
// program measures as without a log.
TEST_F(LoggingEndToEndTest, ALogFileThatIsAFolderIsRefusedAtOnce) {
    const auto withoutLog = FProgram.run(kJson);
    const fs::path folder = FProgram.folder() / "folder";
    fs::create_directories(folder);
    FProgram.placeFileConfiguration(folder.string());
    const auto result = FProgram.run(kJson);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, withoutLog.out);
    EXPECT_EQ(result.err, "kuvo-online-check: Die Protokolldatei »" + folder.string() +
                              "« wird nicht beschrieben: Sie ist keine reguläre Datei.\n");
    EXPECT_TRUE(fs::is_empty(folder));
}

// A pipe (whose opening could wait for the other end), a device or a link named as the
// log file: refused at once with one message, and the program measures as without
// a log.
TEST_F(LoggingEndToEndTest, ALogFileThatIsNoRegularFileIsRefusedAtOnce) {
    const auto withoutLog = FProgram.run(kJson);
    const fs::path folder = FProgram.folder();
    const Quendo::Testing::TWaitingPipe pipe(folder.string());
    std::ofstream(folder / "target") << "keep";
    fs::create_directories(folder / "linked");
    // A link to a folder where links to files cannot be told from their files (wine).
    if (!Quendo::Testing::makeFileLink((folder / "target").string(), (folder / "link").string())) {
        Quendo::Testing::makeFolderLink((folder / "linked").string(), (folder / "link").string());
    }
    // Windows names its devices outside the folders ("\\.\NUL"): there the log's
    // folder is missing, so nothing is written and nothing told.
    const std::string device = Quendo::Testing::SYSTEM_DEVICE;
    const bool deviceInAFolder =
        Quendo::Platform::getPathKind(std::string(Quendo::Platform::folderOfPath(device))) ==
        ePathKind::FOLDER;
    const struct {
        std::string path;
        const char* reason;  // null: nothing told
    } cases[] = {{pipe.path(), "Sie ist keine reguläre Datei."},
                 {device, deviceInAFolder ? "Sie ist keine reguläre Datei." : nullptr},
                 {(folder / "link").string(), "Sie ist eine Verknüpfung."}};
    for (const auto& c : cases) {
        FProgram.placeFileConfiguration(c.path);
        const auto start = std::chrono::steady_clock::now();
        const auto result = FProgram.run(kJson);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.path;
        EXPECT_EQ(result.exitCode, 0) << c.path;
        EXPECT_EQ(result.out, withoutLog.out) << c.path;
        EXPECT_EQ(result.err, c.reason == nullptr
                                  ? ""
                                  : "kuvo-online-check: Die Protokolldatei »" + c.path +
                                        "« wird nicht beschrieben: " + c.reason + "\n");
    }
    EXPECT_EQ(contentOf(folder / "target"), "keep");
}

TEST(DiagnosticsOptionTest, PutsTheCalculationsEntriesOnStandardError) {
    const auto result = runProgram(kProgram, {"--diagnostics", "--json", kDemo}, "/");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("\"filesExamined\""));
    EXPECT_THAT(result.err,
                HasSubstr("Skipped directories:\n" + Quendo::Testing::nativePath(kDemo) + "Mavrek" +
                          PATH_DELIMITER + "Prog\n"));
    EXPECT_THAT(result.err, HasSubstr("Examined directories (> 0 Byte):\n"));
    EXPECT_THAT(result.err, HasSubstr("Calculated sizes per extension:\n"));
    EXPECT_THAT(result.err, HasSubstr("Total files: "));
    EXPECT_THAT(result.err, Not(HasSubstr("\r")));

    const auto quiet = runProgram(kProgram, {"--json", kDemo}, "/");
    EXPECT_EQ(quiet.err, "");
}

}  // namespace
