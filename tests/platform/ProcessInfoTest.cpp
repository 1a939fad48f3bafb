/*
 * Checks what a process can learn about itself: when it was created, the numbers of its threads,
 * and which module file an address belongs to. Each answer is held against a second source, such
 * as the system clock, a freshly started thread or the path of the executable. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/DelayLoad.h"
#include "platform/PathText.h"
#include "platform/Process.h"
#include "platform/ProcessInfo.h"

namespace {

using namespace Quendo::Platform;

// 100-nanosecond units from 1601-01-01 to a point of the system clock.
std::uint64_t fileTimeOf(std::chrono::system_clock::time_point when) {
    using TFileTimeUnits = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    const auto sinceUnixEpoch =
        std::chrono::duration_cast<TFileTimeUnits>(when.time_since_epoch()).count();
    // 11644473600 seconds lie between 1601 and 1970; times 10000000 they become the same
    // 100-nanosecond units as the count added to them.
    return static_cast<std::uint64_t>(sinceUnixEpoch) + 11644473600ULL * 10000000ULL;
}

TEST(ProcessInfoTest, CreationTimeIsAFileTimeOfThePast) {
    std::uint64_t created = 0;
    std::uint32_t error = 0;
    ASSERT_TRUE(processCreationTime(created, error)) << error;
    EXPECT_LE(created, fileTimeOf(std::chrono::system_clock::now()));
    // 2020-01-01 00:00 UTC: a file time counted from 1970 or in seconds would be far off.
    EXPECT_GT(created, 132223104000000000ULL);
    std::uint64_t again = 0;
    ASSERT_TRUE(processCreationTime(again, error));
    // The creation time is fixed for the life of the process, so a second call has to match
    // exactly.
    EXPECT_EQ(again, created);
}

TEST(ProcessInfoTest, ThreadNumbers) {
    // Holds because the tests run on the main thread.
    EXPECT_EQ(currentThreadId(), mainThreadId());
    std::uint32_t other = 0;
    // join() comes before other is read, so the write has finished and the two threads don't race.
    std::thread([&] { other = currentThreadId(); }).join();
    EXPECT_NE(other, mainThreadId());
    EXPECT_NE(other, 0U);
}

// Only its address matters: it lies in the test program's own module.
const int kDataInThisProgram = 0;

TEST(ProcessInfoTest, ModulePathsOfTheProgramAndOfASharedLibrary) {
    std::string path;
    std::uint32_t error = 0;
    ASSERT_TRUE(moduleFilePath(&kDataInThisProgram, path, error));
    EXPECT_EQ(path, executablePath());

    // The address of a library function leads back to the file the library was loaded from.
    const void* cosine = delayLoadProc(KUVO_TEST_MATH_LIBRARY, "cos", error);
    ASSERT_NE(cosine, nullptr);
    ASSERT_TRUE(moduleFilePath(cosine, path, error));
    EXPECT_FALSE(folderOfPath(path).empty()) << path;
    EXPECT_TRUE(samePathText(nameOfPath(path), KUVO_TEST_MATH_LIBRARY)) << path;

    EXPECT_FALSE(moduleFilePath(nullptr, path, error));
    EXPECT_EQ(error, ERROR_MOD_NOT_FOUND);
}

}  // namespace
