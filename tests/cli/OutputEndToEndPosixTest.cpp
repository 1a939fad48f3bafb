// A reader that has gone ends the program quietly by SIGPIPE, as the standard tools
// end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/cli/OutputKinds.h"
#include "tests/cli/ProgramRunner.h"

namespace {

using Quendo::Testing::eStandardOutput;
using Quendo::Testing::runProgram;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kMessage = "kuvo-online-check: Die Ausgabe konnte nicht geschrieben werden: ";

TEST(OutputEndToEndTest, AReaderThatHasGoneEndsTheProgramQuietly) {
    for (const auto& kind : kOutputKinds) {
        const auto result =
            runProgram(kProgram, kind.args, "/", {.output = eStandardOutput::READER_GONE});
        EXPECT_EQ(result.signal, SIGPIPE) << kind.name << " exit " << result.exitCode;
        EXPECT_THAT(result.err, Not(HasSubstr(kMessage))) << kind.name;
    }
}

}  // namespace
