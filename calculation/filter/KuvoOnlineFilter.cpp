/*
 * Answers, for one installation folder, which folders and files the backup leaves out and which
 * rule or excluded folder decided it. Construction does the costly work once: excluded folders
 * become a sorted list without nested entries, and the rules become compiled lists plus a name
 * screen that both file lists feed. Folder queries then search the folder list before the folder
 * rules, while file queries pass the screen, then the inclusion rules, then the exclusion rules.
 * For a folder listing, getFolderFileRules makes the checks on the folder once and hands out a
 * decision function that mostly needs just the name. Results point into the filter's own members,
 * so the filter must outlive them.
 */
#include "calculation/filter/KuvoOnlineFilter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "calculation/filter/CanonicalPath.h"
#include "calculation/filter/JsonFields.h"
#include "framework/environment/ApplicationBase.h"
#include "framework/lang/AsciiText.h"
#include "framework/lang/DisplayText.h"
#include "framework/lang/Exceptions.h"
#include "framework/logging/NullLogger.h"
#include "platform/FileSystem.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilter {

using Common::CANONICAL_TOP_DIR;
using Common::eFilterType;
using Quendo::Common::Utils::Marker::ApplicationBase::TApplicationBaseMarker;
using Quendo::System::AsciiText::lowerAscii;
using Quendo::System::AsciiText::lowerAsciiText;
using Quendo::System::DisplayText::escapeName;
using Quendo::System::Lang::Collections::ManagedDictionary::TManagedDictionary;
using Quendo::System::Lang::Collections::ManagedSet::TManagedSet;
using Quendo::System::Logging::NullLogger::orNullLogger;

namespace {

// A given topDirBase is taken as it stands; the application base is asked for just when the text
// is empty.
std::string effectiveTopDirBase(const std::string& topDirBase) {
    if (!topDirBase.empty()) return topDirBase;
    return TApplicationBaseMarker::getApplicationBaseUNC().orElse(std::string(CANONICAL_TOP_DIR));
}

// Compares path, with the letters A to Z lowered, to the lower-case text lowered.
int compareLowered(std::string_view path, std::string_view lowered) {
    // Byte order after lowering, with a text that is a prefix of the other coming first. This has
    // to agree with the order std::sort gives the lower-case folder list, because excludedFolderOf
    // runs a binary search with it.
    const std::size_t n = std::min(path.size(), lowered.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, as std::string does. With a signed char, the bytes above 127 in
        // UTF-8 names would sort before the letters, and the binary search would look in the wrong
        // place.
        const auto a = static_cast<unsigned char>(lowerAscii(path[i]));
        const auto b = static_cast<unsigned char>(lowered[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return path.size() < lowered.size() ? -1 : (path.size() > lowered.size() ? 1 : 0);
}

// The length test comes first, so a path shorter than the prefix is a plain no.
bool startsWithLowered(std::string_view path, std::string_view lowered) {
    return path.size() >= lowered.size() &&
           compareLowered(path.substr(0, lowered.size()), lowered) == 0;
}

std::string reduceDoubledBackslashes(std::string entry) {
    std::string reduced;
    reduced.reserve(entry.size());
    for (std::size_t i = 0; i < entry.size(); ++i) {
        reduced += entry[i];
        // Skipping the second of a pair means it cannot start another pair: four backslashes in a
        // row become two, and three become two as well.
        if (entry[i] == '\\' && i + 1 < entry.size() && entry[i + 1] == '\\') ++i;
    }
    return reduced;
}

void requireValidPath(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) {
        throw Common::EArgumentException("Illegal characters in path");
    }
}

std::shared_ptr<TFilterDictionary> dictionaryOf(
    std::initializer_list<const std::vector<TFilterItemRef>*> lists) {
    auto dictionary = TManagedDictionary<std::string, TFilterItemRef>::Create();
    for (const auto* list : lists) {
        // Rules are entered in list order and the last one with a name stays, so the order of the
        // lists passed in decides which rule wins.
        for (const TFilterItemRef& item : *list) dictionary->addOrSetValue(item->getName(), item);
    }
    return dictionary;
}

}  // namespace

namespace {

using CompiledRules::TRule;

// The rules split as the filter asks them: inclusion and exclusion rules, and those of
// each that apply to folders; a rule that maps paths as the filter does is asked
// through matches().
struct TRuleLists {
    std::vector<TRule> inclusion, exclusion, inclusionDir, exclusionDir;
};

TRuleLists splitRules(const std::vector<TFilterItemRef>& items,
                      const CanonicalPath::TCanonicalPath& path) {
    TRuleLists lists;
    for (const TFilterItemRef& item : items) {
        // Raised here, before the constructor's own loop uses the same items without a test.
        if (!item) throw Quendo::System::EArgumentNilException("argument ist nil");
        const bool inclusion = item->getFltType() == eFilterType::FLT_INCLUDE;
        const auto* prepared = dynamic_cast<const FilterItem::TFilterItem*>(item.get());
        auto& rules = inclusion ? lists.inclusion : lists.exclusion;
        // The index is the list's size before the rule is added, thus its position among all rules
        // of its kind. The folder lists get the same value: with exclusion rules A (files) and B
        // (folders), B is first in exclusionDir but keeps index 1. The prepared pointer is set
        // just for a TFilterItem whose path mapping equals the filter's; another rule is left with
        // its interface pointer alone.
        const TRule rule{item.get(), prepared && prepared->getPath() == path ? prepared : nullptr,
                         rules.size()};
        rules.push_back(rule);
        if (item->getApplyToDir()) {
            (inclusion ? lists.inclusionDir : lists.exclusionDir).push_back(rule);
        }
    }
    return lists;
}

}  // namespace

TKuvoOnlineFilter::TKuvoOnlineFilter(const std::vector<std::string>& excludedFolders,
                                     const std::vector<TFilterItemRef>& filterItems,
                                     const std::string& topDirBase, TLoggerRef logger)
    : FTopDirBase(effectiveTopDirBase(topDirBase)),
      FPath(FTopDirBase),
      FExcludedFolders(TManagedSet<std::string>::Create()),
      FLogger(orNullLogger(std::move(logger))) {
    for (const std::string& entry : excludedFolders) {
        // An empty entry would be a prefix of every path.
        if (entry.empty()) continue;
        // Lowered after the move to the installation folder, so that the letters of topDirBase are
        // lowered too; the queries lower just the path they are given and expect the list to be in
        // lower case already.
        std::string folder = lowerAsciiText(FPath.toRealFolder(entry));
        if (!FExcludedFolders->contains(folder)) FExcludedFolders->add(folder);
    }
    // Has to come before the next loop, which relies on the null test made in it.
    TRuleLists lists = splitRules(filterItems, FPath);
    for (const TFilterItemRef& item : filterItems) {
        // These lists share ownership of the rules. The compiled lists hold bare pointers to them,
        // so both must live in the filter together.
        const bool inclusion = item->getFltType() == eFilterType::FLT_INCLUDE;
        (inclusion ? FInclusionFilterItems : FExclusionFilterItems).push_back(item);
    }
    FInclusionRules = CompiledRules::TCompiledRules(std::move(lists.inclusion));
    FExclusionRules = CompiledRules::TCompiledRules(std::move(lists.exclusion));
    FInclusionDirRules = CompiledRules::TCompiledRules(std::move(lists.inclusionDir));
    FExclusionDirRules = CompiledRules::TCompiledRules(std::move(lists.exclusionDir));
    // Inclusion rules go into the screen as well, although they exclude nothing: a name that one
    // of them matches must get past the screen for the answer to tell which rule keeps it.
    FInclusionRules.addTo(FFileScreen);
    FExclusionRules.addTo(FFileScreen);
    FFileScreen.finish();

    FFolderPrefixes = FExcludedFolders->toArray();
    // The sort puts a folder directly before the longer ones it covers, which the next loop
    // depends on.
    std::sort(FFolderPrefixes.begin(), FFolderPrefixes.end());
    // In sorted order the folders that begin with a member follow it directly.
    std::vector<std::string> prefixFree;
    for (std::string& folder : FFolderPrefixes) {
        // From "c:\quendo\work", "c:\quendo\work\tmp" and "c:\quendo\workshop" just the first
        // stays, as a path below the others begins with it too. Besides saving comparisons, this
        // makes the single candidate in excludedFolderOf sufficient.
        if (prefixFree.empty() || !folder.starts_with(prefixFree.back())) {
            prefixFree.push_back(std::move(folder));
        }
    }
    FFolderPrefixes = std::move(prefixFree);
    if (!FFolderPrefixes.empty()) {
        const std::string& first = FFolderPrefixes.front();
        const std::string& last = FFolderPrefixes.back();
        // In a sorted list, what the first and last member share is shared by those between them.
        // For "c:\quendo\data\" and "c:\quendo\temp\" the length is 10, the text "c:\quendo\". A
        // single folder is common in full, which leaves an empty tail that the rest of a path
        // trivially begins with.
        const auto differ = std::mismatch(first.begin(), first.end(), last.begin(), last.end());
        FCommonPrefixLength = static_cast<std::size_t>(differ.first - first.begin());
    }

    FLogger->debug("filter for " + escapeName(FPath.getTopDirBase()) + ": " +
                   std::to_string(FInclusionFilterItems.size()) + " inclusion rules, " +
                   std::to_string(FExclusionFilterItems.size()) + " exclusion rules, " +
                   std::to_string(FExcludedFolders->count()) + " excluded folders");
}

std::shared_ptr<IKuvoOnlineFilter> TKuvoOnlineFilter::CreateFromJson(const std::string& json,
                                                                     const std::string& topDirBase,
                                                                     TLoggerRef logger) {
    return CreateFromJson(nlohmann::json::parse(json), topDirBase, std::move(logger));
}

std::shared_ptr<IKuvoOnlineFilter> TKuvoOnlineFilter::CreateFromJson(const nlohmann::json& jsonObj,
                                                                     const std::string& topDirBase,
                                                                     TLoggerRef logger) {
    using namespace JsonFields;
    // Tested first because the readers treat an absent member as empty, while a root of another
    // type must be an error.
    requireObject(jsonObj);
    std::vector<TFilterItemRef> items;
    for (const nlohmann::json& rule :
         readArray(readObject(jsonObj, "FilterSettings"), "FilterList")) {
        // The logger is copied for each rule and moved just once, into the filter at the end.
        items.push_back(FilterItem::TFilterItem::CreateFromJson(rule, topDirBase, logger));
    }
    std::vector<std::string> folders;
    for (const nlohmann::json& entry : readArray(jsonObj, "DeselectedSourceList")) {
        // A null member reads as an empty list, but an entry within the list that is no string,
        // null included, raises the JSON type error here.
        folders.push_back(reduceDoubledBackslashes(entry.get<std::string>()));
    }
    return std::make_shared<TKuvoOnlineFilter>(folders, items, topDirBase, std::move(logger));
}

// Finds the one folder that can be a prefix of the path by binary search, then tests it. With the
// tails "data\" and "temp\", the rest "Temp\a" lies above both, so "temp\" is tested and fits;
// "logs\" lies between them, so "data\" is tested and fails.
const std::string* TKuvoOnlineFilter::excludedFolderOf(std::string_view directoryPath) const {
    if (FFolderPrefixes.empty()) return nullptr;
    const std::string_view common =
        std::string_view(FFolderPrefixes.front()).substr(0, FCommonPrefixLength);
    // Rejects a path outside the common text without a search, and guarantees that the path is
    // long enough for the substr that follows.
    if (!startsWithLowered(directoryPath, common)) return nullptr;
    // Past the common text only the rest of each folder needs comparing.
    const std::string_view rest = directoryPath.substr(FCommonPrefixLength);
    const auto tail = [this](const std::string& folder) {
        return std::string_view(folder).substr(FCommonPrefixLength);
    };
    auto candidate = std::upper_bound(FFolderPrefixes.begin(), FFolderPrefixes.end(), rest,
                                      [&](std::string_view path, const std::string& folder) {
                                          return compareLowered(path, tail(folder)) < 0;
                                      });
    // The rest sorts before the first folder, so there is no member to step back to.
    if (candidate == FFolderPrefixes.begin()) return nullptr;
    --candidate;
    // One test is enough because no member is a prefix of another. Were "work" and "work\tmp" both
    // in the list, the path "work\zzz" would lead to "work\tmp" and miss "work".
    return startsWithLowered(rest, tail(*candidate)) ? &*candidate : nullptr;
}

bool TKuvoOnlineFilter::isExcludedFolder(std::string_view directoryPath) const {
    return getFolderExclusion(directoryPath).isExcluded();
}

TExclusion TKuvoOnlineFilter::getFolderExclusion(std::string_view directoryPath) const {
    requireValidPath(directoryPath);
    if (const std::string* folder = excludedFolderOf(directoryPath)) {
        // The view refers to the reduced list, so the outermost covering folder is reported:
        // "work" even when "work\tmp" was listed too.
        return TExclusion::inExcludedFolder(*folder);
    }
    // Saves taking the name from the path when no rule could use it.
    if (FExclusionDirRules.empty()) return {};
    const TRule* rule = FExclusionDirRules.firstMatch(directoryPath, FPath.nameOf(directoryPath));
    if (rule == nullptr) return {};
    return TExclusion::because(eExclusionCause::FOLDER_RULE, rule->item, rule->index);
}

bool TKuvoOnlineFilter::isIncludedFolder(std::string_view directoryPath) const {
    requireValidPath(directoryPath);
    // Looks at the inclusion rules alone; a folder can be included here and still be excluded by
    // getFolderExclusion.
    return !FInclusionDirRules.empty() &&
           FInclusionDirRules.firstMatch(directoryPath, FPath.nameOf(directoryPath)) != nullptr;
}

bool TKuvoOnlineFilter::isExcludedFile(std::string_view fullFilePath) const {
    return getFileExclusion(fullFilePath).isExcluded();
}

TExclusion TKuvoOnlineFilter::getFileExclusion(std::string_view fullFilePath) const {
    requireValidPath(fullFilePath);
    return fileExclusion(fullFilePath, FPath.nameOf(fullFilePath));
}

// The rules take the name from the path as nameOf does; for a name of a listing that
// is the name itself, unless it is empty, holds the delimiter, the folder does not
// end with the filter's delimiter (a path written with the other one), or folder and
// name make the installation folder (which the rules know as "Quendo"). The path is put
// together only for a rule that tests more than the name.
TExclusion TKuvoOnlineFilter::getFileExclusionInFolder(std::string_view folder,
                                                       std::string_view name) const {
    const std::string& top = FPath.getTopDirBase();
    // True when folder and name give the installation folder without its last character. For
    // "D:\Apps\Quendo\" (15 characters), the folder "D:\Apps\" (8) and the name "Quendo" (6) add
    // up to 14, and one more makes 15. The comparison is exact, letter case included.
    const bool topItself = folder.size() + name.size() + 1 == top.size() &&
                           top.starts_with(folder) &&
                           std::string_view(top).substr(folder.size()).starts_with(name);
    const char delimiter = FPath.getDelimiter();
    if (name.empty() || folder.empty() || folder.back() != delimiter ||
        name.find(delimiter) != std::string_view::npos || topItself ||
        FInclusionRules.needsPath() || FExclusionRules.needsPath()) {
        // Reused, so that even these decisions allocate nothing in the long run.
        thread_local std::string path;
        // The buffer can be overwritten by the thread's next call because a decision refers to
        // rules and not to the path.
        path.assign(folder).append(name);
        return getFileExclusion(path);
    }
    // This branch bypasses getFileExclusion, so the NUL test has to be made here for both parts.
    requireValidPath(folder);
    requireValidPath(name);
    // The empty path is allowed because neither file list needs it, as tested above.
    return fileExclusion({}, name);
}

TFolderFileRules TKuvoOnlineFilter::getFolderFileRules(std::string_view folder) const {
    // A listed name holds no native delimiter, so none of the filter's either.
    const char delimiter = FPath.getDelimiter();
    if (folder.empty() || folder.back() != delimiter || delimiter != Platform::PATH_DELIMITER ||
        folder.find('\0') != std::string_view::npos || FInclusionRules.needsPath() ||
        FExclusionRules.needsPath()) {
        // Falls back to a full query for each name. A folder holding NUL also ends up here, so the
        // exception comes with the first name asked and not while the rules are being prepared.
        return TFolderFileRules(*this, folder);
    }
    const std::string& top = FPath.getTopDirBase();
    // True for every folder above the installation folder, not just its parent. For "D:\" above
    // "D:\Apps\Quendo\" no listed name passes the length test in nameExclusionBesideTop, so the
    // cost is one comparison per name.
    const bool holdsTop = top.size() > folder.size() && top.starts_with(folder);
    // Beside the installation folder one name is the rules' "Quendo": it is screened
    // as that name.
    if (holdsTop) return TFolderFileRules(*this, folder, &nameExclusionBesideTop, this);
    return TFolderFileRules(*this, folder, &nameExclusion, this, &FFileScreen);
}

TExclusion TKuvoOnlineFilter::nameExclusion(const TFolderFileRules& rules, std::string_view name) {
    // The context is the filter that getFolderFileRules passed as this. The empty path relies on
    // its needsPath tests.
    return static_cast<const TKuvoOnlineFilter*>(rules.getContext())->fileExclusion({}, name);
}

TExclusion TKuvoOnlineFilter::nameExclusionBesideTop(const TFolderFileRules& rules,
                                                     std::string_view name) {
    const auto* filter = static_cast<const TKuvoOnlineFilter*>(rules.getContext());
    const std::string_view top = filter->FPath.getTopDirBase();
    const std::string_view folder = rules.getFolder();
    // The folder is known to begin the installation folder's text, so just the length and the name
    // are compared. The length test also keeps substr within range.
    if (name.size() + 1 + folder.size() == top.size() &&
        top.substr(folder.size()).starts_with(name)) {
        // Goes the long way, where the same test holds again and the whole path is put together,
        // so that nameOf can supply the name the rules know.
        return filter->getFileExclusionInFolder(folder, name);
    }
    return filter->fileExclusion({}, name);
}

TExclusion TKuvoOnlineFilter::fileExclusion(std::string_view path, std::string_view name) const {
    // The screen knows the rules that need the path as ones that may match any name.
    if (!FFileScreen.mayMatch(name)) return {};
    // Asked before the exclusion rules, since one matching inclusion rule settles the answer
    // whatever they say.
    if (const TRule* inclusion = FInclusionRules.firstMatch(path, name)) {
        return TExclusion::keptBy(inclusion->item);
    }
    const TRule* rule = FExclusionRules.firstMatch(path, name);
    if (rule == nullptr) return {};
    return TExclusion::because(eExclusionCause::FILE_RULE, rule->item, rule->index);
}

std::shared_ptr<TFilterDictionary> TKuvoOnlineFilter::getFilters() const {
    // Exclusion rules come second, so where an inclusion and an exclusion rule share a name, the
    // exclusion rule is the one found under it.
    return dictionaryOf({&FInclusionFilterItems, &FExclusionFilterItems});
}

std::shared_ptr<TFilterDictionary> TKuvoOnlineFilter::getInclusionFilters() const {
    return dictionaryOf({&FInclusionFilterItems});
}

std::shared_ptr<TFilterDictionary> TKuvoOnlineFilter::getExclusionFilters() const {
    return dictionaryOf({&FExclusionFilterItems});
}

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilter
