#pragma once
// Why the calculation counts a path or leaves it out: which source's walk reaches
// it, the decision of the strategy with the rule behind it, and for a counted file
// the rate and the estimate. Every answer comes from the operations the walk calls
// itself (the order of the roots, the links it does not enter, the strategy's
// getExclusion and estimateCompressedSize), so an explanation cannot disagree with
// a calculation of the same selection. Nothing is walked.
//
// Immutable once built; explain may run on any thread while the file system stays.

#include <cstdint>
#include <memory>
#include <string>

#include "calculation/AsyncFileSizeCalculator.h"
#include "calculation/CalculationStrategy.h"
#include "calculation/InfoContainer.h"

namespace Quendo::KuvoOnlineCheck::PathExplanation {

using Common::eExclusionCause;
using KuvoOnlineFilter::Common::eFilterPatternType;

enum class eVerdict {
    COUNTED,      // a file whose estimate is counted, or a folder that is walked
    EXCLUDED,     // left out; cause says why
    NOT_REACHED,  // below a link or mount point that the walk does not enter
    OUTSIDE,      // in no selected source
    MISSING,      // nothing at the path, or it cannot be examined
};

struct TPathExplanation {
    std::string path;
    eVerdict verdict = eVerdict::MISSING;
    bool isFolder = false;
    // COUNTED, EXCLUDED: the source whose walk reaches the path, and whether it
    // counts for the Quendo folder.
    std::string source;
    bool inside = false;
    // EXCLUDED: why. For a rule, its name, kind and the pattern that matched; for the
    // excluded-folder list, the entry as pattern. COUNTED: the inclusion rule that
    // keeps the file, when one matched (rule and kind only).
    eExclusionCause cause = eExclusionCause::NONE;
    std::string rule;
    eFilterPatternType patternType = eFilterPatternType::FPAT_CUSTOM;
    bool applyToDir = false;
    bool applyToFile = false;
    std::string pattern;
    // NOT_REACHED: the link or mount point on the way.
    std::string notFollowed;
    // Files: the original size; COUNTED files also the rate (before the factor
    // CalculationInfos::RATE_FACTOR) and the estimate.
    std::uint64_t originalBytes = 0;
    double rate = 0;
    std::uint64_t compressedBytes = 0;
};

class TPathExplainer {
public:
    // userInfo and strategy must be set (EArgumentNilException). fs must outlive
    // the explainer.
    TPathExplainer(std::shared_ptr<const InfoContainer::IUserInfo> userInfo,
                   std::shared_ptr<const CalculationStrategy::TCalculationStrategy> strategy,
                   const Platform::IFileSystem& fs = Platform::systemFileSystem());

    // path: absolute and normalised (Platform::absolutePath); a trailing delimiter
    // is ignored. Errors of the filter pass to the caller.
    TPathExplanation explain(const std::string& path) const;

private:
    void explainEntry(const Platform::TFindEntry& entry, TPathExplanation& explanation) const;

    const std::shared_ptr<const InfoContainer::IUserInfo> FUserInfo;
    const std::shared_ptr<const CalculationStrategy::TCalculationStrategy> FStrategy;
    const Platform::IFileSystem& FFileSystem;
    const AsyncFileSizeCalculator::TWalkRoots FRoots;
};

}  // namespace Quendo::KuvoOnlineCheck::PathExplanation
