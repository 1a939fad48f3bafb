// Unique log files: the name's parts, new files only, never an existing name, and
// folders that cannot be made.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/logging/Common.h"
#include "framework/logging/LogUtility.h"
#include "platform/FileSystem.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Quendo::System::Logging::Common;
using Quendo::Common::Logging::Utility::TLogUtility;
using Quendo::Platform::ePathKind;
using Quendo::Platform::getPathKind;
using Quendo::Testing::TTempDir;

// Built from local calendar time, so the names carry 14-05-2024 whatever time zone the machine is
// in.
const TDateTime MAY_14 = dateTimeFromLocalTime(
    std::chrono::local_days{std::chrono::year{2024} / 5 / 14} + std::chrono::hours{9});

TEST(LogUtilityTest, NameIsComputerProcessDateContextAndRandomDigits) {
    struct TCase {
        std::string computer;
        TDateTime timestamp;
        std::string context;
        // Shown as four upper-case hexadecimal digits with the low byte first: 0x1A2B becomes 2B1A
        // and 0x00FF becomes FF00.
        std::uint16_t random;
        std::string expected;
    };
    // The date counts days from 30 December 1899, so 2.0 is 1 January 1900. Not-a-number has no
    // date and gives zeros instead of failing. Empty computer and context leave their places
    // empty.
    const TCase cases[] = {
        {"pc1.example.org", MAY_14, "Kuvo$Online", 0x1A2B,
         "[pc1.example.org][4711][14-05-2024]Kuvo$Online[2B1A].log"},
        {"", MAY_14, "", 0x00FF, "[][4711][14-05-2024][FF00].log"},
        {"pc", 2.0, "c", 0, "[pc][4711][01-01-1900]c[0000].log"},
        {"pc", std::numeric_limits<double>::quiet_NaN(), "c", 0xFFFF,
         "[pc][4711][00-00-0000]c[FFFF].log"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLogUtility::getLogFileName(4711, c.computer, c.timestamp, c.context, c.random),
                  c.expected);
    }
}

TEST(LogUtilityTest, CreatesNewEmptyFilesWithDifferentNamesInANewFolder) {
    const TTempDir dir;
    const std::string folder = dir / "logs/app/";
    const std::regex NAME(R"(\[pc1\]\[4711\]\[14-05-2024\]ctx\[[0-9A-F]{4}\]\.log)");
    std::set<std::string> paths;
    for (int i = 0; i < 20; ++i) {
        // All twenty calls pass the same arguments, so only the four digits can tell the files
        // apart.
        auto file = TLogUtility::getUniqueLogFile(folder, 4711, "pc1", true, MAY_14, "ctx");
        ASSERT_TRUE(file.isPresent());
        const auto& found = file.get();
        EXPECT_TRUE(found.handle.isValid());
        // std::regex: GoogleTest's own expressions on Windows know no brackets.
        ASSERT_TRUE(found.path.starts_with(folder)) << found.path;
        // regex_match must cover the whole rest of the path, so extra text before or after the
        // name fails too.
        EXPECT_TRUE(std::regex_match(found.path.substr(folder.size()), NAME)) << found.path;
        EXPECT_EQ(std::filesystem::file_size(found.path), 0U);
        paths.insert(found.path);
    }
    EXPECT_EQ(paths.size(), 20U);
}

TEST(LogUtilityTest, ThreadsCreatingFilesAtOnceGetDistinctFiles) {
    const TTempDir dir;
    constexpr int THREADS = 4;
    constexpr int FILES = 25;
    // One list per thread, all made before the threads start, so each thread fills its own without
    // a lock.
    std::vector<std::vector<std::string>> paths(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The thread number is captured by value, because the loop changes t while the thread
        // runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < FILES; ++i) {
                auto file = TLogUtility::getUniqueLogFile(dir.path(), 1, "pc", true, MAY_14, "c");
                // A call that gave no file is left out here and shows up as a total below 100.
                if (file.isPresent()) paths[t].push_back(file.get().path);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Two threads given the same path would collapse into one element, leaving fewer than 4 * 25 =
    // 100.
    std::set<std::string> distinct;
    for (const auto& list : paths) distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), std::size_t{THREADS * FILES});
}

TEST(LogUtilityTest, AFolderWithoutTrailingDelimiterIsUsedAsAFolder) {
    const TTempDir dir;
    auto file = TLogUtility::getUniqueLogFile(dir / "logs", 1, "pc", false, MAY_14, "");
    ASSERT_TRUE(file.isPresent());
    // Were the delimiter not added, the path would begin with "logs[pc][1]", beside the folder
    // instead of in it.
    EXPECT_TRUE(file.get().path.starts_with(dir / "logs/[pc][1]"));
}

TEST(LogUtilityTest, NoFileWhereTheFolderCannotBeMade) {
    const TTempDir dir;
    dir.writeFile("file");
    // A folder below a file, a file in the folder's place, and no folder name at all.
    for (const std::string& folder : {dir / "file/logs/", dir / "file", std::string()}) {
        EXPECT_FALSE(TLogUtility::getUniqueLogFile(folder, 1, "pc", true, MAY_14, "c").isPresent())
            << folder;
    }
    EXPECT_EQ(getPathKind(dir / "file"), ePathKind::FILE);
}

TEST(LogUtilityTest, AnExistingNameIsNeverOverwritten) {
    const TTempDir dir;
    // Takes the names for the numbers 0 to MAX_ATTEMPTS - 1 in advance. Process, computer, date
    // and context must equal those of the call below, or its names would not collide with these.
    for (std::uint32_t r = 0; r < TLogUtility::MAX_ATTEMPTS; ++r) {
        const std::string name =
            TLogUtility::getLogFileName(1, "pc", MAY_14, "c", static_cast<std::uint16_t>(r));
        std::ofstream(dir / name) << "x";
    }
    EXPECT_FALSE(TLogUtility::getUniqueLogFile(dir.path(), 1, "pc", true, MAY_14, "c").isPresent());
    // A file added would raise the count, and one emptied or rewritten would change the sum of
    // sizes, so the two together show that nothing was touched.
    std::uintmax_t total = 0;
    std::uintmax_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        total += entry.file_size();
        ++files;
    }
    EXPECT_EQ(files, TLogUtility::MAX_ATTEMPTS);
    EXPECT_EQ(total, TLogUtility::MAX_ATTEMPTS);  // every file still holds its byte
}

}  // namespace
