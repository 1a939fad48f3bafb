// The snapshot that tells why a calculation broke down stays the last one, also
// when publishing the finished snapshot is what failed. That fails only when memory
// runs out, so this test binary replaces the global allocation functions: a walk
// thread can ask for its next allocation to fail.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include "calculation/AsyncFileSizeCalculator.h"
#include "calculation/InfoContainer.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TempDir.h"

namespace {

thread_local bool tFailNextAllocation = false;

}  // namespace

// Every replaceable form without alignment is replaced, so that all of them pair
// malloc with free (a sanitizer's own forms would not match ours); the compiler
// cannot see that the memory operator delete frees came from operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (tFailNextAllocation) {
        tFailNextAllocation = false;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

#pragma GCC diagnostic pop

namespace Quendo::Testing {
namespace {

using namespace Quendo::KuvoOnlineCheck;

// Keeps every file and estimates each at one byte.
class TKeepEverythingStrategy final : public Common::ICalculationStrategy {
public:
    Common::IOptional<std::uint64_t> getCompressedFileSize(
        const Common::IWin32FindData&) const override {
        return {};
    }
    bool getIsExcluded(const Common::IWin32FindData&, bool) const override { return false; }
    Common::TExclusion getExclusion(const Common::IWin32FindData&) const override { return {}; }
    std::uint64_t estimateCompressedSize(const Common::IWin32FindData&) const override { return 1; }
    Common::IOptional<Common::TCalculationResultsRef> getFinalResult(
        const Common::IAsyncFileWalkStatus&) const override {
        return {};
    }
};

TEST(StatusBreakdownTest, BrokenDownSnapshotIsTheLastOne) {
    TTempDir tmp;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) tmp.writeFile(name, 10);
    auto user = std::make_shared<InfoContainer::TUserInfo>();
    user->setQuendoDir(tmp.path() + "/");
    auto logger = std::make_shared<TRecordingLogger>();
    // The closing tables' last line comes right before the finished snapshot.
    logger->setListener([](LoggingCommon::eLOG_LEVEL, const std::string& message) {
        if (message.starts_with("Total files:")) tFailNextAllocation = true;
    });
    AsyncFileSizeCalculator::TAsyncFileSizeCalculator calculator(
        user, std::make_shared<TKeepEverythingStrategy>(), logger);
    calculator.start();
    for (int i = 0; i < 3000 && !calculator.getStatus()->isFinished(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Give a later snapshot, if one were published, the time to appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const auto status = calculator.getStatus();
    EXPECT_TRUE(status->isFinished());
    EXPECT_TRUE(status->isAborted());
    EXPECT_EQ(status->getAbortReason(), KuvoOnlineCheck::Common::ABORT_REASON_OUT_OF_MEMORY);
    EXPECT_THAT(logger->messages(LoggingCommon::LOG_LEVEL_ERROR),
                ::testing::Contains("Exception caught while updating calculation status."));
}

}  // namespace
}  // namespace Quendo::Testing
