// Explanations of single paths: what they say about the paths of a generated
// installation, and that they agree with a calculation of it on every file.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "calculation/CalculationStrategy.h"
#include "calculation/PathExplanation.h"
#include "calculation/RecommendationCalculator.h"
#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "framework/lang/AsciiText.h"
#include "platform/Resources.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/Links.h"
#include "tests/support/NativePath.h"
#include "tests/support/QuendoInstallation.h"
#include "tests/support/TempDir.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::KuvoOnlineCheck;
using CalculationDetails::TFileSum;
using Common::eExclusionCause;
using PathExplanation::eVerdict;
using PathExplanation::TPathExplainer;
using PathExplanation::TPathExplanation;

// Sets up a generated installation with one further source and judges both with the embedded
// filter. The user info and the strategy share one filter object, so the explainer and the
// calculator work from the same rules.
class PathExplanationTest : public ::testing::Test {
protected:
    PathExplanationTest() {
        const auto document = Platform::findResource("KOLFILTER_JSON_FILE");
        // The filter is created for this Quendo folder; the excluded folders it reports are full
        // paths below it. A test with another installation needs a filter of its own.
        auto filter = KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory(nullptr)
                          .createFilterFromString(*document, temp / "Quendo/");
        user->setQuendoDir(temp / "Quendo/");
        // Has to follow setQuendoDir(), which resets the list of folders to the Quendo folder
        // alone.
        user->setKuvoOnlineDirs({temp / "Weitere/"});
        user->setKuvoOnlineFilter(filter);
        strategy = std::make_shared<CalculationStrategy::TCalculationStrategy>(filter);
    }

    // Takes a path relative to the temporary folder and builds a new explainer for each call, so
    // no explanation can depend on an earlier one.
    TPathExplanation explain(const std::string& relative) const {
        return TPathExplainer(user, strategy).explain(temp / relative);
    }

    // The declaration order matters: installation is constructed from temp, and user must exist
    // before the constructor's body fills it. The strategy needs the filter and is therefore made
    // in that body.
    TTempDir temp;
    TQuendoInstallation installation{temp};
    std::shared_ptr<InfoContainer::TUserInfo> user = std::make_shared<InfoContainer::TUserInfo>();
    std::shared_ptr<CalculationStrategy::TCalculationStrategy> strategy;
};

TEST_F(PathExplanationTest, NamesTheRuleAndThePattern) {
    // A rule does not imply exclusion: QdVerFibu.dll is COUNTED and still names the rule that
    // keeps it. Mavrek.exe would meet "*.exe", but its excluded folder is the cause given, so
    // folders are judged before file rules. Excluded folders match as the beginning of the path
    // text: "prog" also covers "Programme/Notiz.txt".
    const struct {
        std::string path;
        eVerdict verdict;
        eExclusionCause cause;
        std::string rule;
        std::string pattern;
    } cases[] = {
        {"Quendo/Daten/Fibu/setup.exe", eVerdict::EXCLUDED, eExclusionCause::FILE_RULE,
         "Programm- und Arbeitsdateien", "*.exe"},
        {"Quendo/Sicherung/FIBU_2024-06-30.DSI", eVerdict::EXCLUDED, eExclusionCause::FILE_RULE,
         "Datensicherungen", "^FIBU.+\\.(DSI|SSI|AZI)$"},
        {"Quendo/Daten/Lohn/MLohn 2010.zip", eVerdict::EXCLUDED, eExclusionCause::FILE_RULE,
         "Lohnarchive", "^M.*2010.*\\.zip$"},
        {"Quendo/Daten/Fibu/PrivateSxS/manifest.xml", eVerdict::EXCLUDED,
         eExclusionCause::FOLDER_RULE, "Private Assemblies", "PrivateSxS"},
        {"Quendo/Daten/Fibu/PrivateSxS", eVerdict::EXCLUDED, eExclusionCause::FOLDER_RULE,
         "Private Assemblies", "PrivateSxS"},
        {"Quendo/Daten/Fibu/PrivateSxS/Eigene/behalten.txt", eVerdict::COUNTED,
         eExclusionCause::NONE, "", ""},
        {"Quendo/Mavrek/Prog/Mavrek.exe", eVerdict::EXCLUDED, eExclusionCause::EXCLUDED_FOLDER, "",
         "mavrek/prog"},
        {"Quendo/Programme/Notiz.txt", eVerdict::EXCLUDED, eExclusionCause::EXCLUDED_FOLDER, "",
         "prog"},
        {"Quendo/Daten/Archiv", eVerdict::EXCLUDED, eExclusionCause::LINK, "", ""},
        {"Quendo/Daten/Fibu/QdVerFibu.dll", eVerdict::COUNTED, eExclusionCause::NONE,
         "Versionskennungen", "QdVerFibu"},
        {"Weitere/install.exe", eVerdict::EXCLUDED, eExclusionCause::FILE_RULE,
         "Programm- und Arbeitsdateien", "*.exe"},
    };
    // Excluded folders are reported as full paths in lower case, while the table holds only their
    // end. "mavrek/prog" becomes the lowered Quendo folder followed by "mavrek/prog" with the
    // system's delimiters.
    const std::string lowerQuendo = System::AsciiText::lowerAsciiText(temp / "Quendo/");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const TPathExplanation explanation = explain(c.path);
        EXPECT_EQ(explanation.verdict, c.verdict);
        EXPECT_EQ(explanation.cause, c.cause);
        EXPECT_EQ(explanation.rule, c.rule);
        EXPECT_EQ(explanation.pattern, c.cause == eExclusionCause::EXCLUDED_FOLDER
                                           ? lowerQuendo + nativePath(c.pattern)
                                           : c.pattern);
        // Tells the installation from the further source: true for the rows under "Quendo/", false
        // for "Weitere/install.exe".
        EXPECT_EQ(explanation.inside, c.path.starts_with("Quendo/"));
    }
}

// A link to a file is left out as a link, whatever rule its name meets.
TEST_F(PathExplanationTest, LinkToAFileIsLeftOutAsALink) {
    if (!installation.fileLink) {
        GTEST_SKIP() << "this system lists a link to a file as the file it names";
    }
    // The name would meet "*.exe", as setup.exe does above. The empty rule and pattern show that
    // the link was decisive before the file rules had their turn.
    const TPathExplanation link = explain("Quendo/Daten/QFibu.exe");
    EXPECT_EQ(link.verdict, eVerdict::EXCLUDED);
    EXPECT_EQ(link.cause, eExclusionCause::LINK);
    EXPECT_EQ(link.rule, "");
    EXPECT_EQ(link.pattern, "");
}

TEST_F(PathExplanationTest, CountedFileWithRateAndEstimate) {
    const TPathExplanation pdf = explain("Quendo/Daten/Dokumente/Rechnung 2024-017.pdf");
    EXPECT_EQ(pdf.verdict, eVerdict::COUNTED);
    EXPECT_EQ(pdf.source, installation.quendo);
    // The rate is reported bare; the factor 1.3 enters only the estimate. 245,760 × 0.62 is
    // 152,371.2, and times 1.3 it is 198,082.56. Rounding gives 198,083, where cutting off the
    // fraction would give 198,082.
    EXPECT_DOUBLE_EQ(pdf.rate, 0.62);
    EXPECT_EQ(pdf.originalBytes, 245'760u);
    EXPECT_EQ(pdf.compressedBytes, 198'083u);  // 245,760 × 0.62 × 1.3, to the nearest byte
    // A file of the further source gets a rate as well, but names that source and is not inside
    // the installation.
    const TPathExplanation picture = explain("Weitere/Fotos/Urlaub.jpg");
    EXPECT_EQ(picture.source, installation.further);
    EXPECT_FALSE(picture.inside);
    EXPECT_DOUBLE_EQ(picture.rate, 0.91);
}

TEST_F(PathExplanationTest, PathsTheWalkDoesNotCount) {
    // The file exists, but a link below the source leads to it and the walk does not follow links.
    // The explanation names that link, so a user can see where the walk stopped.
    const TPathExplanation behind = explain("Quendo/Daten/Archiv/alt.pdf");
    EXPECT_EQ(behind.verdict, eVerdict::NOT_REACHED);
    EXPECT_EQ(behind.notFollowed, installation.link);
    // This file exists but lies under neither source.
    EXPECT_EQ(explain("Archiv/alt.pdf").verdict, eVerdict::OUTSIDE);
    EXPECT_EQ(explain("Quendo/Fehlt.txt").verdict, eVerdict::MISSING);
    // This path lies under neither source and is still MISSING rather than OUTSIDE: existence is
    // settled first.
    EXPECT_EQ(explain("Fehlt/auch.txt").verdict, eVerdict::MISSING);
}

// Reached through a link above it, a path is explained as the walk lists it.
TEST_F(PathExplanationTest, PathThroughALinkIsExplainedAsTheWalkListsIt) {
    // This link lies above the source, not below it as Archiv does. Resolving it leads into the
    // installation, so the result is an ordinary verdict with the resolved path instead of
    // NOT_REACHED.
    makeFolderLink(installation.quendo, temp / "Verknuepft");
    const TPathExplanation explanation = explain("Verknuepft/Daten/Fibu/setup.exe");
    EXPECT_EQ(explanation.path, temp / "Quendo/Daten/Fibu/setup.exe");
    EXPECT_EQ(explanation.verdict, eVerdict::EXCLUDED);
    EXPECT_TRUE(explanation.inside);
}

// The links above a path are resolved in the file system the explainer was given,
// not on the disk: a tree that exists only in memory is explained through its link.
TEST_F(PathExplanationTest, ResolvesLinksInTheGivenFileSystem) {
    TFakeFileSystem fs;
    fs.addFolder("/nirgends/");
    fs.addFolder("/nirgends/Quendo/Daten/");
    fs.addFile("/nirgends/Quendo/Daten/Brief.pdf", 1000);
    fs.addFolderLink("/nirgends/Verknuepft", "/nirgends/Quendo/");
    const auto document = Platform::findResource("KOLFILTER_JSON_FILE");
    // The fixture's filter is tied to the temporary folder, so this tree gets its own filter, user
    // info and strategy. No further folders are set: the Quendo folder is the only source.
    auto filter = KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory(nullptr)
                      .createFilterFromString(*document, nativePath("/nirgends/Quendo/"));
    auto inMemory = std::make_shared<InfoContainer::TUserInfo>();
    inMemory->setQuendoDir(nativePath("/nirgends/Quendo/"));
    inMemory->setKuvoOnlineFilter(filter);
    const auto inMemoryStrategy =
        std::make_shared<CalculationStrategy::TCalculationStrategy>(filter);

    // The third argument replaces the file system the explainer otherwise uses. If links were
    // resolved on the disk, this path would not be found there.
    const TPathExplanation explanation =
        TPathExplainer(inMemory, inMemoryStrategy, fs)
            .explain(nativePath("/nirgends/Verknuepft/Daten/Brief.pdf"));
    EXPECT_EQ(explanation.path, nativePath("/nirgends/Quendo/Daten/Brief.pdf"));
    EXPECT_EQ(explanation.verdict, eVerdict::COUNTED);
    EXPECT_TRUE(explanation.inside);
    EXPECT_EQ(explanation.originalBytes, 1000u);
}

// Every file explained, summed as the calculation sums: the same ledger, the same
// compressed sums, the same number of counted files.
TEST_F(PathExplanationTest, AgreesWithTheCalculationOnEveryFile) {
    RecommendationCalculator::TRecommendationCalculator calculator(user, strategy, nullptr);
    calculator.startCalculation();
    // The calculation runs on its own thread, so the test polls for its end, at most 3000 × 5 ms,
    // about 15 seconds of waiting. Sums and details are read only after this loop.
    for (int i = 0; i < 3000 && !calculator.getStatus()->isFinished(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto status = calculator.getStatus();
    const auto details = calculator.getDetails();
    // Ends the test here if there are no details, since the rows are read through this pointer
    // below.
    ASSERT_NE(details, nullptr);

    const TPathExplainer explainer(user, strategy);
    // Keyed by cause and rule name, as the calculation's rows are. The first sum is for the Quendo
    // folder, the second for the further source. Causes without a rule, such as links, share the
    // empty name.
    std::map<std::pair<eExclusionCause, std::string>, std::pair<TFileSum, TFileSum>> ledger;
    std::uint64_t quendoCompressed = 0, additionalCompressed = 0, counted = 0;
    for (const std::string& source : {installation.quendo, installation.further}) {
        for (const auto& entry : entriesBelow(source)) {
            const TPathExplanation explanation = explainer.explain(entry.path);
            SCOPED_TRACE(explanation.path);
            if (explanation.verdict == eVerdict::COUNTED) {
                ++counted;
                (explanation.inside ? quendoCompressed : additionalCompressed) +=
                    explanation.compressedBytes;
            } else if (!explanation.isFolder) {
                // A file listed below a source is either counted or excluded. MISSING, OUTSIDE or
                // NOT_REACHED would mean that listing and explainer disagree, and would also put a
                // false row into the ledger. Folders that are not counted are passed over, because
                // the ledger sums files.
                ASSERT_EQ(explanation.verdict, eVerdict::EXCLUDED);
                auto& sums = ledger[{explanation.cause, explanation.rule}];
                (explanation.inside ? sums.first : sums.second).add(explanation.originalBytes);
            }
        }
    }
    // The number of files covers both sources together, while the compressed sums are compared for
    // each one.
    EXPECT_EQ(counted, status->getCurrentFilesProcessed());
    EXPECT_EQ(quendoCompressed, status->getQuendoFileSize().get());
    EXPECT_EQ(additionalCompressed, status->getAdditionalFileSize().get());
    // The loop below looks only from the calculation's rows into the ledger. Equal sizes are
    // needed as well, or a row that only the explanations produced would go unnoticed.
    ASSERT_EQ(ledger.size(), details->exclusions.size());
    for (const auto& row : details->exclusions) {
        SCOPED_TRACE(row.rule);
        const auto it = ledger.find({row.cause, row.rule});
        ASSERT_NE(it, ledger.end());
        EXPECT_EQ(it->second.first, row.quendo);
        EXPECT_EQ(it->second.second, row.additional);
    }
}

}  // namespace
}  // namespace Quendo::Testing
