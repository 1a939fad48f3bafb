/*
 * Checks how characteristics pack into a bit set and how checkpointAccessor reaches the service
 * held by the process-wide locator. The locator is shared by the tests of the process, and one
 * test expects to find the null service there. Tests that swap the service therefore do so under a
 * TRecordingCheckpointScope, whose destructor registers a null service again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/diagnostics/Checkpoints.h"
#include "framework/diagnostics/NullOpService.h"
#include "framework/diagnostics/ServiceLocator.h"
#include "tests/framework/diagnostics/RecordingCheckpointService.h"

namespace {

using Quendo::System::IInterface;
using Quendo::System::typeInfoOf;
using Quendo::System::Utils::Checkpoints::Common::checkpointAccessor;
using Quendo::System::Utils::Checkpoints::Common::eCHECKPOINT_CHARACTERISTIC;
using Quendo::System::Utils::Checkpoints::Common::ESourceCheckpointException;
using Quendo::System::Utils::Checkpoints::Common::ISourceCheckpointService;
using Quendo::System::Utils::Checkpoints::Common::TSourceCheckpointCharacteristics;
using Quendo::System::Utils::Checkpoints::NullOpService::TSourceCheckpointServiceNullOp;
using Quendo::System::Utils::ServiceLocator::getServiceLocator;
using Quendo::Tests::TRecordingCheckpointScope;
using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using enum eCHECKPOINT_CHARACTERISTIC;

TEST(CheckpointCharacteristicsTest, MemberNIsBitN) {
    EXPECT_EQ(TSourceCheckpointCharacteristics{}.getBits(), 0);
    EXPECT_EQ(TSourceCheckpointCharacteristics{REQUIRES_USER_INTERACTION}.getBits(), 0x0001);
    // 0x0202 is 0x0002 plus 0x0200, so the two members sit at bits 1 and 9.
    EXPECT_EQ((TSourceCheckpointCharacteristics{SKIP_STACKTRACING, DELAYED_LOADING}.getBits()),
              0x0202);
    const TSourceCheckpointCharacteristics set{EXCEPTION, STACK_TRACE_DUMP};
    EXPECT_EQ(set.getBits(), 0x0108);
    EXPECT_TRUE(set.contains(STACK_TRACE_DUMP));
    EXPECT_FALSE(set.contains(RAISED_EXCEPTION));
}

TEST(CheckpointAccessorTest, TheProcessStartsWithTheNullService) {
    std::shared_ptr<ISourceCheckpointService> service;
    ASSERT_TRUE(getServiceLocator()->tryResolve(service));
    EXPECT_NE(std::dynamic_pointer_cast<TSourceCheckpointServiceNullOp>(service), nullptr);
    EXPECT_NO_THROW(checkpointAccessor({VERIFY_INVOCATION}, "nobody listens"));
}

TEST(CheckpointAccessorTest, ForwardsToTheRegisteredService) {
    const TRecordingCheckpointScope recording;
    checkpointAccessor({ILLEGAL_CODE_PATH}, "first");
    // An empty set of characteristics is valid, and the checkpoint is still forwarded. ElementsAre
    // below checks the order as well.
    checkpointAccessor({}, "second");
    using TCheckpoint = Quendo::Tests::TRecordingCheckpointService::TCheckpoint;
    EXPECT_THAT(recording.getCheckpoints(),
                ElementsAre(TCheckpoint{{ILLEGAL_CODE_PATH}, "first"}, TCheckpoint{{}, "second"}));
}

class INotACheckpointService : public IInterface {};
class TNotACheckpointService final : public INotACheckpointService {};

TEST(CheckpointAccessorTest, AnObjectThatIsNoCheckpointServiceDoesNotResolve) {
    // Held only for its destructor: the registration below replaces the recording service too, and
    // without the scope the wrong object would stay for later tests.
    const TRecordingCheckpointScope restoresTheNullService;
    getServiceLocator()->registerService(typeInfoOf<ISourceCheckpointService>(),
                                         std::make_shared<TNotACheckpointService>());
    // The locator does hold an object, but it cannot be given out as an ISourceCheckpointService,
    // so the accessor raises instead of dropping the checkpoint silently.
    EXPECT_THAT([] { checkpointAccessor({DELAYED_LOADING}, "lost"); },
                ThrowsMessage<ESourceCheckpointException>(
                    StrEq("Source checkpoint service failed to resolve")));
}

}  // namespace
