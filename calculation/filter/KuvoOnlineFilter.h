#pragma once
// The filter rules and excluded folders for one installation folder.
//
// Excluded folders are written below "C:\Quendo\" and moved to the installation folder
// (topDirBase) when the filter is built (CanonicalPath.h), then kept in lower case
// (letters A to Z). A folder is excluded when its path, compared in the same lower
// case, begins with one of them (a plain text prefix, so "...\work" also covers
// "...\workshop"), or when an exclusion rule for folders matches it. A file is excluded
// when an exclusion rule matches it and no inclusion rule does.
//
// Errors: construction raises EArgumentNilException "argument ist nil" for a null rule;
// CreateFromJson raises the JSON reader's exceptions for a text that is not JSON, a
// root that is not an object or a member of the wrong type, and passes on the rules'
// errors (FilterItem.h). The queries raise Common::EArgumentException for a path
// holding NUL. Without a logger (an empty pointer), messages go to a null logger.
//
// Immutable after construction; the queries may run on any number of threads and
// allocate nothing for folder and name tests.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "calculation/filter/CanonicalPath.h"
#include "calculation/filter/CompiledRules.h"
#include "calculation/filter/FilterItem.h"
#include "calculation/filter/Interfaces.h"
#include "calculation/filter/NameScreen.h"

namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilter {

using FilterItem::TLoggerRef;
using Interfaces::eExclusionCause;
using Interfaces::IFilterItem;
using Interfaces::IKuvoOnlineFilter;
using Interfaces::TExclusion;
using Interfaces::TFilterDictionary;
using Interfaces::TFilterItemRef;
using Interfaces::TFolderFileRules;
using Interfaces::TFolderSet;

class TKuvoOnlineFilter final : public IKuvoOnlineFilter {
public:
    // An empty topDirBase means the application base folder in its UNC form, or
    // "C:\Quendo\" when none is known. Empty excluded-folder entries are left out.
    TKuvoOnlineFilter(const std::vector<std::string>& excludedFolders,
                      const std::vector<TFilterItemRef>& filterItems, const std::string& topDirBase,
                      TLoggerRef logger);

    // A filter from the text of a filter document; topDirBase is also given to every
    // rule. Every doubled backslash of an excluded-folder entry is reduced to one.
    static std::shared_ptr<IKuvoOnlineFilter> CreateFromJson(const std::string& json,
                                                             const std::string& topDirBase,
                                                             TLoggerRef logger);
    // The same from a parsed document.
    static std::shared_ptr<IKuvoOnlineFilter> CreateFromJson(const nlohmann::json& jsonObj,
                                                             const std::string& topDirBase,
                                                             TLoggerRef logger);

    bool isExcludedFolder(std::string_view directoryPath) const override;
    TExclusion getFolderExclusion(std::string_view directoryPath) const override;
    bool isIncludedFolder(std::string_view directoryPath) const override;
    bool isExcludedFile(std::string_view fullFilePath) const override;
    TExclusion getFileExclusion(std::string_view fullFilePath) const override;
    TExclusion getFileExclusionInFolder(std::string_view folder,
                                        std::string_view name) const override;
    // Where the rules need no more of a listed file than its name, the folder's checks
    // (its text, its delimiter, whether it holds the installation folder) are made here
    // once, and a name then asks the rules directly.
    TFolderFileRules getFolderFileRules(std::string_view folder) const override;
    std::shared_ptr<TFilterDictionary> getFilters() const override;
    std::shared_ptr<TFilterDictionary> getInclusionFilters() const override;
    std::shared_ptr<TFilterDictionary> getExclusionFilters() const override;
    std::shared_ptr<const TFolderSet> getExcludedFolders() const override {
        return FExcludedFolders;
    }

private:
    // The member of FFolderPrefixes the folder lies in; null when none.
    const std::string* excludedFolderOf(std::string_view directoryPath) const;
    // The file rules' answer for the file at path named name (as the rules take it);
    // path may be empty when neither file list needs it.
    TExclusion fileExclusion(std::string_view path, std::string_view name) const;
    // The decisions of getFolderFileRules: by the name alone, and the same in the folder
    // of the installation folder, whose name the rules know as "Quendo".
    static TExclusion nameExclusion(const TFolderFileRules& rules, std::string_view name);
    static TExclusion nameExclusionBesideTop(const TFolderFileRules& rules, std::string_view name);

    std::string FTopDirBase;
    CanonicalPath::TCanonicalPath FPath;
    std::shared_ptr<TFolderSet> FExcludedFolders;
    std::vector<TFilterItemRef> FInclusionFilterItems;
    std::vector<TFilterItemRef> FExclusionFilterItems;
    TLoggerRef FLogger;

    // The excluded folders sorted, without those that another one is a prefix of: the
    // only candidate prefix of a path is then the greatest member not above it.
    std::vector<std::string> FFolderPrefixes;
    // Length of the text that all of FFolderPrefixes begin with.
    std::size_t FCommonPrefixLength = 0;
    // The rules in document order (owned by the lists above), and those of them that
    // apply to folders, each list prepared for the walk.
    CompiledRules::TCompiledRules FInclusionRules;
    CompiledRules::TCompiledRules FExclusionRules;
    CompiledRules::TCompiledRules FInclusionDirRules;
    CompiledRules::TCompiledRules FExclusionDirRules;
    // What names the file rules (inclusion and exclusion) can match at all.
    NameScreen::TNameScreen FFileScreen;
};

}  // namespace Quendo::KuvoOnlineCheck::KuvoOnlineFilter::KuvoOnlineFilter
