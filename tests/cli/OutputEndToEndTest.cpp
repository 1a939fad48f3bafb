// Output seen from outside: every kind of output is written when it can be, and on a
// closed descriptor (or a full device) ends with one message and exit code 1
// (readers that have gone: OutputEndToEndPosixTest.cpp).

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/cli/OutputKinds.h"
#include "tests/cli/ProgramRunner.h"

namespace {

using Quendo::Testing::closedOutputReason;
using Quendo::Testing::eStandardOutput;
using Quendo::Testing::runProgram;

const std::string kMessage = "kuvo-online-check: Die Ausgabe konnte nicht geschrieben werden: ";

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(OutputEndToEndTest, EveryOutputIsWrittenWhenItCan) {
    for (const auto& kind : kOutputKinds) {
        const auto result = runProgram(kProgram, kind.args, "/");
        EXPECT_EQ(result.exitCode, 0) << kind.name << "\n" << result.err;
        EXPECT_NE(result.out, "") << kind.name;
    }
}

TEST(OutputEndToEndTest, OutputThatCannotBeWrittenIsReportedOnce) {
    struct TTarget {
        eStandardOutput output;
        std::string reason;
    };
    std::vector<TTarget> targets = {{eStandardOutput::CLOSED, closedOutputReason()}};
    if (Quendo::Testing::OFFERS_FULL_DEVICE) {
        targets.push_back({eStandardOutput::DEVICE_FULL, "No space left on device"});
    }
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

}  // namespace
