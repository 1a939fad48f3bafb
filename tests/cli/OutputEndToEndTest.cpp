// Output seen from outside: every kind of output is written when it can be (full
// devices, closed descriptors and readers that have gone: OutputEndToEndPosixTest.cpp).

#include <gtest/gtest.h>

#include "tests/cli/OutputKinds.h"
#include "tests/cli/ProgramRunner.h"

namespace {

using Quendo::Testing::runProgram;

TEST(OutputEndToEndTest, EveryOutputIsWrittenWhenItCan) {
    for (const auto& kind : kOutputKinds) {
        const auto result = runProgram(kProgram, kind.args, "/");
        EXPECT_EQ(result.exitCode, 0) << kind.name << "\n" << result.err;
        EXPECT_NE(result.out, "") << kind.name;
    }
}

}  // namespace
