#include "calculation/FolderJudgement.h"

#include <algorithm>

#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::FolderJudgement {

namespace {

bool sameReason(const TExclusion& a, const TExclusion& b) {
    return a.cause == b.cause && a.rule == b.rule && a.ruleIndex == b.ruleIndex &&
           a.excludedFolder == b.excludedFolder;
}

}  // namespace

std::unique_ptr<TFolderJudgement> TFolderJudge::judge(const TFolderContents& contents,
                                                      const TJudgeSettings& settings,
                                                      const std::atomic<bool>& abort) {
    auto judgement = std::make_unique<TFolderJudgement>();
    if (contents.openError != 0) return judgement;
    const Common::ICalculationStrategy& strategy = *settings.strategy;
    judgement->folderExclusion =
        strategy.getFolderExclusion(Platform::folderOfPath(contents.prefix));
    FEntry.setFolder(contents.prefix);
    FFactors.clear();
    if (++FFolder == 0) {
        // The stamps wrapped around: old ones could pass for the new folder's.
        std::fill(FExtensionSlots.begin(), FExtensionSlots.end(), TExtensionSlot{});
        FFolder = 1;
    }
    for (std::uint32_t index = 0; index < contents.items.size(); ++index) {
        const auto& item = contents.items[index];
        if (item.error != 0 || (item.attributes & Platform::FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            (item.attributes & Platform::FILE_ATTRIBUTE_OFFLINE) != 0) {
            continue;
        }
        if (abort.load(std::memory_order_relaxed)) {
            judgement->incomplete = true;
            break;
        }
        judgement->hasFiles = true;
        if (item.linkCount > 1) {
            judgement->linked.push_back(index);
            continue;
        }
        const std::string_view name = contents.name(item);
        FEntry.setEntry(name, item, contents.depth);
        const TExclusion exclusion =
            strategy.getExclusionInFolder(FEntry, judgement->folderExclusion);
        ++judgement->files;
        judgement->originalBytes += item.size;
        if (!exclusion.isExcluded()) {
            TExtensionSum& sum = extensionSum(*judgement, name, strategy);
            const std::optional<double>& factor = FFactors[&sum - judgement->extensions.data()];
            const std::uint64_t compressed = factor ? Common::estimateAtFactor(item.size, *factor)
                                                    : strategy.estimateCompressedSize(FEntry);
            ++judgement->processed;
            judgement->compressedBytes += compressed;
            sum.originalBytes += item.size;
            sum.compressedBytes += compressed;
        } else if (settings.byExclusion) {
            auto& excluded = judgement->excluded;
            auto it = excluded.begin();
            while (it != excluded.end() && !sameReason(it->exclusion, exclusion)) ++it;
            if (it == excluded.end()) it = excluded.insert(it, {exclusion, {}});
            it->sum.add(item.size);
        }
    }
    // The sums by extension were kept for the factors; without byExtension nobody reads them.
    if (!settings.byExtension) judgement->extensions.clear();
    return judgement;
}

// FNV-1a; extensions are short. The table's size is a power of two.
std::size_t TFolderJudge::slotOf(std::string_view extension) const {
    std::uint32_t hash = 2166136261u;
    for (const char c : extension) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash & (FExtensionSlots.size() - 1);
}

void TFolderJudge::growExtensionSlots(const TFolderJudgement& judgement) {
    FExtensionSlots.assign(FExtensionSlots.size() * 2, TExtensionSlot{});
    for (std::size_t position = 0; position < judgement.extensions.size(); ++position) {
        std::size_t slot = slotOf(judgement.extensions[position].extension);
        while (FExtensionSlots[slot].folder == FFolder)
            slot = (slot + 1) & (FExtensionSlots.size() - 1);
        FExtensionSlots[slot] = {FFolder, static_cast<std::uint32_t>(position)};
    }
}

// The folder's sum for the extension of name, made on its first file, with the
// strategy's factor for it beside (FFactors): one look-up per folder and extension.
TExtensionSum& TFolderJudge::extensionSum(TFolderJudgement& judgement, std::string_view name,
                                          const Common::ICalculationStrategy& strategy) {
    const auto dot = name.rfind('.');
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
    auto& extensions = judgement.extensions;
    std::size_t slot = slotOf(extension);
    for (;; slot = (slot + 1) & (FExtensionSlots.size() - 1)) {
        const TExtensionSlot& entry = FExtensionSlots[slot];
        if (entry.folder != FFolder) break;
        if (extensions[entry.position].extension == extension) return extensions[entry.position];
    }
    FExtensionSlots[slot] = {FFolder, static_cast<std::uint32_t>(extensions.size())};
    extensions.push_back({std::string(extension), 0, 0});
    FFactors.push_back(strategy.getExtensionFactor(extension));
    // At most three quarters full, so probes stay short and always end.
    if (extensions.size() * 4 > FExtensionSlots.size() * 3) growExtensionSlots(judgement);
    return extensions.back();
}

}  // namespace Quendo::KuvoOnlineCheck::FolderJudgement
