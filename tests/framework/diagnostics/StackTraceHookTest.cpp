// A program that links the stack-trace library captures from start-up on, without
// installing anything itself.

#include <gtest/gtest.h>

#include "framework/diagnostics/StackTrace.h"
#include "framework/diagnostics/StackTraceHook.h"
#include "framework/lang/Exceptions.h"

namespace Quendo::Testing {
namespace {

using Quendo::System::Lang::StackTrace::Tracing::TStackTrace;

TEST(StackTraceHookTest, CaptureIsInstalledAtStartUp) {
    try {
        throw Quendo::System::EListError("Item not found");
    } catch (const Quendo::System::EListError& e) {
        const auto info = TStackTrace::getStackTraceInfo(&e);
        EXPECT_TRUE(info->isInfoAvailable());
        EXPECT_GT(info->getIdentifier(), 0U);
    }
    EXPECT_THROW(Quendo::Common::StackTraceHook::TStackTraceHook(),
                 Quendo::System::ENoConstructException);
}

}  // namespace
}  // namespace Quendo::Testing
