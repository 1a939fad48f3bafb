// Exclusion decisions, compression estimates, packages and display texts.

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "calculation/AsyncFileWalkStatus.h"
#include "calculation/CalculationStrategy.h"
#include "calculation/SizeDisplayHelper.h"
#include "tests/calculation/TestEntries.h"
#include "tests/support/NativePath.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::KuvoOnlineCheck;
using CalculationStrategy::TCalculationStrategy;
using Common::TAsyncFileWalkStatus;
using Common::TSizeDisplayHelper;

// Bytes in one GiB, kept as a double so that the package cases can multiply it by fractions such
// as 3.49.
constexpr double GiB = 1073741824.0;

class StrategyTest : public ::testing::Test {
protected:
    // Declared before strategy because members are initialised in declaration order, and
    // strategy's initialiser reads this pointer. Tests change the filter through it after the
    // strategy has been built, and the strategy must see those changes.
    std::shared_ptr<TTestFilter> filter = std::make_shared<TTestFilter>();
    TCalculationStrategy strategy{filter};
};

// Its lookup structures point into its own tables, so a copy that outlived the
// original would read freed memory; the strategy is shared, never copied.
static_assert(!std::is_copy_constructible_v<TCalculationStrategy> &&
              !std::is_copy_assignable_v<TCalculationStrategy>);

// The rows cover upper and lower case, exact extensions, patterns and suffix matches. For example,
// ".xjpg" gets the 0.91 of the picture and media table because of how it ends, while ".xyz"
// matches nothing and falls back to 0.3.
TEST_F(StrategyTest, RateOfAnExtension) {
    const struct {
        const char* extension;
        double rate;
    } cases[] = {
        {".PDF", 0.62},  {".pdf", 0.62},  {"", 0.27},     {".", 0.3},      {".MP4", 0.91},
        {".zip", 0.91},  {".xyz", 0.3},   {".dotx", 0.4}, {".docx", 0.2},  {".DOC", 0.2},
        {".ds", 0.4},    {".dsi", 0.4},   {".DS1", 0.4},  {".d01", 0.45},  {".xg3", 0.05},
        {".ygx", 0.05},  {".txt", 0.4},   {".db", 0.1},   {".jpeg", 0.91}, {".onepkg", 0.4},
        {".xjpg", 0.91}, {".accdb", 0.4}, {".csv", 0.1},  {".ini", 0.85},  {".afo", 0.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_DOUBLE_EQ(strategy.getCompressionRate(c.extension), c.rate);
    }
}

// The strategy's lookups must answer as testing the tables in their order does.
TEST_F(StrategyTest, LookupsAgreeWithTestingTheTablesInOrder) {
    using CalculationInfos::TCalculationInfos;
    const auto office = TCalculationInfos::GetOfficeExtensions();
    const auto pict = TCalculationInfos::GetPictMMExtensions();
    const auto rates = TCalculationInfos::GetCompRates();
    // A deliberately plain linear search that defines the expected answer. The first match wins,
    // so an extension that fits both suffix tables gets 0.4, and the rate table is consulted only
    // after both have failed.
    auto reference = [&](const std::string& ext) {
        std::string lower = ext;
        // Lowers ASCII letters only; bytes outside A to Z stay as they are, independent of the
        // locale.
        for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        for (const auto& e : office)
            if (lower.ends_with(e)) return 0.4;
        for (const auto& e : pict)
            if (lower.ends_with(e)) return 0.91;
        for (const auto& k : rates->keysToArray()) {
            if (k.empty() && ext.empty()) return rates->get(k);
            // A key containing ".*" is treated as a regular expression and sees the extension in
            // its original case, whereas plain keys are compared with the lowered one.
            if (k.find(".*") != std::string::npos) {
                if (System::RegularExpressions::TRegularExpression(k).isMatch(ext))
                    return rates->get(k);
            } else if (!k.empty() && k == lower) {
                return rates->get(k);
            }
        }
        return 0.3;
    };
    std::vector<std::string> extensions = {"", ".", ".X", ".dsx", ".D0", ".XGA", ".yG"};
    // Pattern keys go in as literal text too, which is harmless because both sides are asked about
    // the same string.
    for (const auto& k : rates->keysToArray()) extensions.push_back(k);
    for (const auto& e : office) extensions.push_back("." + e);
    // The extra "Z" makes the extension longer than the table entry, so a lookup that compared
    // whole extensions would disagree with the reference here.
    for (const auto& e : pict) extensions.push_back(".Z" + e);
    // Twice over: the second round meets the extensions this thread looked up before.
    for (int round = 0; round < 2; ++round) {
        for (const auto& ext : extensions) {
            SCOPED_TRACE(ext);
            EXPECT_DOUBLE_EQ(strategy.getCompressionRate(ext), reference(ext));
        }
    }
}

// The estimate is size × rate × 1.3, rounded to whole bytes: 1000000 × 0.62 × 1.3 = 806000 for the
// PDF.
TEST_F(StrategyTest, CompressedSizeIsRoundedHalfToEven) {
    EXPECT_EQ(strategy.getCompressedFileSize(TTestEntry("/q/report.PDF", 1000000)).get(), 806000u);
    EXPECT_EQ(strategy.getCompressedFileSize(TTestEntry("/q/README", 100)).get(), 35u);  // 35.1
    // 0.4 × 1.3 = 0.52: 25 bytes -> 13.0, 1 byte -> 0.52 -> 1, 2.5 rounds to even
    EXPECT_EQ(strategy.getCompressedFileSize(TTestEntry("/q/a.txt", 25)).get(), 13u);
    EXPECT_EQ(strategy.getCompressedFileSize(TTestEntry("/q/a.txt", 1)).get(), 1u);
    // 0.3 × 1.3 = 0.39; 50 bytes -> 19.5 -> 20 (even), 150 bytes -> 58.5 -> 58 (even)
    EXPECT_EQ(strategy.getCompressedFileSize(TTestEntry("/q/a.xyz", 50)).get(), 20u);
    EXPECT_EQ(strategy.getCompressedFileSize(TTestEntry("/q/a.xyz", 150)).get(), 58u);
    // The extension is taken from the name, not from a dotted folder.
    EXPECT_EQ(strategy.getCompressedFileSize(TTestEntry("/q/v1.pdf/noext", 100)).get(), 35u);
    // A folder entry yields no size at all, rather than 0, even though its name ends in a known
    // extension.
    EXPECT_FALSE(strategy.getCompressedFileSize(TTestEntry("/q/folder.pdf", 0, 0x10)).isPresent());
}

TEST_F(StrategyTest, ExclusionAsksTheFilterForTheFolderThenTheFile) {
    filter->excludedFolders = {nativePath("/q/temp")};
    // "/q/sub" is listed as a file on purpose; the folder entry tested below is matched through
    // this list.
    filter->excludedFiles = {nativePath("/q/setup.exe"), nativePath("/q/sub")};
    EXPECT_TRUE(strategy.getIsExcluded(TTestEntry("/q/temp/a.txt", 1), true));
    EXPECT_TRUE(strategy.getIsExcluded(TTestEntry("/q/temp", 0, 0x10), false));
    EXPECT_TRUE(strategy.getIsExcluded(TTestEntry("/q/setup.exe", 1), false));
    // Folder entries are also tested as files.
    EXPECT_TRUE(strategy.getIsExcluded(TTestEntry("/q/sub", 0, 0x10), false));
    // Folder paths are compared whole: excluding "/q/temp" must not catch "/q/temp2", which merely
    // starts with the same text.
    EXPECT_FALSE(strategy.getIsExcluded(TTestEntry("/q/temp2/a.txt", 1), true));
    // Reparse points are always left out.
    EXPECT_TRUE(strategy.getIsExcluded(TTestEntry("/q/link", 0, 0x410), false));
    // An excluded file has no compressed size either, so callers must check isPresent() before
    // using the value.
    EXPECT_FALSE(strategy.getCompressedFileSize(TTestEntry("/q/setup.exe", 100)).isPresent());
    // A file in the root folder asks about the root.
    filter->folderQueries.clear();
    // The result is ignored; what matters is the query recorded by the filter. The list is cleared
    // first so that earlier calls do not show up in the comparison.
    strategy.getIsExcluded(TTestEntry("/top.txt", 1), false);
    EXPECT_EQ(filter->folderQueries, std::vector<std::string>{nativePath("/")});
}

// Sizes act as if rounded to whole GiB with halves going up, then matched to the next package that
// fits: 3.49 counts as 3, but 3.5 counts as 4 and needs 5 GB. Half to even, as used for compressed
// sizes, would turn 100.5 into 100 and pick the wrong package. Above the largest package the
// answer is KOU_NONE, while NaN gets the smallest.
TEST_F(StrategyTest, PackageBoundaries) {
    const struct {
        double gib;
        Common::eKuvoOnlineUnit unit;
    } cases[] = {
        {0, Common::KOU_3_GB},       {1, Common::KOU_3_GB},       {2.99, Common::KOU_3_GB},
        {3.49, Common::KOU_3_GB},    {3.5, Common::KOU_5_GB},     {5.5, Common::KOU_10_GB},
        {54.9, Common::KOU_60_GB},   {100.4, Common::KOU_100_GB}, {100.5, Common::KOU_125_GB},
        {300.4, Common::KOU_300_GB}, {300.5, Common::KOU_NONE},   {NAN, Common::KOU_3_GB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gib);
        EXPECT_EQ(strategy.calculateRecommendedUnit(c.gib * GiB), c.unit);
    }
}

TEST_F(StrategyTest, FinalResultOnlyForAFinishedCalculation) {
    // 2 GiB plus 1.5 GiB lands exactly on the 3.5 GiB boundary, so the 5 GB package is expected.
    // The original size of 10 GiB must not influence the recommendation.
    const std::uint64_t quendo = 2 * 1073741824ULL, additional = 1610612736ULL;  // 3.5 GiB
    const TAsyncFileWalkStatus finished(10, 12, quendo, 5 * quendo, additional, 7, true, false);
    const auto result = strategy.getFinalResult(finished).get();
    EXPECT_EQ(result->getRecommendedUnit(), Common::KOU_5_GB);
    EXPECT_DOUBLE_EQ(result->getQuendoDirSize(), static_cast<double>(quendo));
    EXPECT_DOUBLE_EQ(result->getQuendoOrgDirSize(), 5.0 * quendo);
    EXPECT_DOUBLE_EQ(result->getAdditionalDirsSize(), static_cast<double>(additional));
    EXPECT_DOUBLE_EQ(result->getAdditionalOrgDirsSize(), 7.0);

    EXPECT_FALSE(
        strategy.getFinalResult(TAsyncFileWalkStatus(1, 1, 1, 1, 1, 1, true, true)).isPresent());
    EXPECT_FALSE(
        strategy.getFinalResult(TAsyncFileWalkStatus(1, 1, 1, 1, 1, 1, false, false)).isPresent());
    EXPECT_FALSE(strategy.getFinalResult(TAsyncFileWalkStatus(1, 1, "disk gone")).isPresent());
    // The two sums add up to 2^64, which does not fit in 64 bits. Wrapping to 0 would recommend
    // the smallest package, so an exception is expected instead.
    EXPECT_THROW(strategy.getFinalResult(TAsyncFileWalkStatus(1, 1, ~0ULL, 0, 1, 0, true, false)),
                 System::EIntOverflow);
}

TEST(SnapshotTest, SizesOnlyWhenFinishedAndNotAborted) {
    // The four sizes differ from one another, so a getter returning the wrong field would be
    // noticed.
    const TAsyncFileWalkStatus running(5, 7, 1, 2, 3, 4, false, false);
    EXPECT_EQ(running.getCurrentFilesProcessed(), 5u);
    EXPECT_EQ(running.getTotalFilesExamined(), 7u);
    EXPECT_FALSE(running.getQuendoFileSize().isPresent());
    EXPECT_FALSE(running.getAdditionalOrgFileSize().isPresent());

    const TAsyncFileWalkStatus done(5, 7, 1, 2, 3, 4, true, false);
    EXPECT_EQ(done.getQuendoFileSize().get(), 1u);
    EXPECT_EQ(done.getQuendoOrgFileSize().get(), 2u);
    EXPECT_EQ(done.getAdditionalFileSize().get(), 3u);
    EXPECT_EQ(done.getAdditionalOrgFileSize().get(), 4u);

    // Constructing a status with a reason marks it both finished and aborted, so code polling
    // isFinished() stops on a breakdown too.
    const TAsyncFileWalkStatus broken(5, 7, "no space");
    EXPECT_TRUE(broken.isFinished());
    EXPECT_TRUE(broken.isAborted());
    EXPECT_EQ(broken.getAbortReason(), "no space");
    EXPECT_FALSE(broken.getQuendoOrgFileSize().isPresent());
}

// Units step by 1024 and end at GB, hence "5000.0 GB". A positive size below 1 KB is shown with
// two decimals whatever the precision: 100 / 1024 gives "0.10 KB". Zero and negative values are
// not scaled; they keep the given unit and precision.
TEST(SizeDisplayTest, BeautifiedSizes) {
    const struct {
        double bytes;
        unsigned precision;
        const char* unit;
        const char* separator;
        const char* text;
    } cases[] = {
        {1740, 0, "KB", ".", "2 KB"},    {5000000, 0, "KB", ".", "5 MB"},
        {3 * GiB, 0, "KB", ".", "3 GB"}, {5000 * GiB, 1, "KB", ".", "5000.0 GB"},
        {100, 0, "KB", ".", "0.10 KB"},  {100, 0, "KB", ",", "0,10 KB"},
        {1023, 0, "KB", ".", "1.00 KB"}, {1024, 0, "KB", ".", "1 KB"},
        {1536, 2, "KB", ",", "1,50 KB"}, {0, 0, "KB", ".", "0 KB"},
        {0, 2, "  ", ",", "0,00   "},    {-5, 1, "B", ".", "-5.0 B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            TSizeDisplayHelper::getBeautifiedSizeString(c.bytes, c.precision, c.unit, c.separator),
            c.text);
    }
    // Passes an integer and leaves out the separator; just the leading digit is compared.
    EXPECT_EQ(
        TSizeDisplayHelper::getBeautifiedSizeString(std::uint64_t{1740}, 0, "KB").substr(0, 1),
        "2");
    EXPECT_EQ(Common::getUnitDisplayText(Common::KOU_NONE), "kein");
    EXPECT_EQ(Common::getUnitDisplayText(Common::KOU_25_GB), "25 GB");
    EXPECT_EQ(Common::getUnitDisplayText(Common::KOU_300_GB), "300 GB");
}

}  // namespace
}  // namespace Quendo::Testing
