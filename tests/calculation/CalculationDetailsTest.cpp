// The details a calculation keeps beside its sums, on a generated installation with
// the embedded filter document: the exclusion ledger, the excluded folders, the
// largest folders and file types, and the folders measured on request.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "calculation/CalculationStrategy.h"
#include "calculation/FolderMeasurement.h"
#include "calculation/RecommendationCalculator.h"
#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "framework/lang/AsciiText.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "tests/support/Links.h"
#include "tests/support/QuendoInstallation.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::KuvoOnlineCheck;
using CalculationDetails::TCalculationDetails;
using CalculationDetails::TFileSum;
using Common::eExclusionCause;
using ::testing::ElementsAre;

// Runs a real calculation on an installation that is generated anew for each test, so the expected
// figures below can be exact byte counts. A test calls calculate(), which builds the filter from
// the embedded document, runs the background walk to its end and returns the details. The final
// status stays in the fixture, because the tests check the details against the sums of the same
// walk.
class CalculationDetailsTest : public ::testing::Test {
protected:
    // The details of a calculation of the installation and the further source.
    std::shared_ptr<const TCalculationDetails> calculate(bool measureExcluded = false) {
        const auto document = Platform::findResource("KOLFILTER_JSON_FILE");
        auto filter = KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory(nullptr)
                          .createFilterFromString(*document, temp / "Quendo/");
        auto user = std::make_shared<InfoContainer::TUserInfo>();
        // The trailing slash matches the folder given to the filter above, so the walk and the
        // exclusion rules refer to the same installation.
        user->setQuendoDir(temp / "Quendo/");
        user->setKuvoOnlineDirs({temp / "Weitere/"});
        RecommendationCalculator::TRecommendationCalculator calculator(
            user, std::make_shared<CalculationStrategy::TCalculationStrategy>(filter), nullptr);
        // Must be set before the start, since it decides whether this run also measures the
        // folders it leaves out.
        calculator.setMeasureExcluded(measureExcluded);
        // Before the start there are no details at all, which is a null pointer and not an empty
        // object.
        EXPECT_EQ(calculator.getDetails(), nullptr);
        calculator.startCalculation();
        // Polls up to 3000 times with 5 ms between, so a calculation that hangs holds the test for
        // some 15 seconds and not forever.
        for (int i = 0; i < 3000 && !calculator.getStatus()->isFinished(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Kept in a member because the calculator ends with this method, while the tests still
        // need the sums of its walk.
        status = calculator.getStatus();
        EXPECT_FALSE(status->isAborted()) << status->getAbortReason();
        return calculator.getDetails();
    }

    // The order of these two members matters: the installation is built inside temp, so temp has
    // to be constructed first and destroyed last.
    TTempDir temp;
    TQuendoInstallation installation{temp};
    Common::TAsyncFileWalkStatusRef status;
};

// Every examined file is either in the ledger or counted, in both groups.
TEST_F(CalculationDetailsTest, LedgerAndCountedBytesAddUpToEveryFileExamined) {
    const auto details = calculate();
    ASSERT_NE(details, nullptr);
    TFileSum quendo, additional;
    // With the rows that the next test expects, the Quendo side adds up to 5,801,514 + 1,032,768 +
    // 700,000 + 655,360 + 5,000 + 800 + 162 = 8,195,604 excluded bytes.
    for (const auto& row : details->exclusions) {
        quendo.files += row.quendo.files;
        quendo.bytes += row.quendo.bytes;
        additional.files += row.additional.files;
        additional.bytes += row.additional.bytes;
    }
    // The expected totals come from a separate count of the files on disk, so a file that the walk
    // lost or counted twice shows up as a difference.
    const TFileTotals inQuendo = filesBelow(installation.quendo);
    const TFileTotals inFurther = filesBelow(installation.further);
    EXPECT_EQ(quendo.bytes + details->countedQuendoBytes, inQuendo.bytes);
    EXPECT_EQ(additional.bytes + details->countedAdditionalBytes, inFurther.bytes);
    // The files are compared for both groups together, because the status has a single number of
    // processed files for them.
    EXPECT_EQ(quendo.files + additional.files + status->getCurrentFilesProcessed(),
              inQuendo.files + inFurther.files);
    // The original sizes include the excluded files, so they equal the totals on disk without
    // adding the ledger.
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), inQuendo.bytes);
    EXPECT_EQ(status->getAdditionalOrgFileSize().get(), inFurther.bytes);
}

TEST_F(CalculationDetailsTest, LedgerHasOneRowPerRuleThatLeftSomethingOut) {
    const auto details = calculate();
    ASSERT_NE(details, nullptr);
    struct TExpected {
        eExclusionCause cause;
        TFileSum quendo;
        TFileSum additional;
    };
    // The row with the empty rule gathers the folders excluded by path: 3 + 1 + 1 + 1 files and
    // 3,501,014 + 2,000,000 + 300,000 + 500 = 5,801,514 bytes, the sizes listed per folder in the
    // next test.
    const std::map<std::string, TExpected> expected = {
        {"", {eExclusionCause::EXCLUDED_FOLDER, {6, 5'801'514}, {}}},
        {"Programm- und Arbeitsdateien",
         {eExclusionCause::FILE_RULE, {2, 1'032'768}, {1, 100'000}}},
        {"DVD-Abbilder", {eExclusionCause::FILE_RULE, {1, 700'000}, {}}},
        {"Datensicherungen", {eExclusionCause::FILE_RULE, {1, 655'360}, {}}},
        {"Lohnarchive", {eExclusionCause::FILE_RULE, {1, 5'000}, {}}},
        {"Private Assemblies", {eExclusionCause::FOLDER_RULE, {1, 800}, {}}},
        {"Sperr-, Lizenz-, Sprach- und Layoutdateien", {eExclusionCause::FILE_RULE, {1, 162}, {}}},
    };
    std::map<std::string, TExpected> rows;
    // Starts at the largest value so that the first row passes; after that each row may equal the
    // one before but not exceed it.
    std::uint64_t previous = UINT64_MAX;
    for (const auto& row : details->exclusions) {
        EXPECT_LE(row.bytes(), previous) << "largest first";
        previous = row.bytes();
        // The link row is checked here and kept out of the map, so the comparison of sizes below
        // holds with or without such a row.
        if (row.cause == eExclusionCause::LINK) {
            EXPECT_EQ(row.quendo, (TFileSum{1, 0}));  // the link to a file
            continue;
        }
        rows[row.rule] = {row.cause, row.quendo, row.additional};
    }
    // Equal sizes together with the lookup of each expected rule also rule out additional,
    // unexpected rows.
    ASSERT_EQ(rows.size(), expected.size());
    for (const auto& [rule, want] : expected) {
        SCOPED_TRACE(rule);
        ASSERT_TRUE(rows.contains(rule));
        const TExpected& got = rows.at(rule);
        EXPECT_EQ(got.cause, want.cause);
        EXPECT_EQ(got.quendo, want.quendo);
        EXPECT_EQ(got.additional, want.additional);
    }
}

// Each excluded subtree once, with what was left out below it; the link last and
// without size, as nothing behind it was walked.
TEST_F(CalculationDetailsTest, ExcludedFoldersAreListedOnceWithTheirSizes) {
    const auto details = calculate();
    ASSERT_NE(details, nullptr);
    std::vector<std::string> listed;
    for (const auto& folder : details->excludedFolders) {
        // Cuts off the installation path and the delimiter after it, then uses forward slashes, so
        // one list of expected names serves each platform.
        std::string relative = folder.path.substr(installation.quendo.size() + 1);
        std::replace(relative.begin(), relative.end(), Platform::PATH_DELIMITER, '/');
        listed.push_back(relative + " " +
                         (folder.size ? std::to_string(folder.size->files) + "/" +
                                            std::to_string(folder.size->bytes)
                                      : "-"));
    }
    EXPECT_THAT(listed,
                ElementsAre("Mavrek/Prog 3/3501014", "Prog 1/2000000", "Hilfe 1/300000",
                            "Daten/Fibu/PrivateSxS 1/800", "Programme 1/500", "Daten/Archiv -"));
    EXPECT_EQ(details->excludedFolders[0].cause, eExclusionCause::EXCLUDED_FOLDER);
    // A folder excluded by its path has no named rule; its rule is that path in lower case.
    EXPECT_EQ(details->excludedFolders[0].rule,
              System::AsciiText::lowerAsciiText(temp / "Quendo/Mavrek/Prog"));
    EXPECT_EQ(details->excludedFolders[3].rule, "Private Assemblies");
    EXPECT_EQ(details->excludedFolders.back().cause, eExclusionCause::LINK);
    // The link without a size is enough to make this true.
    EXPECT_TRUE(details->hasUnmeasuredFolders());
}

TEST_F(CalculationDetailsTest, MeasuringOnRequestGivesTheLinkItsSize) {
    const auto details = calculate(true);
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->hasUnmeasuredFolders());
    const auto link = std::find_if(details->excludedFolders.begin(), details->excludedFolders.end(),
                                   [&](const auto& f) { return f.path == installation.link; });
    ASSERT_NE(link, details->excludedFolders.end());
    EXPECT_EQ(link->size, (TFileSum{TQuendoInstallation::BEHIND_LINK_FILES,
                                    TQuendoInstallation::BEHIND_LINK_BYTES}));
    // Measured, not counted: the sums stay those of the walk.
    EXPECT_EQ(status->getQuendoOrgFileSize().get(), filesBelow(installation.quendo).bytes);
}

TEST_F(CalculationDetailsTest, LargestFoldersAndTypesByCompressedSize) {
    const auto details = calculate();
    ASSERT_NE(details, nullptr);
    // Checked with ASSERT because the lines below index into the list, which is cut at
    // LARGEST_KEPT entries.
    ASSERT_EQ(details->largestFolders.size(), TCalculationDetails::LARGEST_KEPT);
    EXPECT_EQ(details->largestFolders[0].name, temp / "Quendo/Daten/Fibu");
    // Buchungen.db (0.1) + QdVerFibu.dll (0.3) + Index.ds1 (0.4), each × 1.3; the
    // excluded files of the folder add to its original size only.
    EXPECT_EQ(details->largestFolders[0].compressedBytes, 520'000u + 1'597u + 520u);
    // The 1,000,000 and 32,768 bytes are the excluded ones; they make up the 1,032,768 bytes that
    // the ledger shows for two files under "Programm- und Arbeitsdateien".
    EXPECT_EQ(details->largestFolders[0].originalBytes,
              4'000'000u + 4'096 + 1'000'000 + 32'768 + 1'000);
    for (std::size_t i = 1; i < details->largestFolders.size(); ++i) {
        EXPECT_GE(details->largestFolders[i - 1].compressedBytes,
                  details->largestFolders[i].compressedBytes);
    }
    ASSERT_FALSE(details->largestTypes.empty());
    // Pictures of both groups, whatever the letter case of their extension.
    EXPECT_EQ(details->largestTypes[0].name, ".jpg");
    EXPECT_EQ(details->largestTypes[0].originalBytes, 327'680u + 200'000);
    // Searched by name, as only the first place of the list is fixed by this test.
    const auto png = std::find_if(details->largestTypes.begin(), details->largestTypes.end(),
                                  [](const auto& t) { return t.name == ".png"; });
    ASSERT_NE(png, details->largestTypes.end());
    EXPECT_EQ(png->originalBytes, 65'536u);
}

// A measurement asked to stop leaves the folders without size; a link whose target
// is gone holds nothing; the list is sorted again, the largest first.
TEST(FolderMeasurementTest, StopsWhenAskedAndMeasuresWhatIsThere) {
    const TTempDir temp;
    temp.writeFile("Ziel/a.pdf", 7'000);
    makeFolderLink(temp / "Ziel", temp / "Verweis");
    // "Fehlt" is never created, so this link points nowhere from the beginning.
    makeFolderLink(temp / "Fehlt", temp / "Verwaist");
    TCalculationDetails details;
    // The empty link stands first on purpose: after measuring, 7,000 bytes against 0 must swap the
    // two.
    details.excludedFolders = {{temp / "Verwaist", eExclusionCause::LINK, "", std::nullopt},
                               {temp / "Verweis", eExclusionCause::LINK, "", std::nullopt}};
    // Already set before the call, so the measurement stops before it gives both folders a size.
    std::atomic<bool> abort{true};
    const TCalculationDetails stopped = FolderMeasurement::measureExcludedFolders(details, abort);
    EXPECT_TRUE(stopped.hasUnmeasuredFolders());
    abort = false;
    // Starts again from the same details, which the stopped run left unchanged because it returns
    // its result as a new object.
    const TCalculationDetails measured = FolderMeasurement::measureExcludedFolders(details, abort);
    ASSERT_EQ(measured.excludedFolders.size(), 2u);
    EXPECT_EQ(measured.excludedFolders[0].path, temp / "Verweis");
    EXPECT_EQ(measured.excludedFolders[0].size, (TFileSum{1, 7'000}));
    // A size of zero files and zero bytes is a measured result, unlike the missing size of a
    // folder that was not measured.
    EXPECT_EQ(measured.excludedFolders[1].size, (TFileSum{0, 0}));
}

}  // namespace
}  // namespace Quendo::Testing
