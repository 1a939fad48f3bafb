#pragma once
// The filter rules as the calculation and the wizard see them.
//
// Rules (IFilterItem) and filters (IKuvoOnlineFilter) are immutable once built: every
// query may run on any number of threads at once. Paths are UTF-8 text, or raw bytes
// where a file name is not valid UTF-8; such names never make a query fail. A path
// holding a NUL character makes a rule test raise Common::EArgumentException.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/filter/Common.h"
#include "calculation/filter/NameScreen.h"
#include "framework/lang/ManagedDictionary.h"
#include "framework/lang/ManagedSet.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces {

using Common::eFilterPatternType;
using Common::eFilterType;

// One rule: a list of patterns tested against a file or folder name, or the whole path.
class IFilterItem {
public:
    virtual ~IFilterItem() = default;
    virtual eFilterType getFltType() const = 0;
    virtual const std::string& getName() const = 0;
    virtual eFilterPatternType getPatternType() const = 0;
    virtual bool getApplyToDir() const = 0;
    virtual bool getApplyToFile() const = 0;
    virtual bool getFullPathMatchOnly() const = 0;
    virtual const std::vector<std::string>& getFilterPatterns() const = 0;
    // Whether the rule matches the file or folder at filepath. The rule does not look
    // at whether filepath is a file or a folder; callers choose what they pass.
    virtual bool isMatch(std::string_view filepath) const = 0;
};

using TFilterItemRef = std::shared_ptr<IFilterItem>;

// Why an entry is left out of the backup.
enum class eExclusionCause : std::uint8_t {
    NONE,             // it is backed up
    LINK,             // a link or mount point (the strategy's decision; a filter never answers it)
    EXCLUDED_FOLDER,  // it lies in a folder of the excluded-folder list
    FOLDER_RULE,      // an exclusion rule for folders matches its folder
    FILE_RULE,        // an exclusion rule matches the file and no inclusion rule does
};

// A decision with the rule that made it. The pointers and the view refer into the
// filter that decided and are valid as long as it lives.
struct TExclusion {
    eExclusionCause cause = eExclusionCause::NONE;
    // FOLDER_RULE, FILE_RULE: the exclusion rule, and its position among the filter's
    // exclusion rules (document order); null for a filter without rule objects.
    const IFilterItem* rule = nullptr;
    std::size_t ruleIndex = 0;
    // NONE for a file: the inclusion rule that keeps it, when one matched.
    const IFilterItem* inclusionRule = nullptr;
    // EXCLUDED_FOLDER: the member of the excluded-folder list (lower case) that the
    // path begins with.
    std::string_view excludedFolder;

    bool isExcluded() const noexcept { return cause != eExclusionCause::NONE; }

    static TExclusion because(eExclusionCause cause, const IFilterItem* rule = nullptr,
                              std::size_t ruleIndex = 0) {
        TExclusion exclusion;
        exclusion.cause = cause;
        exclusion.rule = rule;
        exclusion.ruleIndex = ruleIndex;
        return exclusion;
    }
    static TExclusion inExcludedFolder(std::string_view folder) {
        TExclusion exclusion;
        exclusion.cause = eExclusionCause::EXCLUDED_FOLDER;
        exclusion.excludedFolder = folder;
        return exclusion;
    }
    static TExclusion keptBy(const IFilterItem* inclusionRule) {
        TExclusion exclusion;
        exclusion.inclusionRule = inclusionRule;
        return exclusion;
    }
};

class IKuvoOnlineFilter;

// A filter's file decisions for the names listed in one folder, prepared once for the
// folder: what getFileExclusionInFolder(folder, name) answers, for a name as a listing
// gives it (not empty, without NUL and without the native delimiter). A small value
// that refers to the filter and to the folder's text, which must outlive it.
class TFolderFileRules {
public:
    using TDecide = TExclusion (*)(const TFolderFileRules& rules, std::string_view name);

    // Asks filter.getFileExclusionInFolder for every name.
    TFolderFileRules(const IKuvoOnlineFilter& filter, std::string_view folder)
        : TFolderFileRules(filter, folder, &askFilter, nullptr) {}
    // Decides with decide, which may use context; a name that screen passes over is
    // matched by no rule and kept without asking.
    TFolderFileRules(const IKuvoOnlineFilter& filter, std::string_view folder, TDecide decide,
                     const void* context, const NameScreen::TNameScreen* screen = nullptr)
        : FFilter(&filter), FFolder(folder), FDecide(decide), FContext(context), FScreen(screen) {}

    TExclusion getFileExclusion(std::string_view name) const {
        if (FScreen != nullptr && !FScreen->mayMatch(name)) return {};
        return FDecide(*this, name);
    }

    std::string_view getFolder() const noexcept { return FFolder; }
    const void* getContext() const noexcept { return FContext; }

private:
    static TExclusion askFilter(const TFolderFileRules& rules, std::string_view name);

    const IKuvoOnlineFilter* FFilter;
    std::string_view FFolder;
    TDecide FDecide;
    const void* FContext;
    const NameScreen::TNameScreen* FScreen;
};

using TFilterDictionary =
    Quendo::System::Lang::Collections::ManagedDictionary::IManagedDictionary<std::string,
                                                                             TFilterItemRef>;
using TFolderSet = Quendo::System::Lang::Collections::ManagedSet::IManagedSet<std::string>;

// The rules and excluded folders for one installation folder.
class IKuvoOnlineFilter {
public:
    virtual ~IKuvoOnlineFilter() = default;
    // True when the folder lies in an excluded folder (a case-insensitive text prefix,
    // letters A to Z) or an exclusion rule for folders matches it.
    virtual bool isExcludedFolder(std::string_view directoryPath) const = 0;
    // isExcludedFolder with the reason: EXCLUDED_FOLDER (the list is tested first),
    // FOLDER_RULE or NONE. Inclusion rules do not rescue a folder.
    virtual TExclusion getFolderExclusion(std::string_view directoryPath) const = 0;
    // True when an inclusion rule for folders matches the folder.
    virtual bool isIncludedFolder(std::string_view directoryPath) const = 0;
    // False when an inclusion rule matches; otherwise true when an exclusion rule does.
    virtual bool isExcludedFile(std::string_view fullFilePath) const = 0;
    // isExcludedFile with the reason: FILE_RULE with the first exclusion rule that
    // matches, or NONE (with the first inclusion rule that matches, if any).
    virtual TExclusion getFileExclusion(std::string_view fullFilePath) const = 0;
    // getFileExclusion of folder + name, for a file met in the listing of folder
    // (written with its trailing delimiter): a filter may answer it without putting
    // the path together.
    virtual TExclusion getFileExclusionInFolder(std::string_view folder,
                                                std::string_view name) const {
        std::string path;
        path.reserve(folder.size() + name.size());
        path.append(folder).append(name);
        return getFileExclusion(path);
    }
    // getFileExclusionInFolder prepared for the names listed in folder (written with
    // its trailing delimiter); a filter may decide there what depends on the folder
    // alone once.
    virtual TFolderFileRules getFolderFileRules(std::string_view folder) const {
        return TFolderFileRules(*this, folder);
    }
    // New dictionaries from rule name to rule, owned by the caller; a later rule
    // replaces an earlier one with the same name. getFilters holds the inclusion rules
    // first, then the exclusion rules.
    virtual std::shared_ptr<TFilterDictionary> getFilters() const = 0;
    virtual std::shared_ptr<TFilterDictionary> getInclusionFilters() const = 0;
    virtual std::shared_ptr<TFilterDictionary> getExclusionFilters() const = 0;
    // The filter's own set of excluded folders (lower case, absolute), read-only.
    virtual std::shared_ptr<const TFolderSet> getExcludedFolders() const = 0;
};

inline TExclusion TFolderFileRules::askFilter(const TFolderFileRules& rules,
                                              std::string_view name) {
    return rules.FFilter->getFileExclusionInFolder(rules.FFolder, name);
}

// Builds filters from a filter document. Errors: the JSON reader's exceptions
// (nlohmann::json::exception) for a text that is not a valid document, the regular
// expression engine's for a custom rule that does not compile, and
// Quendo::System::EInOutError for a file that cannot be read.
class IKuvoOnlineFilterFactory {
public:
    virtual ~IKuvoOnlineFilterFactory() = default;
    virtual std::shared_ptr<IKuvoOnlineFilter> createFilterFromFile(
        const std::string& jsonFile, const std::string& topDirBase) const = 0;
    virtual std::shared_ptr<IKuvoOnlineFilter> createFilterFromString(
        const std::string& jsonString, const std::string& topDirBase) const = 0;
    virtual std::shared_ptr<IKuvoOnlineFilter> createFilterFromStream(
        std::istream& jsonStream, const std::string& topDirBase) const = 0;
};

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::Interfaces
