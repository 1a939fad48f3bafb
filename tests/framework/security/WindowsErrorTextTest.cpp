// Windows only: the system's descriptions that end the messages of the CNG and
// CryptoAPI paths.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/security/WindowsErrorText.h"
#include "platform/ErrorCodes.h"

namespace {

using Quendo::System::Utils::WindowsErrorText::getLastErrorText;
using Quendo::System::Utils::WindowsErrorText::getStatusText;
using testing::EndsWith;
using testing::Not;
using testing::StartsWith;
using testing::StrEq;

constexpr const char* NO_STATUS_TEXT =
    "Retrieval of error message for NTSTATUS error code failed: \r\n";

// ntdll's message table is there on Windows; wine's ntdll has none, and the text
// then says so, followed by the reason of the failed lookup.
TEST(WindowsErrorTextTest, StatusTextIsTheSystemsDescriptionOrSaysWhyNot) {
    const std::string text = getStatusText(static_cast<long>(0xC000000DL));  // invalid parameter
    ASSERT_FALSE(text.empty());
    EXPECT_THAT(text, Not(EndsWith("\n")));
    if (text.starts_with(NO_STATUS_TEXT)) {
        EXPECT_GT(text.size(), std::string(NO_STATUS_TEXT).size());
        EXPECT_THAT(text, Not(StartsWith(std::string(NO_STATUS_TEXT) + "system error")));
    }
}

TEST(WindowsErrorTextTest, LastErrorTextIsTheSystemsDescriptionOrTheNumber) {
    Quendo::Platform::setLastSystemError(Quendo::Platform::ERROR_PATH_NOT_FOUND);
    const std::string known = getLastErrorText();
    EXPECT_FALSE(known.empty());
    EXPECT_THAT(known, Not(StartsWith("system error")));
    EXPECT_THAT(known, Not(EndsWith("\n")));

    Quendo::Platform::setLastSystemError(0x2000FFFF);  // a customer code without a message
    EXPECT_THAT(getLastErrorText(), StrEq("system error 536936447"));
}

}  // namespace
