// Judging the files of one folder's contents: sums by extension (also for a folder
// of more extensions than the judge's table starts with, and across folders judged
// one after the other), files left out by reason, links left to the walk.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "calculation/CalculationStrategy.h"
#include "calculation/FolderJudgement.h"
#include "calculation/filter/KuvoOnlineFilterFactory.h"
#include "platform/Resources.h"
#include "tests/calculation/TestEntries.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::KuvoOnlineCheck;
using FolderJudgement::TFolderJudge;
using Quendo::System::IO::FolderPrefetcher::TFolderContents;

TFolderContents folderOf(const std::string& prefix, const std::vector<std::string>& names,
                         std::uint32_t linkCount = 1, std::uint32_t attributes = 0) {
    TFolderContents contents;
    contents.prefix = prefix;
    for (const auto& name : names) {
        contents.items.push_back({contents.names.size(), name.size(), 10, attributes, 0, linkCount,
                                  Platform::TFileIdentity{}});
        contents.names += name;
    }
    return contents;
}

std::string describe(const FolderJudgement::TFolderJudgement& judgement) {
    std::ostringstream text;
    text << judgement.files << " " << judgement.processed << " " << judgement.originalBytes << " "
         << judgement.compressedBytes << ";";
    for (const auto& sum : judgement.extensions) {
        text << " " << sum.extension << "=" << sum.originalBytes << "/" << sum.compressedBytes;
    }
    text << ";";
    for (const auto& excluded : judgement.excluded) {
        const auto& e = excluded.exclusion;
        text << " " << static_cast<int>(e.cause) << ":" << (e.rule ? e.rule->getName() : "-") << ":"
             << e.excludedFolder << "=" << excluded.sum.files;
    }
    return text.str();
}

TEST(FolderJudgementTest, SumsByExtensionAndReasonAndLeavesLinksToTheWalk) {
    auto filter = std::make_shared<TTestFilter>();
    filter->excludedFiles = {"/q/a/x.exe", "/q/a/y.exe"};
    const CalculationStrategy::TCalculationStrategy strategy(filter);
    const FolderJudgement::TJudgeSettings settings{&strategy, true, true};
    const std::atomic<bool> abort{false};
    TFolderJudge judge;

    // 600 names under 300 extensions: the table grows while the folder is judged.
    std::vector<std::string> names = {"x.exe", "y.exe", "plain", "z."};
    for (int i = 0; i < 600; ++i)
        names.push_back("f" + std::to_string(i) + ".e" + std::to_string(i % 300));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const auto judgement = judge.judge(folderOf("/q/a/", names), settings, abort);
        EXPECT_EQ(judgement->files, names.size());
        EXPECT_EQ(judgement->processed, names.size() - 2);
        ASSERT_EQ(judgement->excluded.size(), 1u);
        EXPECT_EQ(judgement->excluded[0].sum.files, 2u);
        std::map<std::string, std::uint64_t> bytes;
        for (const auto& sum : judgement->extensions) {
            EXPECT_TRUE(bytes.emplace(sum.extension, sum.originalBytes).second) << sum.extension;
        }
        EXPECT_EQ(bytes.size(), 302u);  // "" and "." beside the 300
        EXPECT_EQ(bytes[".e7"], 20u);
        EXPECT_EQ(bytes[""], 10u);
        // A small folder after the large one shares none of its extensions.
        const auto small = judge.judge(folderOf("/q/b/", {"a.e7", "b.e7"}), settings, abort);
        ASSERT_EQ(small->extensions.size(), 1u);
        EXPECT_EQ(small->extensions[0].originalBytes, 20u);
    }

    const auto linked = judge.judge(folderOf("/q/c/", {"l1.txt", "l2.txt"}, 2), settings, abort);
    EXPECT_TRUE(linked->hasFiles);
    EXPECT_EQ(linked->files, 0u);
    EXPECT_EQ(linked->linked, (std::vector<std::uint32_t>{0, 1}));
}

// Files of a listing whose names are plain are decided by name, with the rules
// prepared for the folder; the judgement is the one of deciding each file as its path.
TEST(FolderJudgementTest, FilesDecidedByNameAsByPath) {
    const auto text = Platform::findResource("KOLFILTER_JSON_FILE");
    ASSERT_TRUE(text);
    const std::string top = nativePath("/srv/quendo/");
    const auto filter = KuvoOnlineFilter::KuvoOnlineFilterFactory::TKuvoOnlineFilterFactory(nullptr)
                            .createFilterFromString(*text, top);
    const CalculationStrategy::TCalculationStrategy strategy(filter);
    const FolderJudgement::TJudgeSettings settings{&strategy, true, true};
    const std::atomic<bool> abort{false};
    const std::vector<std::string> names = {
        "Datei 1.docx",        "SETUP.EXE",       "b.dll",      "QdVerFibu.dll",
        "~$Brief.docx",        "FIBU2020.DSI",    "M_2012.zip", "Datei 2.zip",
        "xPrivateSxSy.txt",    "quendo",          "noext",      "a.verylongextension",
        "a.verylongextension", "\xC3\x84rger.ISO"};
    struct TCase {
        std::string folder;
        std::uint32_t attributes;
    };
    const TCase cases[] = {
        {top + nativePath("Daten/"), 0},
        {top, 0},
        {nativePath("/srv/"), 0},
        {top + nativePath("PrivateSxS/"), 0},
        {top + nativePath("Daten/"), Platform::FILE_ATTRIBUTE_REPARSE_POINT},
    };
    TFolderJudge byName, byPath;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.folder);
        TFolderContents listed = folderOf(c.folder, names, 1, c.attributes);
        listed.plainNames = true;
        const TFolderContents asPaths = folderOf(c.folder, names, 1, c.attributes);
        EXPECT_EQ(describe(*byName.judge(listed, settings, abort)),
                  describe(*byPath.judge(asPaths, settings, abort)));
    }
}

// Each file counts under the part of its name from the last dot, with the strategy's
// factor for that extension, whatever its length and however many folders before
// met it: judged folder after folder, the sums are those of taking each name apart.
TEST(FolderJudgementTest, ExtensionsAreTheNamesFromTheLastDot) {
    auto filter = std::make_shared<TTestFilter>();
    const CalculationStrategy::TCalculationStrategy strategy(filter);
    const FolderJudgement::TJudgeSettings settings{&strategy, true, true};
    const std::atomic<bool> abort{false};
    const std::vector<std::string> names = {"a.b",
                                            "ab.cdefghi",
                                            "abcdefg.hijklmn",
                                            "abcdefgh.ijklmn",
                                            "x.y.z",
                                            "noext",
                                            "noextensionatall",
                                            ".hidden",
                                            "a.",
                                            "Datei 1.docx",
                                            "Datei 2.DOCX",
                                            "arch.tar.gz",
                                            "\xC3\x84.\xC3\xA4x",
                                            "long.extension1",
                                            "long.extension2",
                                            "12345678.pdf",
                                            "1234567.pdf",
                                            ".12345678",
                                            "a.jpeg"};
    TFolderJudge judge;
    for (int folder = 0; folder < 4; ++folder) {
        SCOPED_TRACE(folder);
        // Each folder lists the names in another order.
        std::vector<std::string> listed(names.begin() + folder, names.end());
        listed.insert(listed.end(), names.begin(), names.begin() + folder);
        const auto judgement = judge.judge(
            folderOf(nativePath("/q/f" + std::to_string(folder) + "/"), listed), settings, abort);
        std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> expected, actual;
        for (const std::string& name : listed) {
            const auto dot = name.rfind('.');
            const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
            auto& [original, compressed] = expected[extension];
            original += 10;
            compressed += Common::estimateAtFactor(10, *strategy.getExtensionFactor(extension));
        }
        for (const auto& sum : judgement->extensions) {
            EXPECT_TRUE(
                actual.emplace(sum.extension, std::pair(sum.originalBytes, sum.compressedBytes))
                    .second)
                << sum.extension;
        }
        EXPECT_EQ(actual, expected);
    }
}

}  // namespace
}  // namespace Quendo::Testing
