// The background calculator on generated trees: sums, classification, links,
// single-file roots, abort, breakdown and diagnostics.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "calculation/AsyncFileSizeCalculator.h"
#include "calculation/CalculationStrategy.h"
#include "calculation/RecommendationCalculator.h"
#include "tests/calculation/TestEntries.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::KuvoOnlineCheck;
using AsyncFileSizeCalculator::normaliseRoots;
using AsyncFileSizeCalculator::TAsyncFileSizeCalculator;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

TEST(NormaliseRootsTest, DropsRootsInsideOtherRootsOnWholeComponents) {
    using V = std::vector<std::string>;
    const struct {
        V dirs;
        V roots;
    } cases[] = {
        {{"/q/", "/q/sub/"}, {"/q"}},
        {{"/q/a/b/", "/q/"}, {"/q"}},  // two levels below, given first
        {{"/q/", "/q/a/", "/q/a/b/c"}, {"/q"}},
        {{"/q", "/qx/", "/q-old"}, {"/q", "/qx", "/q-old"}},
        {{"/q/", "/q"}, {"/q"}},
        {{"/Q/", "/q/"}, {"/Q", "/q"}},  // different folders on POSIX
        {{"/", "/q/"}, {"/"}},
        {{"/srv/a/file.txt", "/srv/a/"}, {"/srv/a"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.dirs));
        EXPECT_EQ(normaliseRoots(c.dirs), c.roots);
    }
}

std::uint64_t estimate(std::uint64_t size, double rate) {
    return static_cast<std::uint64_t>(std::nearbyint(static_cast<double>(size) * (rate * 1.3)));
}

class CalculatorTest : public ::testing::Test {
protected:
    // quendo/ a.pdf(1000) b.txt(333) X.EXE(500, excluded) noext(77)
    //         temp/ t.txt(40) (excluded folder: its files are excluded)
    //         sub/ deep/ c.jpg(2000)  link -> sub (not followed)
    // other/ d.xyz(150) e.txt(10)
    // single.pdf(100)
    void SetUp() override {
        tmp.writeFile("quendo/a.pdf", 1000);
        tmp.writeFile("quendo/b.txt", 333);
        tmp.writeFile("quendo/X.EXE", 500);
        tmp.writeFile("quendo/noext", 77);
        tmp.writeFile("quendo/temp/t.txt", 40);
        tmp.writeFile("quendo/sub/deep/c.jpg", 2000);
        std::filesystem::create_directory_symlink(tmp / "quendo/sub", tmp / "quendo/link");
        tmp.writeFile("other/d.xyz", 150);
        tmp.writeFile("other/e.txt", 10);
        tmp.writeFile("single.pdf", 100);
        filter->excludedFiles = {tmp / "quendo/X.EXE"};
        filter->excludedFolders = {tmp / "quendo/temp"};
        user->setQuendoDir(tmp / "quendo/");
    }

    Common::TAsyncFileWalkStatusRef runToEnd(TAsyncFileSizeCalculator& calculator) {
        calculator.start();
        for (int i = 0; i < 3000 && !calculator.getStatus()->isFinished(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return calculator.getStatus();
    }

    TTempDir tmp;
    std::shared_ptr<TTestFilter> filter = std::make_shared<TTestFilter>();
    std::shared_ptr<InfoContainer::TUserInfo> user = std::make_shared<InfoContainer::TUserInfo>();
    std::shared_ptr<TRecordingLogger> logger = std::make_shared<TRecordingLogger>();
};

TEST_F(CalculatorTest, SumsQuendoAndOtherSourcesSeparately) {
    user->setKuvoOnlineDirs({tmp / "other/", tmp / "quendo/sub/", tmp / "single.pdf"});
    auto strategy = std::make_shared<CalculationStrategy::TCalculationStrategy>(filter);
    TAsyncFileSizeCalculator calculator(user, strategy, logger);
    const auto status = runToEnd(calculator);

    ASSERT_TRUE(status->isFinished());
    ASSERT_FALSE(status->isAborted()) << status->getAbortReason();
    const std::uint64_t quendoCompressed =
        estimate(1000, 0.62) + estimate(333, 0.4) + estimate(77, 0.27) + estimate(2000, 0.91);
    EXPECT_EQ(status->getQuendoFileSize().get(), quendoCompressed);
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 1000u + 333 + 500 + 77 + 40 + 2000);
    EXPECT_EQ(status->getAdditionalFileSize().get(),
              estimate(150, 0.3) + estimate(10, 0.4) + estimate(100, 0.62));
    EXPECT_EQ(status->getAdditionalOrgFileSize().get(), 150u + 10 + 100);
    EXPECT_EQ(status->getCurrentFilesProcessed(), 7u);  // X.EXE and t.txt are excluded
    EXPECT_EQ(status->getTotalFilesExamined(), 9u);     // sub/ counted once, single.pdf once

    EXPECT_THAT(calculator.getExaminedDirs(), Contains(tmp / "quendo/link(Link not followed)"));
    EXPECT_THAT(calculator.getSkippedDirs(), ElementsAre(tmp / "quendo/temp"));

    const auto infos = logger->messages(LoggingCommon::LOG_LEVEL_INFO);
    EXPECT_THAT(infos, Contains("Skipped directories:\r\n" + tmp / "quendo/temp"));
    EXPECT_THAT(infos, Contains("Total files: 9"));
    EXPECT_THAT(infos, Contains(HasSubstr("Extension: .pdf")));
    const auto debugs = logger->messages(LoggingCommon::LOG_LEVEL_DEBUG);
    EXPECT_THAT(debugs, Contains(HasSubstr(tmp / "quendo/sub/deep")));
}

// A folder whose name only begins with the Quendo folder's name is another source,
// also when the Quendo folder is given without its trailing delimiter.
TEST_F(CalculatorTest, QuendoFolderIsComparedByWholePathComponents) {
    tmp.writeFile("quendo2/f.txt", 1000);
    user->setQuendoDir(tmp / "quendo");
    user->setKuvoOnlineDirs({tmp / "quendo2/"});
    auto strategy = std::make_shared<CalculationStrategy::TCalculationStrategy>(filter);
    TAsyncFileSizeCalculator calculator(user, strategy, logger);
    const auto status = runToEnd(calculator);

    ASSERT_TRUE(status->isFinished());
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 1000u + 333 + 500 + 77 + 40 + 2000);
    EXPECT_EQ(status->getAdditionalOrgFileSize().get(), 1000u);
}

TEST_F(CalculatorTest, RecommendationCalculatorTurnsTheFinalSnapshotIntoAResult) {
    auto strategy = std::make_shared<CalculationStrategy::TCalculationStrategy>(filter);
    RecommendationCalculator::TRecommendationCalculator calculator(user, strategy, nullptr);
    EXPECT_FALSE(calculator.getResult().isPresent());
    calculator.startCalculation();
    for (int i = 0; i < 3000 && !calculator.getStatus()->isFinished(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto result = calculator.getResult();
    ASSERT_TRUE(result.isPresent());
    EXPECT_EQ(result.get()->getRecommendedUnit(), Common::KOU_3_GB);
    EXPECT_DOUBLE_EQ(result.get()->getAdditionalOrgDirsSize(), 0.0);
    EXPECT_FALSE(calculator.isCalculationAborted());
}

TEST_F(CalculatorTest, AbortBeforeStartSkipsEveryRoot) {
    auto strategy = std::make_shared<CalculationStrategy::TCalculationStrategy>(filter);
    TAsyncFileSizeCalculator calculator(user, strategy, logger);
    EXPECT_FALSE(calculator.getStatus()->isFinished());
    calculator.abort();
    const auto status = runToEnd(calculator);
    EXPECT_TRUE(status->isFinished());
    EXPECT_TRUE(status->isAborted());
    EXPECT_EQ(status->getTotalFilesExamined(), 0u);
    EXPECT_FALSE(strategy->getFinalResult(*status).isPresent());
    // Nothing inside the Quendo folder was counted: no extension tables, no totals.
    EXPECT_THAT(logger->messages(LoggingCommon::LOG_LEVEL_INFO),
                ElementsAre("Skipped directories:\r\n"));
}

// A strategy whose file decision breaks down.
class TFailingStrategy final : public Common::ICalculationStrategy {
public:
    Common::IOptional<std::uint64_t> getCompressedFileSize(
        const Common::IWin32FindData&) const override {
        throw std::runtime_error("rate table unreadable");
    }
    bool getIsExcluded(const Common::IWin32FindData&, bool) const override { return false; }
    std::uint64_t estimateCompressedSize(const Common::IWin32FindData&) const override {
        throw std::runtime_error("rate table unreadable");
    }
    Common::IOptional<Common::TCalculationResultsRef> getFinalResult(
        const Common::IAsyncFileWalkStatus&) const override {
        return {};
    }
};

TEST_F(CalculatorTest, FailureInTheWalkEndsWithABrokenDownSnapshot) {
    TAsyncFileSizeCalculator calculator(user, std::make_shared<TFailingStrategy>(), logger);
    const auto status = runToEnd(calculator);
    EXPECT_TRUE(status->isFinished());
    EXPECT_TRUE(status->isAborted());
    EXPECT_EQ(status->getAbortReason(), "rate table unreadable");
    EXPECT_THAT(logger->messages(LoggingCommon::LOG_LEVEL_ERROR),
                Contains("rate table unreadable"));
}

TEST_F(CalculatorTest, FoldersThatCannotBeListedAreLoggedAndSkipped) {
    user->setKuvoOnlineDirs({tmp / "missing/"});
    auto strategy = std::make_shared<CalculationStrategy::TCalculationStrategy>(filter);
    TAsyncFileSizeCalculator calculator(user, strategy, logger);
    EXPECT_EQ(calculator.onVisitFailed("/x/", 5),
              System::IO::FilesystemWalker::FILE_VISIT_RESULT_CONTINUE);
    EXPECT_THAT(logger->messages(LoggingCommon::LOG_LEVEL_ERROR),
                ElementsAre("Error visiting '/x/': 5, skipping ..."));
    const auto status = runToEnd(calculator);
    EXPECT_FALSE(status->isAborted());
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 3950u);  // the missing source adds nothing
}

TEST_F(CalculatorTest, OfflineFilesAreIgnored) {
    auto strategy = std::make_shared<CalculationStrategy::TCalculationStrategy>(filter);
    TAsyncFileSizeCalculator calculator(user, strategy, logger);
    calculator.onFileVisit(TTestEntry(tmp / "quendo/cloud.pdf", 999, 0x1000));
    calculator.onFileVisit(TTestEntry(tmp / "quendo/here.pdf", 1000));
    EXPECT_EQ(calculator.getStatus()->getTotalFilesExamined(), 1u);
    EXPECT_EQ(calculator.getStatus()->getCurrentFilesProcessed(), 1u);
}

}  // namespace
}  // namespace Quendo::Testing
