#pragma once
// The files of one folder judged where the folder was read: decided, estimated and
// summed on a reading thread, then added to the calculation's sums by the walking
// thread in walk order, so the results never depend on which thread read which
// folder or when. Files with several hard links are left to the walking thread:
// which of their links counts depends on the order the walk meets them.
//
// A judge belongs to one reading thread at a time; the judgements it makes are
// plain values handed to the walking thread with the folder's contents.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/CalculationDetails.h"
#include "calculation/Common.h"
#include "framework/io/FilesystemWalker.h"

namespace Quendo::KuvoOnlineCheck::FolderJudgement {

using Common::TExclusion;
using Quendo::System::IO::FolderPrefetcher::TFolderContents;

// Original and compressed bytes of a folder's files of one extension.
struct TExtensionSum {
    std::string extension;  // with its dot, as written in the names
    std::uint64_t originalBytes = 0;
    std::uint64_t compressedBytes = 0;
};

// The files of a folder left out for one reason.
struct TExcludedSum {
    TExclusion exclusion;
    CalculationDetails::TFileSum sum;
};

struct TFolderJudgement final : Quendo::System::IO::FolderPrefetcher::TJudgement {
    // The folder's own part of the decisions.
    TExclusion folderExclusion;
    // Some file was met (offline files apart), also one left to the walking thread.
    bool hasFiles = false;
    // The walk was aborted while judging: the sums are incomplete.
    bool incomplete = false;
    std::uint32_t files = 0;
    std::uint32_t processed = 0;
    std::uint64_t originalBytes = 0;
    std::uint64_t compressedBytes = 0;
    // Counted files by extension, in order of first appearance.
    std::vector<TExtensionSum> extensions;
    // Files left out, by reason, in order of first appearance.
    std::vector<TExcludedSum> excluded;
    // Positions in the contents' items of the files with several links.
    std::vector<std::uint32_t> linked;
};

// What a judge needs of the calculation.
struct TJudgeSettings {
    const Common::ICalculationStrategy* strategy = nullptr;
    // Count counted files by extension (the Quendo folder always needs them).
    bool byExtension = true;
    // Sum files left out by reason.
    bool byExclusion = true;
};

class TFolderJudge {
public:
    // The contents' judgement; stops early when abort becomes true.
    std::unique_ptr<TFolderJudgement> judge(const TFolderContents& contents,
                                            const TJudgeSettings& settings,
                                            const std::atomic<bool>& abort);

private:
    TExtensionSum& extensionSum(TFolderJudgement& judgement, std::string_view name,
                                const Common::ICalculationStrategy& strategy);

    // The folder's extensions to their position in the judgement: an open-addressing
    // table whose slots count as empty unless stamped with the folder's number, so
    // no folder allocates for it; it grows (and stays grown) for a folder of many
    // extensions.
    struct TExtensionSlot {
        std::uint32_t folder = 0;
        std::uint32_t position = 0;
    };
    void growExtensionSlots(const TFolderJudgement& judgement);
    std::size_t slotOf(std::string_view extension) const;

    Quendo::System::IO::FilesystemWalker::TWin32FindDataWrapper FEntry;
    std::vector<TExtensionSlot> FExtensionSlots = std::vector<TExtensionSlot>(256);
    std::uint32_t FFolder = 0;
    // The strategy's factor for each of the folder's extensions, parallel to the
    // judgement's extensions.
    std::vector<std::optional<double>> FFactors;
};

}  // namespace Quendo::KuvoOnlineCheck::FolderJudgement
