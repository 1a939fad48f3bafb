// The program's logging where only POSIX sets the scene: the log for the user
// alone, where the system keeps logs, a log folder of another user, a log write that fails at the
// file-size limit, and a configuration that is a pipe or an endless device.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/LoggedProgram.h"
#include "tests/cli/ProgramRunner.h"
#include "tests/cli/TerminalProgram.h"

namespace {

using Quendo::Testing::contentOf;
using Quendo::Testing::TLoggedProgram;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace fs = std::filesystem;

const std::string kDemo = KUVO_DEMO_INSTALLATION "/";
const std::vector<std::string> kJson = {"--json", kDemo};

unsigned permissionsOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class LoggingEndToEndTest : public ::testing::Test {
protected:
    TLoggedProgram FProgram;
};

// The log folder and file are the user's alone.
TEST_F(LoggingEndToEndTest, TheLogIsForTheUserAlone) {
    FProgram.placeConfiguration();
    const auto result = FProgram.run(kJson);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(fs::is_directory(FProgram.logFolder()));
    EXPECT_EQ(permissionsOf(FProgram.logFolder()) & 077, 0U);
    const fs::path file = FProgram.logFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(permissionsOf(file) & 077, 0U);
}

// Not in a fixed folder below /tmp that another user can make first: below
// $XDG_STATE_HOME for a user (root's /var/log is run by the test installed_files).
// Under root the program runs as the unprivileged user, as a user would start it.
TEST_F(LoggingEndToEndTest, TheExampleLogsWhereTheSystemKeepsLogs) {
    FProgram.placeConfiguration(false);
    fs::create_directories(FProgram.stateFolder());
    for (const fs::path& open : {FProgram.folder(), FProgram.folder() / "bin"}) {
        fs::permissions(open, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
    }
    fs::permissions(FProgram.stateFolder(), fs::perms::all);
    const auto environment = FProgram.environmentFor();
    const auto result = Quendo::Testing::runProgramUnprivileged(FProgram.program(), kJson, "/");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const fs::path logs = FProgram.stateFolder() / "kuvo-online-check";
    ASSERT_TRUE(fs::is_directory(logs));
    EXPECT_EQ(permissionsOf(logs) & 077, 0U);
    EXPECT_FALSE(fs::is_empty(logs));
    EXPECT_TRUE(fs::is_empty(FProgram.temporaryFolder()));
}

// Another user's folder could hold that user's links and files, or let the user
// read the log: refused with one message.
TEST_F(LoggingEndToEndTest, ALogFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    FProgram.placeConfiguration();
    fs::create_directories(FProgram.logFolder());
    ASSERT_EQ(::chown(FProgram.logFolder().c_str(), 65534, 65534), 0);
    const auto result = FProgram.run(kJson);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "kuvo-online-check: Der Protokollordner »" +
                              FProgram.logFolder().string() +
                              "/« wird nicht benutzt: Er gehört einem anderen Benutzer.\n");
    EXPECT_TRUE(fs::is_empty(FProgram.logFolder()));
}

// The file size limit stops the log part-way: the file still ends with a whole
// entry, and the program says once that its log is incomplete.
TEST_F(LoggingEndToEndTest, AFailedLogWriteLeavesWholeEntriesAndOneMessage) {
    const auto withoutLog = FProgram.run(kJson);
    for (const bool rotating : {true, false}) {
        const fs::path file = FProgram.folder() / "single.log";
        if (rotating) {
            FProgram.placeConfiguration();
        } else {
            FProgram.placeFileConfiguration(file);
        }
        const auto result = FProgram.run(kJson, {.fileSizeLimit = 700});
        EXPECT_EQ(result.exitCode, 0) << rotating;
        EXPECT_EQ(result.out, withoutLog.out) << rotating;
        EXPECT_EQ(lineCount(result.err), 1U) << result.err;
        EXPECT_THAT(result.err, StartsWith("kuvo-online-check: Das Protokoll")) << rotating;
        EXPECT_THAT(result.err, HasSubstr("ist unvollständig: File too large.\n")) << rotating;
        const std::string log = contentOf(rotating ? FProgram.logFile() : file);
        ASSERT_GT(log.size(), 3U) << rotating;
        EXPECT_LE(log.size(), 700U) << rotating;
        EXPECT_EQ(log.substr(log.size() - 2), "\r\n") << rotating;
        EXPECT_THAT(log, HasSubstr(" started\r\n")) << rotating;
    }
}

// A pipe (whose opening would wait for a writer, with every interrupt request
// blocked) or a link to an endless device in the configuration's place: the program
// starts and measures as without a configuration.
TEST_F(LoggingEndToEndTest, AConfigurationThatIsNoRegularFileIsPassedOver) {
    const auto withoutLog = FProgram.run(kJson);
    const fs::path configuration = FProgram.configurationFile();
    ASSERT_EQ(::mkfifo(configuration.c_str(), 0600), 0);
    const auto pipe = FProgram.run(kJson);
    EXPECT_EQ(pipe.exitCode, 0) << pipe.err;
    EXPECT_EQ(pipe.out, withoutLog.out);
    fs::remove(configuration);
    fs::create_symlink("/dev/zero", configuration);
    const auto device = FProgram.run(kJson);
    EXPECT_EQ(device.exitCode, 0) << device.err;
    EXPECT_EQ(device.out, withoutLog.out);
    EXPECT_TRUE(fs::is_empty(FProgram.temporaryFolder()));
}

}  // namespace
