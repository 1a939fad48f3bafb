/*
 * Sends one slot through three builds that yield nothing and then one that succeeds, to show that
 * a failed first use can be tried again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <system_error>

#include "framework/diagnostics/ConstructOnFirstUse.h"
#include "framework/lang/Exceptions.h"

namespace {

using Quendo::System::EArgumentNilException;
using Quendo::System::Utils::ConstructOnFirstUse::TConstructOnFirstUse;
using Quendo::System::Utils::ConstructOnFirstUse::TStaticSlot;

TEST(ConstructOnFirstUseTest, FailuresOfTheBuildPassThroughAndLeaveTheSlotEmpty) {
    TStaticSlot<std::shared_ptr<int>> slot;
    // A system error of the build is not taken for a failure of the loader lock.
    EXPECT_THROW(TConstructOnFirstUse::getInstance(
                     slot,
                     []() -> std::shared_ptr<int> {
                         throw std::system_error(std::make_error_code(std::errc::io_error));
                     }),
                 std::system_error);
    // The braces pass an empty builder, which is refused before anything is stored.
    EXPECT_THROW(TConstructOnFirstUse::getInstance(slot, {}), EArgumentNilException);
    // A builder that answers a null pointer is no error. The result is merely not present, so the
    // last call still runs its own builder and gets 3.
    EXPECT_FALSE(
        TConstructOnFirstUse::getInstance(slot, [] { return std::shared_ptr<int>(); }).isPresent());
    EXPECT_FALSE(slot.isFilled());
    EXPECT_EQ(
        *TConstructOnFirstUse::getInstance(slot, [] { return std::make_shared<int>(3); }).get(), 3);
}

}  // namespace
