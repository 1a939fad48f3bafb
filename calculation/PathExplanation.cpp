/*
 * Tells for one path whether the calculation counts it, leaves it out or does not reach it, by
 * repeating the walk's decisions for that entry alone. explain looks for the root whose walk
 * arrives at the path and takes over the spelling that walk would use. It then reads the entry
 * from the file system and hands it to explainEntry, which asks the strategy for the exclusion,
 * the rate and the estimate. The walk roots are planned once, in the constructor, and serve every
 * later call.
 */
#include "calculation/PathExplanation.h"

#include "calculation/filter/FilterItem.h"
#include "framework/lang/Exceptions.h"
#include "platform/PathText.h"

namespace Quendo::KuvoOnlineCheck::PathExplanation {

namespace {

using AsyncFileSizeCalculator::firstLinkBetween;
using AsyncFileSizeCalculator::liesBelow;
using KuvoOnlineFilter::Interfaces::IFilterItem;

constexpr char DELIMITER = Platform::PATH_DELIMITER;

// A listing entry as the walk reports it: its folder with a trailing delimiter,
// then its name.
class TListedEntry final : public Common::IWin32FindData {
public:
    TListedEntry(const std::string& path, const Platform::TFindEntry& entry)
        : FPath(path), FParent(Platform::folderWithDelimiter(path)), FEntry(entry) {}
    // Fixed at 0 however deep the path lies, so the strategy cannot learn the depth from this
    // entry.
    std::uint32_t getDepth() const override { return 0; }
    std::uint32_t getFileAttributes() const override { return FEntry.attributes; }
    const std::string& getFilename() const override { return FPath; }
    const std::string& getParent() const override { return FParent; }
    std::uint64_t getFilesize() const override { return FEntry.size; }
    bool isDirectory() const override {
        return (FEntry.attributes & Platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    bool isReparsePoint() const override {
        return (FEntry.attributes & Platform::FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }

private:
    const std::string FPath;
    const std::string FParent;
    const Platform::TFindEntry FEntry;
};

// Takes off one delimiter at most, and none from a lone "/", which would otherwise become an empty
// path.
std::string withoutTrailingDelimiter(std::string path) {
    if (path.size() > 1 && path.back() == DELIMITER) path.pop_back();
    return path;
}

// path with its folder's links resolved in fs (the entry itself stays as it is, as
// a listing shows it); empty when the folder cannot be resolved.
std::string resolvedFolderOf(const std::string& path, const Platform::IFileSystem& fs) {
    // The root has no folder above it to resolve, so it is returned as it stands.
    if (path == std::string(1, DELIMITER)) return path;
    const std::string folder = fs.canonicalPath(std::string(Platform::folderOfPath(path)));
    if (folder.empty()) return folder;
    // With "/l" linking to "/data", the path "/l/x" becomes "/data/x", even when x is itself a
    // link.
    return Platform::withTrailingDelimiter(folder) + std::string(Platform::nameOfPath(path));
}

// resolved, which lies in or at resolvedRoot, written below root instead.
std::string rewrittenBelow(const std::string& root, const std::string& resolvedRoot,
                           const std::string& resolved) {
    // Equal lengths mean equal paths here, because resolved is known to lie in or at resolvedRoot.
    // Past this line rest is not empty, so front() is valid.
    if (resolved.size() == resolvedRoot.size()) return root;
    std::string rest = resolved.substr(resolvedRoot.size());
    // With root "/q" and resolvedRoot "/data", the path "/data/a/b" leaves "/a/b", is cut to "a/b"
    // and becomes "/q/a/b". A resolvedRoot of "/" leaves "a/b" at once, with nothing to cut.
    if (rest.front() == DELIMITER) rest.erase(0, 1);
    return Platform::withTrailingDelimiter(root) + rest;
}

// testedPath must be the text the rule was applied to, as the matching pattern is looked up again
// with it. Rules of another class than TFilterItem leave the pattern untouched, and a lookup
// without a match gives an empty one.
void describeRule(const IFilterItem& rule, std::string_view testedPath,
                  TPathExplanation& explanation) {
    explanation.rule = rule.getName();
    explanation.patternType = rule.getPatternType();
    explanation.applyToDir = rule.getApplyToDir();
    explanation.applyToFile = rule.getApplyToFile();
    if (const auto* item = dynamic_cast<const KuvoOnlineFilter::FilterItem::TFilterItem*>(&rule)) {
        explanation.pattern = item->getMatchingPattern(testedPath).value_or(std::string());
    }
}

}  // namespace

// The roots are planned in the initialiser list, before the body can refuse a null, hence the test
// of FUserInfo there. That test reads the member because the parameter has been moved from, so
// FUserInfo must be declared ahead of FRoots.
TPathExplainer::TPathExplainer(
    std::shared_ptr<const InfoContainer::IUserInfo> userInfo,
    std::shared_ptr<const CalculationStrategy::TCalculationStrategy> strategy,
    const Platform::IFileSystem& fs)
    : FUserInfo(std::move(userInfo)),
      FStrategy(std::move(strategy)),
      FFileSystem(fs),
      FRoots(FUserInfo ? AsyncFileSizeCalculator::planWalkRoots(*FUserInfo, fs)
                       : AsyncFileSizeCalculator::TWalkRoots{}) {
    if (!FUserInfo || !FStrategy) {
        throw Quendo::System::EArgumentNilException("dependency is not assigned");
    }
}

TPathExplanation TPathExplainer::explain(const std::string& path) const {
    TPathExplanation explanation;
    explanation.path = withoutTrailingDelimiter(path);
    const std::string resolved = resolvedFolderOf(explanation.path, FFileSystem);
    // The verdict keeps its initial value here, as it does below when the entry cannot be
    // described.
    if (resolved.empty()) return explanation;

    // The walks take the roots in this order and list every folder once, so the
    // first root whose walk reaches the path is the one that counts it: as written,
    // or through the links above it, by the path the walk gives it.
    std::string link;
    const auto reaches = [&](const std::string& root, const std::string& walked) {
        const std::string folder(Platform::folderOfPath(walked));
        // The root itself and its direct entries have no folder in between that could be a link.
        if (walked == root || folder == root) return true;
        auto onTheWay = firstLinkBetween(root, folder, FFileSystem);
        // Only the first link found over all roots is kept. It matters only if no later root
        // reaches the path.
        if (onTheWay && link.empty()) link = std::move(*onTheWay);
        return !onTheWay;
    };
    for (const std::string& root : FRoots.folders) {
        std::string walked;
        // The path as written is tried first. Otherwise the resolved forms are compared: with root
        // "/q" linking to "/data", the path "/data/a" is walked as "/q/a".
        if (explanation.path == root || liesBelow(explanation.path, root)) {
            walked = explanation.path;
        } else if (const std::string resolvedRoot = FFileSystem.canonicalPath(root);
                   !resolvedRoot.empty() &&
                   (resolved == resolvedRoot || liesBelow(resolved, resolvedRoot))) {
            walked = rewrittenBelow(root, resolvedRoot, resolved);
        }
        if (walked.empty() || !reaches(root, walked)) continue;
        // Changed only once a root is accepted, so that a root that fails leaves the path as given
        // for the comparison with the next one.
        explanation.path = walked;
        explanation.source = root;
        explanation.inside = FRoots.countsForQuendoDir(root);
        break;
    }
    if (explanation.source.empty()) {
        for (const std::string& file : FRoots.files) {
            // Unlike above, the entry itself is resolved too, so a link to a listed file is
            // explained as that file.
            if (file != FFileSystem.canonicalPath(resolved)) continue;
            explanation.path = file;
            explanation.source = file;
            explanation.inside = FRoots.quendoDir.empty();
            break;
        }
    }
    if (explanation.source.empty()) {
        Platform::TFindEntry entry;
        std::uint32_t error = 0;
        // Asked before the verdict is set, so OUTSIDE and NOT_REACHED are given only to entries
        // the file system can describe.
        if (!FFileSystem.describeEntry(explanation.path, entry, error)) return explanation;
        explanation.isFolder = (entry.attributes & Platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
        // A remembered link means that the path does lie below some root, but that the walk stops
        // at the link on the way.
        explanation.verdict = link.empty() ? eVerdict::OUTSIDE : eVerdict::NOT_REACHED;
        explanation.notFollowed = link;
        return explanation;
    }

    Platform::TFindEntry entry;
    std::uint32_t error = 0;
    if (!FFileSystem.describeEntry(explanation.path, entry, error)) return explanation;
    // The walk follows a root that is a link.
    if (explanation.path == explanation.source) {
        entry.attributes &= ~Platform::FILE_ATTRIBUTE_REPARSE_POINT;
    }
    explainEntry(entry, explanation);
    return explanation;
}

// explanation.path must already have the walk's spelling, since the strategy judges the entry by
// that text.
void TPathExplainer::explainEntry(const Platform::TFindEntry& entry,
                                  TPathExplanation& explanation) const {
    const TListedEntry data(explanation.path, entry);
    explanation.isFolder = data.isDirectory();
    const Common::TExclusion exclusion = FStrategy->getExclusion(data);
    // A folder entry is tested as a file too; a file rule that matches it leaves the
    // folder walked and its files judged one by one.
    const bool excluded = exclusion.isExcluded() &&
                          !(explanation.isFolder && exclusion.cause == eExclusionCause::FILE_RULE);
    // Set before the exclusion is looked at, so a file left out still shows its size.
    if (!explanation.isFolder) explanation.originalBytes = data.getFilesize();
    if (excluded) {
        explanation.verdict = eVerdict::EXCLUDED;
        explanation.cause = exclusion.cause;
        if (exclusion.cause == eExclusionCause::EXCLUDED_FOLDER) {
            explanation.pattern = exclusion.excludedFolder;
        } else if (exclusion.rule != nullptr) {
            // A folder rule that leaves out a file matched the file's folder, so for "/a/b/x.txt"
            // the pattern is looked up with "/a/b". tested is a view into explanation.path, which
            // describeRule must therefore not change.
            const std::string_view tested =
                exclusion.cause == eExclusionCause::FOLDER_RULE && !explanation.isFolder
                    ? Platform::folderOfPath(explanation.path)
                    : std::string_view(explanation.path);
            describeRule(*exclusion.rule, tested, explanation);
        }
        return;
    }
    explanation.verdict = eVerdict::COUNTED;
    // A folder gets no rate or estimate. One matched by a file rule also ends here, without that
    // rule being named.
    if (explanation.isFolder) return;
    // The same fields as for an exclusion are filled, so only the verdict tells whether the rule
    // let the file in or kept it out.
    if (exclusion.inclusionRule != nullptr) {
        describeRule(*exclusion.inclusionRule, explanation.path, explanation);
    }
    const std::string_view name = Platform::nameOfPath(explanation.path);
    const auto dot = name.rfind('.');
    // The extension runs from the last dot, dot included: "a.tar.gz" gives ".gz", ".profile" the
    // whole name and "README" an empty text.
    explanation.rate = FStrategy->getCompressionRate(
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot));
    explanation.compressedBytes = FStrategy->estimateCompressedSize(data);
}

}  // namespace Quendo::KuvoOnlineCheck::PathExplanation
