#pragma once
// Collects during a walk what the backup leaves out: files and original bytes per
// rule, apart for the Quendo folder and the other sources, and the folders left
// out. A folder excluded below an excluded folder belongs to the outer one, so the
// list names each excluded subtree once; a link or mount point is listed unless it
// lies in an excluded folder. Beside them it tallies the further hard links to
// files counted once under another link.
//
// Cheap per file: a row is found by the rule's position, and the folder of the
// previous file is remembered. Rows keep copies of the rules' names, so the results
// outlive the filter. Used by one thread (the walk's).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "calculation/CalculationDetails.h"

namespace Quendo::KuvoOnlineCheck::ExclusionLedger {

using CalculationDetails::TExcludedFolder;
using CalculationDetails::TLedgerRow;
using KuvoOnlineFilter::Interfaces::TExclusion;

class TExclusionLedger {
public:
    TExclusionLedger() = default;
    TExclusionLedger(const TExclusionLedger&) = delete;
    TExclusionLedger& operator=(const TExclusionLedger&) = delete;

    // A file the walk left out for exclusion (which must be excluded); folder is the
    // folder it lies in, inside whether it counts for the Quendo folder.
    void addFile(const TExclusion& exclusion, std::string_view folder, bool inside,
                 std::uint64_t size) {
        addFiles(exclusion, folder, inside, {1, size});
    }
    // As addFile, for files.files files of files.bytes original bytes in all.
    void addFiles(const TExclusion& exclusion, std::string_view folder, bool inside,
                  const CalculationDetails::TFileSum& files);
    // A folder the walk enters although the rules exclude it (its files are judged
    // one by one and come here through addFile). A folder excluded by a file rule
    // (a folder entry is tested as a file too) is passed over: the files in it are
    // not left out for it.
    void addFolder(std::string_view path, const TExclusion& exclusion);
    // Takes back a file addFile left out with the same arguments: another hard
    // link to it is kept, so the backup saves it.
    void takeBackFile(const TExclusion& exclusion, std::string_view folder, bool inside,
                      std::uint64_t size);
    // A further hard link to a file met already; inside as for addFile.
    void addFurtherLink(bool inside, std::uint64_t size) {
        (inside ? FFurtherLinks.quendo : FFurtherLinks.additional).add(size);
    }
    // A link or mount point the walk does not enter.
    void addNotFollowed(std::string_view path);

    // Largest original bytes first; rows of equal size by name.
    std::vector<TLedgerRow> getRows() const;
    // Largest first, then the folders that were not walked, each group by path.
    std::vector<TExcludedFolder> getFolders() const;
    const CalculationDetails::TFurtherLinks& getFurtherLinks() const { return FFurtherLinks; }

private:
    TLedgerRow& rowFor(const TExclusion& exclusion);
    std::size_t folderIndex(std::string_view folder, const TExclusion& exclusion);
    // The entry of the excluded subtree that path lies in; npos when none is known.
    std::size_t knownFolder(std::string_view path) const;

    // Slot 0: the excluded-folder list, 1: links, 2 + i: the exclusion rule i.
    std::vector<TLedgerRow> FRows;
    std::vector<bool> FRowUsed;
    std::vector<TExcludedFolder> FFolders;
    // Every excluded folder the walk entered, to its entry in FFolders.
    std::unordered_map<std::string, std::size_t> FFolderIndex;
    std::string FLastFolder;
    std::size_t FLastFolderIndex = 0;
    CalculationDetails::TFurtherLinks FFurtherLinks;
};

}  // namespace Quendo::KuvoOnlineCheck::ExclusionLedger
