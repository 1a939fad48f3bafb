// The program's logging seen from outside: the example configuration placed beside
// a copy of the program switches log files on, nothing is written without it, an
// unusable log folder changes nothing about the result, and --diagnostics puts the
// calculation's entries on standard error.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/cli/ProgramRunner.h"
#include "tests/support/TempDir.h"

namespace {

using Quendo::Testing::runProgram;
using Quendo::Testing::TProgramResult;
using Quendo::Testing::TTempDir;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

namespace fs = std::filesystem;

const std::string kProgram = KUVO_CLI_PROGRAM;
const std::string kDemo = KUVO_DEMO_INSTALLATION "/";

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the program in its own folder, run with TMPDIR set to a folder of the
// test, so that "<TEMP>" in a configuration points there.
class LoggingEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(FFolder / "bin");
        fs::create_directories(FFolder / "tmp");
        fs::copy_file(kProgram, program());
    }

    std::string program() const { return FFolder / "bin/kuvo-online-check"; }
    fs::path temporaryFolder() const { return FFolder / "tmp"; }
    void placeConfiguration() const {
        fs::copy_file(KUVO_LOGGER_CONFIG_EXAMPLE,
                      FFolder / "bin/kuvo-online-check.logger.cfg.json");
    }

    TProgramResult run(const std::string& tmpdir) const {
        const char* previous = std::getenv("TMPDIR");
        const std::optional<std::string> saved =
            previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("TMPDIR", tmpdir.c_str(), 1);
        auto result = runProgram(program(), {"--json", kDemo}, "/");
        if (saved) {
            ::setenv("TMPDIR", saved->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        return result;
    }

    TTempDir FFolder;
};

TEST_F(LoggingEndToEndTest, TheConfigurationBesideTheProgramSwitchesLogFilesOn) {
    placeConfiguration();
    const auto result = run(temporaryFolder());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    const fs::path logs = temporaryFolder() / "kuvo-online-check";
    ASSERT_TRUE(fs::is_directory(logs));
    const std::vector<fs::path> files{fs::directory_iterator(logs), fs::directory_iterator()};
    ASSERT_EQ(files.size(), 1U);
    EXPECT_THAT(files[0].filename().string(),
                MatchesRegex(R"(\[.*\]\[[0-9]+\]\[[0-9][0-9]-[0-9][0-9]-[0-9]{4}\])"
                             R"(KuvoOnlineCheck\[[0-9A-F]{4}\]\.log)"));
    const std::string log = contentOf(files[0]);
    EXPECT_EQ(log.rfind("\xEF\xBB\xBF", 0), 0U);
    EXPECT_THAT(log, HasSubstr("TID[Main]"));
    EXPECT_THAT(log, HasSubstr("[LOG_LEVEL_INFO]: kuvo-online-check "));
    EXPECT_THAT(log, HasSubstr("[LOG_LEVEL_INFO]: Skipped directories:\r\n"));
    EXPECT_THAT(log, HasSubstr("[LOG_LEVEL_DEBUG]: Examined directories (> 0 Byte):\r\n"));
    EXPECT_THAT(log, HasSubstr("[LOG_LEVEL_INFO]: Total files: "));
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

TEST_F(LoggingEndToEndTest, WithoutConfigurationNothingIsWritten) {
    const auto result = run(temporaryFolder());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(fs::is_empty(temporaryFolder()));
}

TEST_F(LoggingEndToEndTest, AnUnusableLogFolderChangesNothingAboutTheResult) {
    placeConfiguration();
    // "<TEMP>" is a file, so the log folder below it cannot be made.
    const fs::path notAFolder = FFolder / "tmp/file";
    std::ofstream(notAFolder) << "x";
    const auto withoutLog = run(temporaryFolder());
    const auto result = run(notAFolder);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, withoutLog.out);
}

// A pipe (whose opening would wait for a writer, with every interrupt request
// blocked) or a link to an endless device in the configuration's place: the program
// starts and measures as without a configuration.
TEST_F(LoggingEndToEndTest, AConfigurationThatIsNoRegularFileIsPassedOver) {
    const auto withoutLog = run(temporaryFolder());
    const fs::path configuration = FFolder / "bin/kuvo-online-check.logger.cfg.json";
    ASSERT_EQ(::mkfifo(configuration.c_str(), 0600), 0);
    const auto pipe = run(temporaryFolder());
    EXPECT_EQ(pipe.exitCode, 0) << pipe.err;
    EXPECT_EQ(pipe.out, withoutLog.out);
    fs::remove(configuration);
    fs::create_symlink("/dev/zero", configuration);
    const auto device = run(temporaryFolder());
    EXPECT_EQ(device.exitCode, 0) << device.err;
    EXPECT_EQ(device.out, withoutLog.out);
    EXPECT_TRUE(fs::is_empty(temporaryFolder()));
}

TEST(DiagnosticsOptionTest, PutsTheCalculationsEntriesOnStandardError) {
    const auto result = runProgram(kProgram, {"--diagnostics", "--json", kDemo}, "/");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("\"filesExamined\""));
    EXPECT_THAT(result.err, HasSubstr("Skipped directories:\n" + kDemo + "Mavrek/Prog\n"));
    EXPECT_THAT(result.err, HasSubstr("Examined directories (> 0 Byte):\n"));
    EXPECT_THAT(result.err, HasSubstr("Calculated sizes per extension:\n"));
    EXPECT_THAT(result.err, HasSubstr("Total files: "));
    EXPECT_THAT(result.err, Not(HasSubstr("\r")));

    const auto quiet = runProgram(kProgram, {"--json", kDemo}, "/");
    EXPECT_EQ(quiet.err, "");
}

}  // namespace
