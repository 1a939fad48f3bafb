#pragma once
// The files of one folder judged where the folder was read: decided, estimated and
// summed on a reading thread, then added to the calculation's sums by the walking
// thread in walk order, so the results never depend on which thread read which
// folder or when. Files with several hard links are left to the walking thread:
// which of their links counts depends on the order the walk meets them.
//
// A judge belongs to one reading thread at a time; the judgements it makes are
// plain values handed to the walking thread with the folder's contents. It keeps the
// factors of the strategy it judges for and starts afresh when handed another one;
// the strategies it is handed outlive it (as a calculation's own strategy does).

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
    // The strategy's factor for it (ICalculationStrategy::getExtensionFactor).
    std::optional<double> factor;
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
    std::size_t extensionOf(TFolderJudgement& judgement, std::string_view name,
                            const Common::ICalculationStrategy& strategy);

    // The extensions met to their factors and, stamped with a folder's number, to
    // their position in that folder's judgement: an open-addressing table (folder 0:
    // a free slot), so no folder allocates for it. It grows for a folder of many
    // extensions, and starts afresh after MOST_EXTENSIONS.
    struct TExtensionSlot {
        std::uint64_t key = 0;
        std::optional<double> factor;
        std::uint32_t folder = 0;
        std::uint32_t position = 0;
    };
    static constexpr std::size_t MOST_EXTENSIONS = 4096;
    void startFolder(const Common::ICalculationStrategy& strategy);
    void growExtensionSlots();
    std::size_t lookUpExtension(TFolderJudgement& judgement, std::uint64_t key,
                                std::string_view extension,
                                const Common::ICalculationStrategy& strategy);
    std::size_t slotOf(std::uint64_t key) const;
    std::size_t freeSlotOf(std::uint64_t key) const;

    Quendo::System::IO::FilesystemWalker::TWin32FindDataWrapper FEntry;
    std::vector<TExtensionSlot> FExtensionSlots = std::vector<TExtensionSlot>(256);
    std::size_t FUsedSlots = 0;
    std::uint32_t FFolder = 0;
    std::size_t FLastExtensions = 0;
    const Common::ICalculationStrategy* FStrategy = nullptr;
};

}  // namespace Quendo::KuvoOnlineCheck::FolderJudgement
