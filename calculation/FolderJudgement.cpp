#include "calculation/FolderJudgement.h"

#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::FolderJudgement {

namespace {

constexpr std::uint32_t FILE_ATTRIBUTE_OFFLINE = 0x1000;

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
    FExtensionIndex.clear();
    for (std::uint32_t index = 0; index < contents.items.size(); ++index) {
        const auto& item = contents.items[index];
        if (item.error != 0 || (item.attributes & Platform::FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            (item.attributes & FILE_ATTRIBUTE_OFFLINE) != 0) {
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
            const std::uint64_t compressed = strategy.estimateCompressedSize(FEntry);
            ++judgement->processed;
            judgement->compressedBytes += compressed;
            if (settings.byExtension) addExtension(*judgement, name, item.size, compressed);
        } else if (settings.byExclusion) {
            auto& excluded = judgement->excluded;
            auto it = excluded.begin();
            while (it != excluded.end() && !sameReason(it->exclusion, exclusion)) ++it;
            if (it == excluded.end()) it = excluded.insert(it, {exclusion, {}});
            it->sum.add(item.size);
        }
    }
    return judgement;
}

void TFolderJudge::addExtension(TFolderJudgement& judgement, std::string_view name,
                                std::uint64_t size, std::uint64_t compressed) {
    const auto dot = name.rfind('.');
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
    const auto [it, added] = FExtensionIndex.try_emplace(extension, judgement.extensions.size());
    if (added) judgement.extensions.push_back({std::string(extension), 0, 0});
    TExtensionSum& sum = judgement.extensions[it->second];
    sum.originalBytes += size;
    sum.compressedBytes += compressed;
}

}  // namespace Quendo::KuvoOnlineCheck::FolderJudgement
