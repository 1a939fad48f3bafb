/*
 * Books a left-out file in the row of the rule that decided and, when its folder is the reason,
 * also in the entry of the excluded subtree around it. Rows sit in a table indexed by slot and get
 * their texts on first use. Folder entries are found through a map from path to index, in which
 * nested folders share the outer folder's index, so an outer folder has to be added before those
 * inside it. The getters sort copies, which leaves slots and indices valid.
 */
#include "calculation/ExclusionLedger.h"

#include <algorithm>

#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::ExclusionLedger {

using CalculationDetails::TFileSum;
using KuvoOnlineFilter::Interfaces::eExclusionCause;

namespace {

constexpr std::size_t FIRST_RULE_SLOT = 2;

std::size_t slotOf(const TExclusion& exclusion) {
    switch (exclusion.cause) {
        case eExclusionCause::EXCLUDED_FOLDER:
            return 0;
        case eExclusionCause::LINK:
            return 1;
        default:
            return FIRST_RULE_SLOT + exclusion.ruleIndex;
    }
}

bool isFolderCause(eExclusionCause cause) {
    return cause == eExclusionCause::EXCLUDED_FOLDER || cause == eExclusionCause::FOLDER_RULE;
}

}  // namespace

// The reference holds only until the next call, since a higher slot may resize the table: rule 3
// needs slot 5 and so six rows.
TLedgerRow& TExclusionLedger::rowFor(const TExclusion& exclusion) {
    const std::size_t slot = slotOf(exclusion);
    if (slot >= FRows.size()) {
        FRows.resize(slot + 1);
        FRowUsed.resize(slot + 1);
    }
    TLedgerRow& row = FRows[slot];
    if (!FRowUsed[slot]) {
        FRowUsed[slot] = true;
        row.cause = exclusion.cause;
        if (slot >= FIRST_RULE_SLOT && exclusion.rule != nullptr) {
            row.rule = exclusion.rule->getName();
            row.patternType = exclusion.rule->getPatternType();
            row.applyToDir = exclusion.rule->getApplyToDir();
            row.applyToFile = exclusion.rule->getApplyToFile();
        }
    }
    return row;
}

namespace {
void addTo(TFileSum& sum, const TFileSum& files) {
    sum.files += files.files;
    sum.bytes += files.bytes;
}
}  // namespace

void TExclusionLedger::addFiles(const TExclusion& exclusion, std::string_view folder, bool inside,
                                const TFileSum& files) {
    TLedgerRow& row = rowFor(exclusion);
    addTo(inside ? row.quendo : row.additional, files);
    // The dereference relies on folderIndex leading only to entries made by addFolder, which have
    // a size; those of addNotFollowed never enter the index.
    if (isFolderCause(exclusion.cause))
        addTo(*FFolders[folderIndex(folder, exclusion)].size, files);
}

// The file must have been added before, as the unsigned sums would wrap below zero.
void TExclusionLedger::takeBackFile(const TExclusion& exclusion, std::string_view folder,
                                    bool inside, std::uint64_t size) {
    const auto takeBack = [size](TFileSum& sum) {
        --sum.files;
        sum.bytes -= size;
    };
    TLedgerRow& row = rowFor(exclusion);
    takeBack(inside ? row.quendo : row.additional);
    // An emptied row drops out of getRows but keeps its slot; the next file for the rule brings it
    // back.
    if (row.files() == 0) FRowUsed[slotOf(exclusion)] = false;
    if (isFolderCause(exclusion.cause)) {
        const std::size_t index = knownFolder(folder);
        if (index != std::string::npos && FFolders[index].size) takeBack(*FFolders[index].size);
    }
}

std::size_t TExclusionLedger::folderIndex(std::string_view folder, const TExclusion& exclusion) {
    // The empty check matters at the start, when the remembered folder is an empty string and
    // would match an empty path without any entry.
    if (FLastFolder != folder || FFolders.empty()) {
        // The folder of a root is not visited before its files.
        addFolder(folder, exclusion);
        FLastFolder.assign(folder);
        FLastFolderIndex = FFolderIndex.find(FLastFolder)->second;
    }
    return FLastFolderIndex;
}

std::size_t TExclusionLedger::knownFolder(std::string_view path) const {
    const auto it = FFolderIndex.find(std::string(path));
    return it == FFolderIndex.end() ? std::string::npos : it->second;
}

void TExclusionLedger::addFolder(std::string_view path, const TExclusion& exclusion) {
    if (!isFolderCause(exclusion.cause) || knownFolder(path) != std::string::npos) return;
    std::size_t index = knownFolder(Platform::folderOfPath(path));
    if (index == std::string::npos) {
        index = FFolders.size();
        TExcludedFolder& entry = FFolders.emplace_back();
        entry.path.assign(path);
        entry.cause = exclusion.cause;
        if (exclusion.cause == eExclusionCause::EXCLUDED_FOLDER) {
            entry.rule.assign(exclusion.excludedFolder);
        } else if (exclusion.rule != nullptr) {
            entry.rule = exclusion.rule->getName();
        }
        entry.size = TFileSum{};
    }
    // A nested folder is recorded too, with the outer index, so that its own subfolders find the
    // subtree by looking up just their parent.
    FFolderIndex.emplace(std::string(path), index);
}

void TExclusionLedger::addNotFollowed(std::string_view path) {
    if (knownFolder(Platform::folderOfPath(path)) != std::string::npos) return;
    // Size stays unset here, which marks the entry as not walked, unlike a walked folder with zero
    // files.
    TExcludedFolder& entry = FFolders.emplace_back();
    entry.path.assign(path);
    entry.cause = eExclusionCause::LINK;
}

std::vector<TLedgerRow> TExclusionLedger::getRows() const {
    std::vector<TLedgerRow> rows;
    for (std::size_t slot = 0; slot < FRows.size(); ++slot) {
        if (FRowUsed[slot]) rows.push_back(FRows[slot]);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TLedgerRow& a, const TLedgerRow& b) {
        if (a.bytes() != b.bytes()) return a.bytes() > b.bytes();
        return a.rule < b.rule;
    });
    return rows;
}

std::vector<TExcludedFolder> TExclusionLedger::getFolders() const {
    // Sorting FFolders itself would break the positions held in FFolderIndex and FLastFolderIndex.
    std::vector<TExcludedFolder> folders = FFolders;
    CalculationDetails::sortExcludedFolders(folders);
    return folders;
}

}  // namespace Quendo::KuvoOnlineCheck::ExclusionLedger
