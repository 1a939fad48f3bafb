#pragma once
// What a finished calculation knows beyond its four sums: what the backup leaves
// out and why, which folders and file types take the space. Plain values, copied
// freely and handed between threads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calculation/filter/Common.h"
#include "calculation/filter/Interfaces.h"

namespace Quendo::KuvoOnlineCheck::CalculationDetails {

using KuvoOnlineFilter::Common::eFilterPatternType;
using KuvoOnlineFilter::Interfaces::eExclusionCause;

// A number of files and their original bytes.
struct TFileSum {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;

    void add(std::uint64_t size) {
        ++files;
        bytes += size;
    }
    bool operator==(const TFileSum&) const = default;
};

// What one rule left out. The excluded-folder list and the links count as one rule
// each (cause EXCLUDED_FOLDER or LINK, rule empty); an exclusion rule's row sums
// the files it left out by their folder (FOLDER_RULE) and by their name
// (FILE_RULE), and names its cause after the rule's flags.
struct TLedgerRow {
    eExclusionCause cause = eExclusionCause::FILE_RULE;
    std::string rule;
    // The rule's kind; meaningful for FOLDER_RULE and FILE_RULE rows.
    eFilterPatternType patternType = eFilterPatternType::FPAT_CUSTOM;
    bool applyToDir = false;
    bool applyToFile = false;
    TFileSum quendo;
    TFileSum additional;

    std::uint64_t bytes() const { return quendo.bytes + additional.bytes; }
    std::uint64_t files() const { return quendo.files + additional.files; }
};

// Further hard links to files counted under another link: the entries, and the
// original bytes they would have counted once more.
struct TFurtherLinks {
    TFileSum quendo;
    TFileSum additional;
};

// A folder the backup leaves out: the outermost folder of an excluded subtree, or a
// link or mount point that the walk does not enter.
struct TExcludedFolder {
    std::string path;
    eExclusionCause cause = eExclusionCause::EXCLUDED_FOLDER;
    // FOLDER_RULE: the rule's name. EXCLUDED_FOLDER: the list entry (lower case).
    std::string rule;
    // The files below it that the walk left out for it (EXCLUDED_FOLDER: the whole
    // subtree; FOLDER_RULE: the files directly in it), or for a link the files
    // behind it once measured. Empty: not walked, not measured.
    std::optional<TFileSum> size;
};

// A folder (its full path) or a file type (the extension with its dot, lower case;
// empty for files without one) with the sizes of the files counted for it.
struct TSizeEntry {
    std::string name;
    std::uint64_t originalBytes = 0;
    std::uint64_t compressedBytes = 0;
};

struct TCalculationDetails {
    // How many entries the largest lists keep.
    static constexpr std::size_t LARGEST_KEPT = 10;

    // Largest original bytes first.
    std::vector<TLedgerRow> exclusions;
    // Folders left out by the rules, largest first, then the links and mount points.
    std::vector<TExcludedFolder> excludedFolders;
    // By compressed bytes, largest first, at most LARGEST_KEPT. A folder's sizes are
    // those of the files directly in it.
    std::vector<TSizeEntry> largestFolders;
    std::vector<TSizeEntry> largestTypes;
    // Original bytes of the files counted (not left out), inside the Quendo folder
    // and in the other sources: with the ledger's bytes, every byte examined.
    std::uint64_t countedQuendoBytes = 0;
    std::uint64_t countedAdditionalBytes = 0;
    // The further links met; their bytes are neither counted nor in the ledger.
    TFurtherLinks furtherLinks;

    // Whether some folder was not walked and is not measured yet.
    bool hasUnmeasuredFolders() const;
};

// The order of TCalculationDetails::excludedFolders: those with a size, largest
// first, then those without; each group by path.
void sortExcludedFolders(std::vector<TExcludedFolder>& folders);

}  // namespace Quendo::KuvoOnlineCheck::CalculationDetails
