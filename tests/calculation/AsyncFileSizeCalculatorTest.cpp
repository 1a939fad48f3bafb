// The background calculator on generated trees: sums, classification, links,
// single-file roots, abort, breakdown and diagnostics.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "calculation/AsyncFileSizeCalculator.h"
#include "calculation/CalculationStrategy.h"
#include "calculation/RecommendationCalculator.h"
#include "framework/lang/DisplayText.h"
#include "framework/lang/Utf8.h"
#include "tests/calculation/TestEntries.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/Links.h"
#include "tests/support/NativePath.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/SystemNames.h"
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
        // one folder where names ignore case (Windows), two on POSIX
        {{"/Q/", "/q/"}, Quendo::Platform::NAMES_IGNORE_CASE ? V{"/Q"} : V{"/Q", "/q"}},
        {{"/", "/q/"}, {"/"}},
        {{"/srv/a/file.txt", "/srv/a/"}, {"/srv/a"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.dirs));
        EXPECT_EQ(normaliseRoots(nativePaths(c.dirs)), nativePaths(c.roots));
    }
}

// A root inside another root is dropped only when that root's walk reaches it: not
// behind a link or a mount point, which the walk does not enter.
TEST(NormaliseRootsTest, KeepsRootsThatTheOuterWalkDoesNotReach) {
    TFakeFileSystem fake;
    fake.addFolder("/q/Daten/plain/deep");
    fake.addFolder("/else");
    fake.addFolderLink("/q/Daten/link", "/else");
    fake.addFile("/q/Daten/file-link", 0, Platform::FILE_ATTRIBUTE_REPARSE_POINT);
    using V = std::vector<std::string>;
    const struct {
        V dirs;
        V roots;
    } cases[] = {
        {{"/q/", "/q/Daten/plain/deep/"}, {"/q"}},
        {{"/q/", "/q/Daten/link/"}, {"/q", "/q/Daten/link"}},
        {{"/q/", "/q/Daten/link/sub/"}, {"/q", "/q/Daten/link/sub"}},
        {{"/q/Daten/link/", "/q/Daten/link/sub"}, {"/q/Daten/link"}},
        {{"/q/", "/q/Daten/file-link"}, {"/q", "/q/Daten/file-link"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.dirs));
        EXPECT_EQ(normaliseRoots(nativePaths(c.dirs), fake), nativePaths(c.roots));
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
        makeFolderLink(tmp / "quendo/sub", tmp / "quendo/link");
        tmp.writeFile("other/d.xyz", 150);
        tmp.writeFile("other/e.txt", 10);
        tmp.writeFile("single.pdf", 100);
        filter->excludedFiles = {tmp / "quendo/X.EXE"};
        filter->excludedFolders = {tmp / "quendo/temp"};
        user->setQuendoDir(tmp / "quendo/");
    }

    // Measures the selection with the fixture's filter; the calculation must not
    // break down.
    Common::TAsyncFileWalkStatusRef measure() {
        TAsyncFileSizeCalculator calculator(
            user, std::make_shared<CalculationStrategy::TCalculationStrategy>(filter), logger);
        auto status = runToEnd(calculator);
        EXPECT_FALSE(status->isAborted()) << status->getAbortReason();
        return status;
    }

    // Else/ a.txt(3000) sub/b.txt(4000), reached as quendo/sub/else (a relative link).
    void linkElseBelowSub() {
        tmp.writeFile("Else/a.txt", 3000);
        tmp.writeFile("Else/sub/b.txt", 4000);
        makeFolderLink(nativePath("../../Else"), tmp / "quendo/sub/else");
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

// The closing tables go only to a logger that takes their level.
TEST_F(CalculatorTest, DiagnosticsAreBuiltOnlyForTheLevelsTheLoggerTakes) {
    using Level = LoggingCommon::eLOG_LEVEL;
    const struct {
        Level level;
        bool infos;
        bool debugs;
    } cases[] = {
        {LoggingCommon::LOG_LEVEL_DEBUG, true, true},
        {LoggingCommon::LOG_LEVEL_INFO, true, false},
        {LoggingCommon::LOG_LEVEL_WARN, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        logger = std::make_shared<TRecordingLogger>();
        logger->setLevel(c.level);
        measure();
        EXPECT_EQ(!logger->messages(LoggingCommon::LOG_LEVEL_INFO).empty(), c.infos);
        EXPECT_EQ(!logger->messages(LoggingCommon::LOG_LEVEL_DEBUG).empty(), c.debugs);
    }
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

// The installation reached through a link while the real folder is selected too:
// its files count once, as the Quendo folder's.
TEST_F(CalculatorTest, QuendoFolderReachedThroughALinkIsCountedOnce) {
    tmp.writeFile("data/q/Stand.ini", 100);
    tmp.writeFile("data/q/Mavrek/Prog/ident.mk", 200);
    tmp.writeFile("data/q/Daten/a.txt", 300);
    tmp.writeFile("data/other.txt", 50);
    makeFolderLink(tmp / "data", tmp / "alias");
    user->setQuendoDir(tmp / "alias/q/");
    user->setKuvoOnlineDirs({tmp / "data/"});
    const auto status = measure();
    EXPECT_EQ(status->getTotalFilesExamined(), 4u);
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 600u);
    EXPECT_EQ(status->getAdditionalOrgFileSize().get(), 50u);
}

// A root that lies inside the Quendo folder as written, but is a link that the
// folder's walk does not follow, is measured as a further source.
TEST_F(CalculatorTest, RootBehindALinkInsideAnotherRootIsMeasured) {
    linkElseBelowSub();
    user->setKuvoOnlineDirs({tmp / "quendo/", tmp / "quendo/sub/else/"});
    const auto status = measure();
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 3950u);
    EXPECT_EQ(status->getAdditionalOrgFileSize().get(), 7000u);
}

// A root that is a link to a file inside another root is measured as the file.
TEST_F(CalculatorTest, FileRootBehindALinkInsideAnotherRootIsMeasured) {
    linkElseBelowSub();
    tmp.writeFile("single/target.pdf", 5000);
    if (!makeFileLink(tmp / "single/target.pdf", tmp / "quendo/sub/file-link.pdf")) {
        GTEST_SKIP() << "this system lists a link to a file as the file it names";
    }
    user->setKuvoOnlineDirs(
        {tmp / "quendo/", tmp / "quendo/sub/else/", tmp / "quendo/sub/file-link.pdf"});
    const auto status = measure();
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 3950u);
    // The link to a file is measured as the file it names, not as a link entry.
    EXPECT_EQ(status->getAdditionalOrgFileSize().get(), 12000u);
    EXPECT_EQ(status->getAdditionalFileSize().get(),
              estimate(3000, 0.4) + estimate(4000, 0.4) + estimate(5000, 0.62));
}

// A file root whose folder another root's walk listed already, here under another
// name, is not counted again; one reached only through a link is.
TEST_F(CalculatorTest, FileRootInAFolderThatWasWalkedIsNotCountedAgain) {
    makeFolderLink(tmp / "other", tmp / "alias");
    user->setKuvoOnlineDirs({tmp / "alias/d.xyz", tmp / "other/", tmp / "single.pdf"});
    const auto status = measure();
    EXPECT_EQ(status->getAdditionalOrgFileSize().get(), 150u + 10 + 100);
}

// A file system mounted below the Quendo folder is not entered by its walk; named
// as a source of its own, it is measured.
TEST_F(CalculatorTest, FileSystemMountedBelowAnotherRootIsMeasured) {
    tmp.makeFolder("quendo/sub/disk");
    const auto mount = TScratchMount::ramDisk(tmp / "quendo/sub/disk");
    if (!mount.isMounted()) GTEST_SKIP() << "no permission to mount here";
    tmp.writeFile("quendo/sub/disk/data.txt", 6000);
    user->setKuvoOnlineDirs({tmp / "quendo/", tmp / "quendo/sub/disk/"});
    const auto status = measure();
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), 3950u);
    EXPECT_EQ(status->getAdditionalOrgFileSize().get(), 6000u);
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
    Common::TExclusion getExclusion(const Common::IWin32FindData&) const override { return {}; }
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

// A waiter wakes when the final snapshot appears, also a broken-down one.
TEST_F(CalculatorTest, WaitingForTheEndWakesOnTheFinalSnapshot) {
    using namespace std::chrono_literals;
    const std::shared_ptr<const Common::ICalculationStrategy> strategies[] = {
        std::make_shared<CalculationStrategy::TCalculationStrategy>(filter),
        std::make_shared<TFailingStrategy>()};
    for (const auto& strategy : strategies) {
        TAsyncFileSizeCalculator calculator(user, strategy, logger);
        EXPECT_FALSE(calculator.waitUntilFinished(1ms));  // not started
        calculator.start();
        ASSERT_TRUE(calculator.waitUntilFinished(60s));
        EXPECT_TRUE(calculator.getStatus()->isFinished());
    }
}

// A folder name cannot split a log entry or steer the terminal that shows it: names
// are escaped, and wide characters keep the columns of the tables.
TEST_F(CalculatorTest, NamesInTheLogAreEscaped) {
    const auto& lineBreak = BREAK_IN_NAME;
    const auto& control = STEER_IN_NAME;
    tmp.writeFile("quendo/zwei" + lineBreak.character + "Zeilen/a.t" + control.character, 1000);
    tmp.writeFile("quendo/\xE6\xBC\xA2\xE5\xAD\x97/b.txt", 1000);
    measure();
    using Quendo::System::DisplayText::displayWidth;
    bool escapedRow = false;
    bool wideRow = false;
    for (const auto& message : logger->messages(LoggingCommon::LOG_LEVEL_DEBUG)) {
        for (std::size_t at = message.find('\n'); at != std::string::npos;
             at = message.find('\n', at + 1)) {
            EXPECT_TRUE(at > 0 && message[at - 1] == '\r') << message;
        }
        EXPECT_EQ(message.find(control.character), std::string::npos) << message;
        escapedRow =
            escapedRow || message.starts_with(tmp / ("quendo/zwei" + lineBreak.shown + "Zeilen "));
        if (message.starts_with(tmp / "quendo/\xE6\xBC\xA2\xE5\xAD\x97 ")) {
            wideRow = true;
            EXPECT_EQ(displayWidth(message), 80u + 1 + 11 + 1 + 11) << message;
        }
    }
    EXPECT_TRUE(escapedRow && wideRow)
        << testing::PrintToString(logger->messages(LoggingCommon::LOG_LEVEL_DEBUG));
    EXPECT_THAT(logger->messages(LoggingCommon::LOG_LEVEL_INFO),
                Contains(HasSubstr("Extension: .t" + control.shown + " ")));
}

// Folder names and extensions are cut and padded by characters: a cut never splits
// "ä", and the size columns stay aligned whatever the names hold.
TEST_F(CalculatorTest, DiagnosticsCountCharactersNotBytes) {
    std::string longName;
    for (int i = 0; i < 80; ++i) longName += "\xC3\xA4";  // ä
    tmp.writeFile(
        "quendo/B\xC3\xBC"
        "cher/x.pr\xC3\xBC"
        "f",
        1000);
    tmp.writeFile("quendo/" + longName + "/y.txt", 1000);
    tmp.writeFile("quendo/a" + longName + "/z.txt", 1000);
    measure();

    using Quendo::System::DisplayText::displayWidth;
    using Quendo::System::Utf8::isValidUtf8;
    int rows = 0;
    for (const auto& line : logger->messages(LoggingCommon::LOG_LEVEL_DEBUG)) {
        if (!line.starts_with(tmp.path())) continue;
        ++rows;
        EXPECT_TRUE(isValidUtf8(line)) << line;
        EXPECT_EQ(displayWidth(line), 80u + 1 + 11 + 1 + 11) << line;
        if (line.find(longName.substr(0, 40)) != std::string::npos) {
            EXPECT_EQ(displayWidth(line.substr(0, line.find(" ...") + 4)), 80u) << line;
        }
    }
    EXPECT_EQ(rows, 5);  // temp, sub/deep and the three folders written here
    int extensionRows = 0;
    for (const auto& message : logger->messages(LoggingCommon::LOG_LEVEL_INFO)) {
        if (!message.starts_with("Calculated sizes per extension:")) continue;
        for (std::size_t at = message.find("Extension: "); at != std::string::npos;
             at = message.find("Extension: ", at + 1)) {
            const std::string line = message.substr(at, message.find("\r\n", at) - at);
            EXPECT_EQ(displayWidth(line), 11u + 15 + 1 + 15 + 1 + 15) << line;
            ++extensionRows;
        }
    }
    EXPECT_EQ(extensionRows, 5);  // none, .jpg, .pdf, .prüf and .txt
}

}  // namespace
}  // namespace Quendo::Testing
