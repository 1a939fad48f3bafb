// How a run ends that does not end by itself, seen from outside: a run killed
// without warning keeps the entries of its last second in the log, SIGINT and
// SIGTERM end the program within a second with exit code 130 and a log that says
// so (also while it waits for a write that does not return), and requests that the
// starting shell ignored stay ignored.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/LoggedProgram.h"
#include "tests/cli/ProgramRunner.h"
#include "tests/cli/TerminalProgram.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Quendo::Testing::contentOf;
using Quendo::Testing::TLoggedProgram;
using Quendo::Testing::TRunOptions;
using Quendo::Testing::TTempDir;
using Quendo::Testing::TTerminalProgram;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using TClock = std::chrono::steady_clock;

const std::string kDemo = KUVO_DEMO_INSTALLATION "/";
const std::string kProgress = "Dateien überprüft: ";
// The program ends within 0.9 s of a request (a grace of 0.6 s, then at most
// 0.3 s for the log); the test allows twice a second for a busy machine, which
// still tells an end in time from a wait for the 5-second log marker or a hang.
constexpr auto kEndWithin = 2s;
constexpr auto kLogWithin = 2s;

class InterruptEndToEndTest : public ::testing::Test {
protected:
    // A Quendo folder whose walk lasts several seconds: many files, each checked
    // against many patterns (with "?", so that each mask is tried on every name;
    // plain literal masks would be looked up at once).
    std::vector<std::string> slowWalk() const {
        FTree.writeFile("Quendo/Stand.ini");
        FTree.writeFile("Quendo/Mavrek/Prog/ident.mk");
        for (int folder = 0; folder < 40; ++folder) {
            for (int file = 0; file < 250; ++file) {
                FTree.writeFile("Quendo/Ordner" + std::to_string(folder) + "/Datei" +
                                std::to_string(file) + ".txt");
            }
        }
        std::string patterns;
        for (int i = 0; i < 30000; ++i) {
            patterns += std::string(i == 0 ? "" : ",") + "{\"Pattern\": \"*.m?ster" +
                        std::to_string(i) + "\"}";
        }
        std::ofstream(FTree / "langsam.json")
            << "{\"FilterSettings\": {\"FilterList\": [{\"Include\": false, \"Name\": \"Test\","
            << "\"Type\": \"CONTAIN\", \"ApplyToFile\": true, \"PatternList\": [" << patterns
            << "]}]}, \"DeselectedSourceList\": []}";
        return {"--json", "--filter", FTree / "langsam.json", FTree / "Quendo"};
    }

    // --why for so many paths that the explanations fill the pipe the test does not
    // read: the program then waits in a write that does not return.
    static std::vector<std::string> blockedOutput() {
        std::vector<std::string> args;
        for (int i = 0; i < 3000; ++i) {
            args.push_back("--why");
            args.push_back(kDemo + "Stand.ini");
        }
        args.push_back(kDemo);
        return args;
    }

    // Waits until the log holds text; false after kLogWithin.
    bool waitForLog(const std::string& text) const {
        const auto end = TClock::now() + kLogWithin;
        while (TClock::now() < end) {
            const auto file = FProgram.logFile();
            if (!file.empty() && contentOf(file).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    std::string log() const { return contentOf(FProgram.logFile()); }

    TLoggedProgram FProgram;
    TTempDir FTree;
};

TEST_F(InterruptEndToEndTest, AKilledRunKeepsTheEntriesOfItsLastSecond) {
    FProgram.placeConfiguration();
    const auto environment = FProgram.environmentFor();
    TTerminalProgram program(FProgram.program(), blockedOutput(), "/");
    ASSERT_TRUE(waitForLog(" started\r\n")) << "the program is still running, blocked";
    program.sendSignal(SIGKILL);
    const auto result = program.wait();
    EXPECT_EQ(result.signal, SIGKILL);
    EXPECT_THAT(log(), HasSubstr("[LOG_LEVEL_INFO]: kuvo-online-check "));
    EXPECT_THAT(log(), EndsWith("\r\n"));
}

TEST_F(InterruptEndToEndTest, AnInterruptedCalculationEndsAtOnceAndItsLogSaysSo) {
    FProgram.placeConfiguration();
    const auto args = slowWalk();
    const auto environment = FProgram.environmentFor();
    for (const int signal : {SIGINT, SIGTERM}) {
        std::filesystem::remove_all(FProgram.logFolder());
        TTerminalProgram program(FProgram.program(), args, "/");
        ASSERT_TRUE(program.waitForError(kProgress)) << signal;
        std::this_thread::sleep_for(300ms);  // files are counted by then
        const auto sent = TClock::now();
        program.sendSignal(signal);
        const auto result = program.wait();
        EXPECT_LT(TClock::now() - sent, kEndWithin) << signal;
        EXPECT_EQ(result.exitCode, 130) << signal << " " << result.signal;
        EXPECT_THAT(log(), HasSubstr("[LOG_LEVEL_INFO]: Total files: ")) << signal;
        EXPECT_THAT(log(), EndsWith("[LOG_LEVEL_WARN]: Calculation interrupted\r\n")) << signal;
    }
}

// Waiting for a reader that does not read is no reason to outlast a request.
TEST_F(InterruptEndToEndTest, AnInterruptEndsTheProgramAlsoWhileItsOutputWaits) {
    FProgram.placeConfiguration();
    const auto environment = FProgram.environmentFor();
    for (const int signal : {SIGINT, SIGTERM}) {
        std::filesystem::remove_all(FProgram.logFolder());
        TTerminalProgram program(FProgram.program(), blockedOutput(), "/");
        ASSERT_TRUE(waitForLog(" started\r\n")) << signal;
        const auto sent = TClock::now();
        program.sendSignal(signal);
        const auto result = program.wait();
        EXPECT_LT(TClock::now() - sent, kEndWithin) << signal;
        EXPECT_EQ(result.exitCode, 130) << signal << " " << result.signal;
        EXPECT_THAT(log(), EndsWith("[LOG_LEVEL_WARN]: kuvo-online-check interrupted\r\n"))
            << signal;
    }
}

// As after nohup, "trap '' INT TERM" or in a shell's background job.
TEST_F(InterruptEndToEndTest, RequestsTheStartingShellIgnoredStayIgnored) {
    TTerminalProgram program(FProgram.program(), slowWalk(), "/", {.interruptsIgnored = true});
    ASSERT_TRUE(program.waitForError(kProgress));
    program.sendSignal(SIGINT);
    program.sendSignal(SIGTERM);
    const auto result = program.wait();
    EXPECT_EQ(result.exitCode, 0) << result.signal << "\n" << result.err;
    EXPECT_THAT(result.out, HasSubstr("\"filesExamined\""));
}

}  // namespace
