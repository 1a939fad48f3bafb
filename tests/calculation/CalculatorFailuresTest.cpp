// Whole calculations over an in-memory file system: folders that vanish or may
// not be read, listings that break down, entries that cannot be read, memory that
// runs out, hard links, and roots resolved in that file system rather than on the
// disk.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "calculation/AsyncFileSizeCalculator.h"
#include "calculation/CalculationStrategy.h"
#include "platform/ErrorCodes.h"
#include "tests/calculation/TestEntries.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/NativePath.h"
#include "tests/support/RecordingLogger.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::KuvoOnlineCheck;
using AsyncFileSizeCalculator::TAsyncFileSizeCalculator;
using ::testing::Each;
using ::testing::ElementsAreArray;
using ::testing::SizeIs;
using ::testing::StartsWith;

constexpr std::uint32_t OFFLINE = 0x1000;

class CalculatorFailuresTest : public ::testing::Test {
protected:
    // /q/ a.pdf(1000)  sub/ b.txt(200) c.txt(30)  late/ d.txt(4)
    // /o/ e.txt(50000)
    // The Quendo folder is /q/; the other sources are /o/ and a folder that is
    // missing before the walk starts (it adds nothing and is no failure).
    void SetUp() override {
        addTree(fs);
        user->setQuendoDir(nativePath("/q/"));
        user->setKuvoOnlineDirs(nativePaths({"/o/", "/missing/"}));
    }

    static void addTree(TFakeFileSystem& tree) {
        tree.addFile("/q/a.pdf", 1000);
        tree.addFile("/q/sub/b.txt", 200);
        tree.addFile("/q/sub/c.txt", 30);
        tree.addFile("/q/late/d.txt", 4);
        tree.addFile("/o/e.txt", 50000);
    }

    // Runs a whole calculation over fs; it must finish without breaking down.
    Common::TAsyncFileWalkStatusRef run(TAsyncFileSizeCalculator& calculator) {
        calculator.start();
        for (int i = 0; i < 3000 && !calculator.getStatus()->isFinished(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto status = calculator.getStatus();
        EXPECT_TRUE(status->isFinished());
        EXPECT_FALSE(status->isAborted()) << status->getAbortReason();
        return status;
    }

    TAsyncFileSizeCalculator calculator() { return calculator(fs); }
    TAsyncFileSizeCalculator calculator(const TFakeFileSystem& tree) {
        return TAsyncFileSizeCalculator(
            user, std::make_shared<CalculationStrategy::TCalculationStrategy>(filter), logger,
            tree);
    }

    TFakeFileSystem fs;
    std::shared_ptr<TTestFilter> filter = std::make_shared<TTestFilter>();
    std::shared_ptr<InfoContainer::TUserInfo> user = std::make_shared<InfoContainer::TUserInfo>();
    std::shared_ptr<TRecordingLogger> logger = std::make_shared<TRecordingLogger>();
};

// Every failure is counted, logged with its path and code, and passed over: the
// rest of the folder, the folders after it and the other roots are still counted.
TEST_F(CalculatorFailuresTest, FailuresAreCountedAndTheWalkGoesOn) {
    const struct {
        const char* what;
        std::function<void(TFakeFileSystem&)> inject;
        std::uint64_t quendoBytes;
        std::uint64_t otherBytes;
        std::vector<std::string> paths;
        std::string logged;
    } cases[] = {
        // Listed in /q/, gone when its own listing is opened.
        {"folder vanishes mid-walk",
         [](auto& f) { f.failOpen("/q/sub", Platform::ERROR_PATH_NOT_FOUND); },
         1004,
         50000,
         {"/q/sub/"},
         "Error visiting '" + nativePath("/q/sub/") + "': 3, skipping ..."},
        {"folder may not be read",
         [](auto& f) { f.failOpen("/q/sub", Platform::ERROR_ACCESS_DENIED); },
         1004,
         50000,
         {"/q/sub/"},
         "Error visiting '" + nativePath("/q/sub/") + "': 5, skipping ..."},
        // What was listed before the breakdown counts; the breakdown names no path.
        {"listing breaks down mid-way",
         [](auto& f) { f.failListingAfter("/q/sub", 1, Platform::ERROR_IO_DEVICE); },
         1204,
         50000,
         {},
         "Error visiting '': 1117, skipping ..."},
        {"entry cannot be read",
         [](auto& f) { f.failEntry("/q/sub/b.txt", Platform::ERROR_ACCESS_DENIED); },
         1034,
         50000,
         {"/q/sub/b.txt"},
         "Error visiting '" + nativePath("/q/sub/b.txt") + "': 5, skipping ..."},
        {"another root may not be read",
         [](auto& f) { f.failOpen("/o", Platform::ERROR_ACCESS_DENIED); },
         1234,
         0,
         {"/o/"},
         "Error visiting '" + nativePath("/o/") + "': 5, skipping ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFakeFileSystem tree;
        addTree(tree);
        c.inject(tree);
        logger = std::make_shared<TRecordingLogger>();
        auto calc = calculator(tree);
        const auto status = run(calc);
        EXPECT_EQ(status->getQuendoOrgFileSize().get(), c.quendoBytes);
        EXPECT_EQ(status->getAdditionalOrgFileSize().get(), c.otherBytes);
        EXPECT_EQ(calc.getUnreadableFolders().count, 1u);
        EXPECT_EQ(calc.getUnreadableFolders().paths, nativePaths(c.paths));
        EXPECT_THAT(logger->messages(LoggingCommon::LOG_LEVEL_ERROR), ElementsAreArray({c.logged}));
        EXPECT_EQ(tree.openListings(), 0);
    }
}

// Memory that runs out while a folder is read breaks the calculation down: no
// result, however many folders were counted before, and no unreadable folder.
TEST_F(CalculatorFailuresTest, RunningOutOfMemoryBreaksTheCalculationDown) {
    for (const char* folder : {"/q/sub", "/o"}) {
        SCOPED_TRACE(folder);
        TFakeFileSystem tree;
        addTree(tree);
        tree.failAllocation(folder);
        auto calc = calculator(tree);
        calc.start();
        ASSERT_TRUE(calc.waitUntilFinished(std::chrono::seconds(15)));
        const auto status = calc.getStatus();
        EXPECT_TRUE(status->isAborted());
        EXPECT_EQ(status->getAbortReason(), Common::ABORT_REASON_OUT_OF_MEMORY);
        EXPECT_FALSE(status->getQuendoOrgFileSize().isPresent());
        EXPECT_EQ(calc.getUnreadableFolders().count, 0u);
        EXPECT_EQ(tree.openListings(), 0);
    }
}

// Three links to one file count it once, in the Quendo folder where its walk meets
// it first; the other links add to no sum and are tallied where they were met.
TEST_F(CalculatorFailuresTest, HardLinkedFileCountsOnce) {
    constexpr std::uint64_t tenMB = 10'000'000;
    fs.addHardLinks({"/q/sub/big.dat", "/q/late/big.dat", "/o/big.dat"}, tenMB);
    auto calc = calculator();
    const auto status = run(calc);
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 1234u + tenMB);
    EXPECT_EQ(status->getAdditionalOrgFileSize().get(), 50000u);
    EXPECT_EQ(status->getCurrentFilesProcessed(), 6u);
    EXPECT_EQ(status->getTotalFilesExamined(), 6u);
    const auto details = calc.getDetails();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->furtherLinks.quendo, (CalculationDetails::TFileSum{1, tenMB}));
    EXPECT_EQ(details->furtherLinks.additional, (CalculationDetails::TFileSum{1, tenMB}));
    EXPECT_EQ(details->countedQuendoBytes, 1234u + tenMB);
}

// A file counts when the rules keep any of its links, whichever the walk meets
// first; left out by all of them, it is in the ledger once.
TEST_F(CalculatorFailuresTest, HardLinkCountsWhenAnyLinkIsKept) {
    constexpr std::uint64_t size = 7000;
    using CalculationDetails::TFileSum;
    const struct {
        const char* what;
        std::vector<std::string> excluded;
        std::uint64_t quendoBytes, otherBytes;
        std::uint32_t processed;
        TFileSum ledger, quendoLinks, otherLinks;
    } cases[] = {
        {"all kept", {}, 1234 + size, 50000, 6, {}, {1, size}, {1, size}},
        {"first left out", {"/q/sub/f.dat"}, 1234 + size, 50000, 6, {}, {1, size}, {1, size}},
        {"later left out", {"/q/late/f.dat"}, 1234 + size, 50000, 6, {}, {1, size}, {1, size}},
        {"all left out",
         {"/q/sub/f.dat", "/q/late/f.dat", "/o/f.dat"},
         1234 + size,
         50000,
         5,
         {1, size},
         {1, size},
         {1, size}},
        {"kept in another root only",
         {"/q/sub/f.dat", "/q/late/f.dat"},
         1234,
         50000 + size,
         6,
         {},
         {2, 2 * size},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFakeFileSystem tree;
        addTree(tree);
        tree.addHardLinks({"/q/sub/f.dat", "/q/late/f.dat", "/o/f.dat"}, size);
        const auto excluded = nativePaths(c.excluded);
        filter->excludedFiles = {excluded.begin(), excluded.end()};
        auto calc = calculator(tree);
        const auto status = run(calc);
        EXPECT_EQ(status->getQuendoOrgFileSize().get(), c.quendoBytes);
        EXPECT_EQ(status->getAdditionalOrgFileSize().get(), c.otherBytes);
        EXPECT_EQ(status->getCurrentFilesProcessed(), c.processed);
        const auto details = calc.getDetails();
        ASSERT_NE(details, nullptr);
        TFileSum ledger;
        for (const auto& row : details->exclusions) {
            ledger.files += row.files();
            ledger.bytes += row.bytes();
        }
        EXPECT_EQ(ledger, c.ledger);
        EXPECT_EQ(details->furtherLinks.quendo, c.quendoLinks);
        EXPECT_EQ(details->furtherLinks.additional, c.otherLinks);
        // Counted, left out and further links together: every byte listed once.
        EXPECT_EQ(details->countedQuendoBytes + details->countedAdditionalBytes + ledger.bytes,
                  1234u + 50000u + size);
    }
}

// A link left out with its folder and taken back leaves the folder's entry in the
// ledger with the files that stay left out.
TEST_F(CalculatorFailuresTest, HardLinkTakenBackFromAnExcludedFolder) {
    fs.addHardLinks({"/q/sub/f.dat", "/q/late/f.dat"}, 7000);
    filter->excludedFolders = {nativePath("/q/sub")};
    auto calc = calculator();
    const auto status = run(calc);
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 1234u + 7000u);
    EXPECT_EQ(status->getCurrentFilesProcessed(), 4u);
    const auto details = calc.getDetails();
    ASSERT_NE(details, nullptr);
    ASSERT_THAT(details->excludedFolders, SizeIs(1));
    EXPECT_EQ(details->excludedFolders[0].path, nativePath("/q/sub"));
    EXPECT_EQ(details->excludedFolders[0].size, (CalculationDetails::TFileSum{2, 230}));
    ASSERT_THAT(details->exclusions, SizeIs(1));
    EXPECT_EQ(details->exclusions[0].quendo, (CalculationDetails::TFileSum{2, 230}));
    EXPECT_EQ(details->furtherLinks.quendo, (CalculationDetails::TFileSum{1, 7000}));
}

// Every failure counts, but only the first few paths are kept.
TEST_F(CalculatorFailuresTest, KeepsTheFirstUnreadablePathsAndCountsAll) {
    constexpr std::size_t kept = AsyncFileSizeCalculator::TUnreadableFolders::UNREADABLE_PATHS_KEPT;
    for (std::size_t i = 0; i < kept + 2; ++i) {
        const std::string folder = "/q/locked" + std::to_string(i);
        fs.addFile(folder + "/x.txt", 7);
        fs.failOpen(folder, Platform::ERROR_ACCESS_DENIED);
    }
    auto calc = calculator();
    const auto status = run(calc);
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 1234u);
    EXPECT_EQ(calc.getUnreadableFolders().count, kept + 2);
    EXPECT_THAT(calc.getUnreadableFolders().paths, SizeIs(kept));
    EXPECT_THAT(calc.getUnreadableFolders().paths, Each(StartsWith(nativePath("/q/locked"))));
}

// Roots are examined and resolved in the calculator's file system: a root given
// as a link is followed, a file root counts through its resolved path, and a
// folder reached twice counts once.
TEST_F(CalculatorFailuresTest, RootsAreResolvedInTheGivenFileSystem) {
    fs.addFolderLink("/l", "/o");
    using V = std::vector<std::string>;
    const V cases[] = {
        {"/l/"},
        {"/l/e.txt"},
        {"/o/", "/l/"},
        {"/l/", "/o/e.txt", "/missing/"},
    };
    for (const auto& dirs : cases) {
        SCOPED_TRACE(::testing::PrintToString(dirs));
        user->setKuvoOnlineDirs(nativePaths(dirs));
        auto calc = calculator();
        const auto status = run(calc);
        EXPECT_EQ(status->getQuendoOrgFileSize().get(), 1234u);
        EXPECT_EQ(status->getAdditionalOrgFileSize().get(), 50000u);
        EXPECT_EQ(calc.getUnreadableFolders().count, 0u);
    }
}

TEST_F(CalculatorFailuresTest, OfflineFilesAreIgnored) {
    fs.addFile("/q/cloud.pdf", 999, OFFLINE);
    auto calc = calculator();
    const auto status = run(calc);
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 1234u);
    EXPECT_EQ(status->getTotalFilesExamined(), 5u);
    EXPECT_EQ(status->getCurrentFilesProcessed(), 5u);
}

// The folders the walk does not enter are measured in the same file system.
TEST_F(CalculatorFailuresTest, MeasuresLinkedFoldersInTheGivenFileSystem) {
    fs.addFolderLink("/q/link", "/o");
    auto calc = calculator();
    calc.setMeasureExcluded(true);
    run(calc);
    const auto details = calc.getDetails();
    ASSERT_NE(details, nullptr);
    ASSERT_THAT(details->excludedFolders, SizeIs(1));
    EXPECT_EQ(details->excludedFolders[0].path, nativePath("/q/link"));
    EXPECT_EQ(details->excludedFolders[0].size, (CalculationDetails::TFileSum{1, 50000}));
}

}  // namespace
}  // namespace Quendo::Testing
