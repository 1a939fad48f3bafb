// Output that cannot be written, seen from outside: every kind of output on a full
// device and on a closed descriptor ends with one message and exit code 1, and a
// reader that has gone ends the program quietly by SIGPIPE, as the standard tools
// end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstddef>
#include <string>

#include "tests/cli/OutputKinds.h"
#include "tests/cli/ProgramRunner.h"

namespace {

using Quendo::Testing::eStandardOutput;
using Quendo::Testing::runProgram;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kMessage = "kuvo-online-check: Die Ausgabe konnte nicht geschrieben werden: ";

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(OutputEndToEndTest, OutputThatCannotBeWrittenIsReportedOnce) {
    const struct {
        eStandardOutput output;
        const char* reason;
    } targets[] = {{eStandardOutput::DEVICE_FULL, "No space left on device"},
                   {eStandardOutput::CLOSED, "Bad file descriptor"}};
    for (const auto& target : targets) {
        for (const auto& kind : kOutputKinds) {
            const auto result = runProgram(kProgram, kind.args, "/", {.output = target.output});
            EXPECT_EQ(result.exitCode, 1) << kind.name << " " << target.reason;
            EXPECT_EQ(occurrences(result.err, kMessage + target.reason + "\n"), 1U)
                << kind.name << "\n"
                << result.err;
        }
    }
}

TEST(OutputEndToEndTest, AReaderThatHasGoneEndsTheProgramQuietly) {
    for (const auto& kind : kOutputKinds) {
        const auto result =
            runProgram(kProgram, kind.args, "/", {.output = eStandardOutput::READER_GONE});
        EXPECT_EQ(result.signal, SIGPIPE) << kind.name << " exit " << result.exitCode;
        EXPECT_THAT(result.err, Not(HasSubstr(kMessage))) << kind.name;
    }
}

}  // namespace
