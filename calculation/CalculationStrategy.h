#pragma once
// Decides for every listed entry whether the backup leaves it out, estimates each
// remaining file's compressed size from its extension, and turns the final sums
// into the result with the recommended package.
//
// Built once per calculation; afterwards every operation only reads, so the walk
// thread and the main thread may call it at the same time. Errors of the filter
// and of the expression engine pass to the caller. Not copyable: its lookup
// structures point into its own tables; share it through a shared_ptr.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "calculation/CalculationInfos.h"
#include "calculation/Common.h"
#include "calculation/filter/Interfaces.h"
#include "framework/lang/RegularExpression.h"

namespace Quendo::KuvoOnlineCheck::CalculationStrategy {

using Common::eKuvoOnlineUnit;
using Common::IAsyncFileWalkStatus;
using Common::IOptional;
using Common::IWin32FindData;
using Common::TCalculationResultsRef;
using Common::TExclusion;
using KuvoOnlineFilter::Interfaces::IKuvoOnlineFilter;
using Quendo::System::RegularExpressions::TRegularExpression;

class TCalculationStrategy : public Common::ICalculationStrategy {
public:
    // filter: the rules in force; EArgumentNilException when missing.
    explicit TCalculationStrategy(std::shared_ptr<const IKuvoOnlineFilter> kuvoOnlineFilter);
    TCalculationStrategy(const TCalculationStrategy&) = delete;
    TCalculationStrategy& operator=(const TCalculationStrategy&) = delete;

    // size × (rate × 1.3), rounded half to even; empty for folders and excluded entries.
    IOptional<std::uint64_t> getCompressedFileSize(const IWin32FindData& data) const override;
    // Reparse points, entries in an excluded folder and files the rules exclude.
    bool getIsExcluded(const IWin32FindData& data, bool checkBaseDirs) const override;
    // LINK for a reparse point; else the filter's decision for the entry's folder (the
    // entry itself when it is a folder) and, when that keeps it, for the entry's path.
    TExclusion getExclusion(const IWin32FindData& data) const override;
    // The filter's folder decision (excluded-folder list and folder rules).
    TExclusion getFolderExclusion(std::string_view folder) const override;
    TExclusion getExclusionInFolder(const IWin32FindData& data,
                                    const TExclusion& folderPart) const override;
    // The same decisions, with the filter's rules prepared for the folder.
    std::optional<Common::TListingRules> getListingRules(
        std::string_view folder, const TExclusion& folderPart) const override;
    std::uint64_t estimateCompressedSize(const IWin32FindData& data) const override;
    // The rate of the extension × 1.3: the estimate depends on the extension alone.
    std::optional<double> getExtensionFactor(std::string_view extension) const override;
    // EIntOverflow when the compressed sums do not fit 64 bits.
    IOptional<TCalculationResultsRef> getFinalResult(
        const IAsyncFileWalkStatus& fileWalkStatus) const override;

    // The smallest package that holds sizeInBytes (rounded to whole GiB, halves
    // up); KOU_3_GB below 3 GiB, KOU_NONE above the largest package.
    virtual eKuvoOnlineUnit calculateRecommendedUnit(double sizeInBytes) const;

    // The rate for an extension with its dot (empty: no extension).
    double getCompressionRate(std::string_view extension) const;

private:
    double lookUpCompressionRate(std::string_view extension) const;

    struct TSuffixSet {
        std::unordered_set<std::string_view> entries;
        std::vector<std::size_t> lengths;
        void build(const std::vector<std::string>& list);
        bool isSuffixOf(std::string_view text) const;
    };

    std::vector<std::string> FOfficeExtensions;
    std::vector<std::string> FPictMMExtensions;
    std::shared_ptr<CalculationInfos::TRateDictionary> FCompRates;
    std::vector<std::string> FCompRateKeys;
    std::unordered_map<std::string, std::shared_ptr<const TRegularExpression>> FCompRateRegExDict;
    std::shared_ptr<const IKuvoOnlineFilter> FKuvoOnlineFilter;

    // Lookup structures derived from the tables above, answering exactly as testing
    // the tables in order does (see the constructor).
    TSuffixSet FOfficeSuffixes;
    TSuffixSet FPictMMSuffixes;
    std::unordered_map<std::string, double> FPlainKeyRates;
    std::vector<std::pair<const TRegularExpression*, double>> FRegExRates;
    IOptional<double> FNoExtensionRate;
    // Tells this strategy's entries in the per-thread rate cache from those of
    // strategies before it.
    const std::uint64_t FGeneration;
};

}  // namespace Quendo::KuvoOnlineCheck::CalculationStrategy
