#pragma once
// What the stack-trace test programs share: the hooks installed for the whole
// program, as the program's start-up installs them, and questions about frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/diagnostics/StackTrace.h"

namespace Quendo::Tests::StackTraces {

// Register once per program with ::testing::AddGlobalTestEnvironment.
class TInstalledStackTraces : public ::testing::Environment {
public:
    void SetUp() override { System::Lang::StackTrace::Tracing::TStackTrace::install(); }
    void TearDown() override { System::Lang::StackTrace::Tracing::TStackTrace::uninstall(); }
};

inline std::string routineOf(
    const std::shared_ptr<System::Lang::StackTrace::Common::IStackFrameInfo>& frame) {
    return frame->getRoutineName().orElse("");
}

inline bool anyRoutineContains(const System::Lang::StackTrace::Common::TStackFrames& frames,
                               const std::string& text) {
    return std::any_of(frames.begin(), frames.end(), [&](const auto& frame) {
        return routineOf(frame).find(text) != std::string::npos;
    });
}

}  // namespace Quendo::Tests::StackTraces
