// Judging the files of one folder's contents: sums by extension (also for a folder
// of more extensions than the judge's table starts with, and across folders judged
// one after the other), files left out by reason, links left to the walk.

#include <gtest/gtest.h>

#include <map>

#include "calculation/CalculationStrategy.h"
#include "calculation/FolderJudgement.h"
#include "tests/calculation/TestEntries.h"

namespace Quendo::Testing {
namespace {

using namespace Quendo::KuvoOnlineCheck;
using FolderJudgement::TFolderJudge;
using Quendo::System::IO::FolderPrefetcher::TFolderContents;

TFolderContents folderOf(const std::string& prefix, const std::vector<std::string>& names,
                         std::uint32_t linkCount = 1) {
    TFolderContents contents;
    contents.prefix = prefix;
    for (const auto& name : names) {
        contents.items.push_back(
            {contents.names.size(), name.size(), 10, 0, 0, linkCount, Platform::TFileIdentity{}});
        contents.names += name;
    }
    return contents;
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

}  // namespace
}  // namespace Quendo::Testing
